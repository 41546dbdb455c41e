/*
 * Turns a quotation, its owner, car, people and delivery address into one order, and reads the
 * created order back from the reply. getJsonDictionary takes the envelope from the base class and
 * puts the text of orderObject under "data", in place of what a reqParam put there. Building the
 * order also writes to carInfo, so a car record shared with other holders changes whenever the
 * request's dictionary is built.
 */
#include "HttpKit/Insurance/KXCIAddOrderRequest.h"

#include <algorithm>

#include "HttpKit/HttpKitSupport.h"

namespace {
// Inputs with these names become direct members of "insuranceInfo", while a coverage is known by
// its "cov_" prefix instead.
const char* const kPremiumCodes[] = {"standardPremium",   "totalPremium",    "forcePremium", "vehicleTaxPremium",
                                     "forceTotalPremium", "bizTotalPremium", "bizBeginDate", "forceBeginDate"};
// The car members copied into the order. The owner, ownerId and cityId fields of the car are not
// among them: the owner has a dictionary of its own, and the city goes as "cityCode".
const char* const kCarKeys[] = {"licenseNo",         "noLicenseFlag",  "vehicleModelName", "vehicleId",
                                "firstRegisterDate", "engineNo",       "vehicleFrameNo",   "seats",
                                "specialCarFlag",    "specialCarDate", "vehicleInvoiceNo", "vehicleInvoiceDate"};

// An amount as a JSON number: whole yuan without a fraction, else the shortest decimal of it.
fnd::Value amountNumber(Money m) {
    // 12300 cents leave no remainder and go as the integer 123; 12345 cents leave 45 and go
    // through yuan().
    if (m.cents() % 100 == 0) return fnd::Value(m.cents() / 100);
    return fnd::Value(m.yuan());
}

bool isPremiumCode(const std::string& name) {
    return std::any_of(std::begin(kPremiumCodes), std::end(kPremiumCodes), [&](const char* c) { return name == c; });
}
}  // namespace

void KXCIAddOrderResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    // Without a filled list the order keeps its null, so a caller has to test it even after a
    // reply was read.
    const fnd::Value* list = fnd::child(*data, "orderList");
    if (list && list->is_array() && !list->empty()) order = KXCIOrderDetail::fromDictionary((*list)[0]);
}

KXCIAddOrderRequest::KXCIAddOrderRequest() {
    httpkit::postToGateway(*this, "order/addOrder.action");
    businessType = "06";
    version = "1.0.1";
}

fnd::Value KXCIAddOrderRequest::orderObject() {
    fnd::Value order = fnd::Value::object();
    order["orderTotalAmount"] = amountNumber(totalAmount);
    order["points"] = amountNumber(points);
    putIfLength(order, "userId", userId);

    fnd::Value expanded = fnd::Value::object();
    putIfLength(expanded, "sessionId", sessionid);
    fnd::Value owner = ownerInfo ? KXCIPersonInfo::ownerDictionary(*ownerInfo) : fnd::Value::object();
    expanded["ownerInfo"] = owner;

    // A missing car is created and kept in the request, so the owner's city and plate have a
    // record to go to.
    if (!carInfo) carInfo = KXCICarInfo::create();
    std::string plate = ownerInfo ? ownerInfo->plateNumber.value_or("") : std::string();
    carInfo->cityId = ownerInfo ? ownerInfo->cityId : std::nullopt;
    carInfo->licenseNo = ownerInfo ? ownerInfo->plateNumber : std::nullopt;
    // No owner, no plate or an empty plate gives "1"; a plate with text gives "0".
    carInfo->noLicenseFlag = plate.empty() ? "1" : "0";
    fnd::Value all = carInfo->toDictionary();
    fnd::Value car = fnd::Value::object();
    for (const char* key : kCarKeys)
        if (auto it = all.find(key); it != all.end()) car[key] = *it;
    // The city was just taken from the owner, and kCarKeys does not copy it, so it is added here
    // under the key the order uses.
    putIfSet(car, "cityCode", carInfo->cityId);
    expanded["carInfo"] = car;

    fnd::Value policy = fnd::Value::object();
    fnd::Value coverages = fnd::Value::array();
    // Sorts the inputs of a list by name into the shared policy and coverages; null or unnamed
    // inputs and names of neither sort are dropped. A premium comes from serverValue. A coverage
    // sends both: the member's choice from value and its fee from serverValue.
    auto take = [&](const KXCIFillTypeList& list) {
        for (const auto& f : list) {
            if (!f || !f->name) continue;
            const std::string& name = *f->name;
            if (isPremiumCode(name)) {
                putIfSet(policy, name.c_str(), f->serverValue);
            } else if (name.rfind("cov_", 0) == 0) {
                fnd::Value item = fnd::Value::object();
                putIfLength(item, "bizInsuranceName", f->name);
                putIfLength(item, "bizInsuranceDescription", f->inputShowName);
                putIfLength(item, "bizInsuranceValue", f->value);
                putIfLength(item, "bizInsuranceFee", f->serverValue);
                coverages.push_back(std::move(item));
            }
        }
    };
    take(insureInfoList);
    take(forceList);
    // Dates are taken from value, not serverValue, and under whatever name they carry. They follow
    // the two lists, which may hold the same begin-date names.
    for (const auto& f : dateList)
        if (f && f->name) putIfSet(policy, f->name->c_str(), f->value);
    policy["bizInsuranceList"] = std::move(coverages);
    expanded["insuranceInfo"] = std::move(policy);

    // An insured person or applicant left unset is taken to be the owner, so the owner's
    // dictionary is repeated; without an owner that is an empty object.
    expanded["insuredInfo"] = insuredInfo ? insuredInfo->toDictionary() : owner;
    expanded["applicantInfo"] = applicantInfo ? applicantInfo->toDictionary() : owner;
    expanded["deliverInfo"] = deliverInfo ? deliverInfo->toDictionary() : fnd::Value::object();
    order["expandedRequest"] = std::move(expanded);
    return order;
}

fnd::Value* KXCIAddOrderRequest::getJsonDictionary() {
    fnd::Value* env = KXCIBaseReq::getJsonDictionary();
    if (env && env->is_object()) putData(*env, orderObject());
    return env;
}

std::shared_ptr<RWBaseResponse> KXCIAddOrderRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCIAddOrderResponse>(dict);
}
