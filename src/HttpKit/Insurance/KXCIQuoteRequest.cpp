/*
 * Requests a package quotation and sorts the reply's categories into lists. setCarInfoList builds
 * the business data ahead of time and getJsonDictionary only attaches it, so the session, package
 * and key name must be set before the list. On the reply side readCategories fills the shared
 * lists and hands the other categories to a callback, from which KXCIQuoteResponse takes the
 * driving area and driver settings.
 */
#include "HttpKit/Insurance/KXCIQuoteRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "platform/foundation/Text.h"

namespace {
// "null" here is a four-letter text sent as the key, not a missing value.
bool isPackageKey(const std::string& key) {
    return key == "luxury" || key == "affordable" || key == "optional" || key == "null";
}
}  // namespace

// Each match replaces the whole list, so if "luxury" and "optional" both occur, the later one
// stays in quoteList. A list whose category does not occur is left as it was.
void KXCIQuoteLists::readCategories(
    const fnd::Value& reply, const std::function<void(const std::string& key, const KXCIFillTypeList& list)>& more) {
    const fnd::Value* d = fnd::child(reply, "data");
    if (!d || !d->is_object()) return;
    if (const fnd::Value* categories = fnd::child(*d, "inputCategoryList"); categories && categories->is_array())
        for (const auto& category : *categories) {
            if (!category.is_object()) continue;
            // A category without a key gets an empty one, matches none of the known names and goes
            // to `more` if that is given.
            std::string key = httpkit::textAt(category, "inputCategoryValue").value_or("");
            KXCIFillTypeList list = KXCICarInfoFillType::listFromArray(fnd::child(category, "inputList"));
            if (isPackageKey(key))
                quoteList = std::move(list);
            else if (key == "force")
                forceList = std::move(list);
            else if (key == "deadline")
                dateList = std::move(list);
            else if (more)
                more(key, list);
        }
    // Stands outside the category loop, so points are read even when "inputCategoryList" is
    // missing.
    if (auto text = httpkit::textAt(*d, "points")) points = Money::leading(*text);
}

void KXCIQuoteResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Both flags change only when their category arrives, so they are reset first, before the
    // early return too.
    runAreaFlag = false;
    driverFlag = false;
    const fnd::Value* d = fnd::child(dict, "data");
    if (!d || !d->is_object()) return;
    // Only the first category is used; the array must be non-empty before [0] is read.
    if (const fnd::Value* extra = fnd::child(*d, "additionalInputCategoryList");
        extra && extra->is_array() && !extra->empty() && (*extra)[0].is_object())
        additionList = KXCICarInfoFillType::listFromArray(fnd::child((*extra)[0], "inputList"));
    // The callback captures this and sets members of the response while readCategories is still
    // running.
    readCategories(dict, [this](const std::string& key, const KXCIFillTypeList& list) {
        if (key == "runAreaType") {
            for (const auto& f : list) {
                // The switch and the area itself are separate rows of the same category, in either
                // order; an unset value is read as an empty text.
                if (f->hasName("isRunAreaFlag")) runAreaFlag = fnd::boolValue(f->value.value_or(""));
                if (f->hasName("runArea")) runAreaInfo = f;
            }
        } else if (key == "driverInfoFlag" && !list.empty()) {
            // The first row decides, whatever its name, hence the test for an empty list before
            // front().
            driverFlag = fnd::boolValue(list.front()->value.value_or(""));
        }
    });
}

KXCIQuoteRequest::KXCIQuoteRequest() {
    httpkit::postToGateway(*this, "insurance/car/queryInsuranceTypeInputList.action");
    version = "1.0.1";
}

// With one of the three texts missing, the list is kept but reqData stays as it was. Changing a
// text afterwards does not alter reqData either; call this again to rebuild it.
void KXCIQuoteRequest::setCarInfoList(const KXCIFillTypeList& list) {
    carInfoList = list;
    if (!keyName || !sessionId || !packageType) return;
    fnd::Value values = fnd::Value::object();
    for (const auto& f : carInfoList)
        if (f && f->name && f->value) values[*f->name] = *f->value;
    fnd::Value data = fnd::Value::object();
    // The rows become one object under the text in keyName, beside the session and package. Rows
    // without a name or value are left out.
    data[*keyName] = std::move(values);
    data["sessionId"] = *sessionId;
    data["packageType"] = *packageType;
    reqData = std::move(data);
}

fnd::Value* KXCIQuoteRequest::getJsonDictionary() {
    fnd::Value* env = KXCIBaseReq::getJsonDictionary();
    // Until reqData has been built, the envelope goes out as the base class made it.
    if (env && reqData) putData(*env, *reqData);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCIQuoteRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCIQuoteResponse>(dict);
}
