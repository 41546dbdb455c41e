#include "HttpKit/Product/KXMallSearchGoodsRequest.h"

#include <algorithm>
#include <set>

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "core/Constants.h"
#include "core/URLCommon.h"
#include "platform/foundation/Value.h"

void KXMallSearchGoodResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data) return;
    if (const fnd::Value* page = fnd::child(*data, "pagePO"); fnd::isDictionary(page)) {
        searchGoodArray = httpkit::recordsOf(fnd::child(*page, "items"), [](const fnd::Value& item) {
            return KXProductListSummary::initWithJsonData(item);
        });
        if (auto total = httpkit::textAt(*page, "totalCount")) totalCount = fnd::longLongValue(*total);
    }
    if (const fnd::Value* subs = fnd::child(*data, "productCategoryArray"); fnd::isArray(subs))
        subCategroy = KXMallCategoryInfo::arrayFromList(*subs);
    if (const fnd::Value* path = fnd::child(*data, "selectedCategoryArray"); fnd::isArray(path)) {
        auto chosen = KXMallCategoryInfo::arrayFromList(*path);
        if (!chosen.empty()) curCategroy = chosen.back();
        if (chosen.size() > 1) parentCategroy = chosen[chosen.size() - 2];
    }
    if (const fnd::Value* brands = fnd::child(*data, "brandAttribute"); fnd::isDictionary(brands))
        brandInfo = KXBrandSummary::fromDictionary(*brands);
}

KXMallSearchGoodsRequest::KXMallSearchGoodsRequest() {
    interfaceURL = httpkit::gatewayURL("product/searchProduct.action");
    httpMethod = "POST";
    businessType = kBusinessTypeMall;
}

std::shared_ptr<KXMallSearchGoodsRequest> KXMallSearchGoodsRequest::initReqWithStoreId(
    const std::optional<std::string>& store) {
    auto r = create();
    r->storeId = store;
    return r;
}

std::shared_ptr<KXMallSearchGoodsRequest> KXMallSearchGoodsRequest::initReqWithCategoryId(
    const std::optional<std::string>& id) {
    auto r = create();
    r->categoryId = id;
    return r;
}

std::shared_ptr<KXMallSearchGoodsRequest> KXMallSearchGoodsRequest::initReqWithBrandIds(
    const std::optional<std::string>& code) {
    auto r = create();
    if (code) r->brandIds = {*code};
    return r;
}

std::shared_ptr<KXMallSearchGoodsRequest> KXMallSearchGoodsRequest::initReqWithParamStr(
    const std::optional<std::string>& params) {
    auto r = create();
    r->reqParam = params;
    return r;
}

namespace {

// A text of the parameter's expanded part: a JSON text as it is, a number as its digits.
std::optional<std::string> expandedText(const fnd::Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return std::nullopt;
}

}  // namespace

fnd::Value* KXMallSearchGoodsRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    // The kept envelope still holds what the last send wrote: take it out, so a value emptied since
    // (a cleared filter, a sort dropped) no longer narrows the search.
    for (const auto& key : written_) env->erase(key);
    written_.clear();
    // The envelope's own fields, which nothing below may replace or add: those it holds, and those
    // it holds only while someone is signed in.
    std::set<std::string> own = {"version", "clientType", "clientVersion", "businessType", "imei",
                                 "token",   "userId",     "timestamp",     "signature",    "data"};
    for (auto it = env->begin(); it != env->end(); ++it) own.insert(it.key());
    auto put = [&](const std::string& key, const std::string& value) {
        if (own.contains(key)) return;
        (*env)[key] = value;
        if (std::find(written_.begin(), written_.end(), key) == written_.end()) written_.push_back(key);
    };

    // 1. The parameter text's pairs, unchanged.
    fnd::Value pairs = fnd::Value::object();
    if (fnd::hasLength(reqParam)) pairs = urlParamToDic(*reqParam);
    for (auto it = pairs.begin(); it != pairs.end(); ++it)
        if (!it.key().empty() && it->is_string()) put(it.key(), it->get<std::string>());

    // 2, 3. The search's own fields.
    if (fnd::hasLength(keyword)) put("keyword", *keyword);
    if (fnd::hasLength(highPrice))
        put("highPrice", *highPrice);
    else if (!own.contains("highPrice"))
        env->erase("highPrice");
    if (fnd::hasLength(lowPrice))
        put("lowPrice", *lowPrice);
    else if (!own.contains("lowPrice"))
        env->erase("lowPrice");
    if (fnd::hasLength(searchType)) put("searchType", *searchType);
    if (fnd::hasLength(keywordParseType)) put("keywordParseType", *keywordParseType);
    if (fnd::hasLength(orderBy)) {
        put("orderBy", *orderBy);
        if (!order) order = std::string("1");
        put("order", *order);
    }

    // 4. The parameter text's own expanded part, with its brands, category and store.
    fnd::Value expanded = fnd::Value::object();
    std::vector<std::string> paramBrands;
    std::optional<std::string> paramCategory, paramStore;
    if (auto text = fnd::stringOrNothing(pairs, "expandedRequest")) {
        if (auto parsed = fnd::json::parse(*text); parsed && parsed->is_object()) {
            for (auto it = parsed->begin(); it != parsed->end(); ++it) expanded[it.key()] = *it;
            if (auto b = parsed->find("brandId"); b != parsed->end()) {
                if (b->is_array()) {
                    for (const auto& code : *b)
                        if (auto t = expandedText(code)) paramBrands.push_back(*t);
                } else if (auto t = expandedText(*b)) {
                    paramBrands.push_back(*t);
                }
            }
            if (auto c = parsed->find("categoryId"); c != parsed->end()) paramCategory = expandedText(*c);
            if (auto st = parsed->find("storeId"); st != parsed->end()) paramStore = expandedText(*st);
        }
    }
    // 5. Category: the request's own, else the parameter's.
    if (!fnd::hasLength(categoryId) && fnd::hasLength(paramCategory)) categoryId = paramCategory;
    if (fnd::hasLength(categoryId)) expanded["categoryId"] = *categoryId;
    // 6. Brands: the request's own first, then the parameter's.
    std::vector<std::string> brands = brandIds;
    brands.insert(brands.end(), paramBrands.begin(), paramBrands.end());
    if (!brands.empty()) expanded["brandId"] = brands;
    // 7. Store: the request's own, else the parameter's.
    if (!storeId && fnd::hasLength(paramStore)) storeId = paramStore;
    if (fnd::hasLength(storeId)) expanded["storeId"] = *storeId;
    // 8. Written when it holds anything; else a pair copied in step 1 stays as it came.
    if (!expanded.empty()) put("expandedRequest", fnd::json::write(expanded));

    // 9. Paging, always the request's own.
    put("pageSize", std::to_string(pageSize));
    put("pageNo", std::to_string(pageNo));
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallSearchGoodsRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallSearchGoodResponse>(dict);
}
