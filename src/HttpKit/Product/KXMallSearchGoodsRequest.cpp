#include "HttpKit/Product/KXMallSearchGoodsRequest.h"

#include <set>

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"
#include "core/URLCommon.h"
#include "platform/foundation/Value.h"

void KXMallSearchGoodResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data) return;
    if (const fnd::Value* page = fnd::child(*data, "pagePO"); fnd::isDictionary(page)) {
        if (const fnd::Value* items = fnd::child(*page, "items"); fnd::isArray(items)) {
            for (const auto& item : *items)
                if (auto entry = KXProductListSummary::initWithJsonData(item)) searchGoodArray.push_back(entry);
        }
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

fnd::Value* KXMallSearchGoodsRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env) return env;
    // A kept envelope is sent again for a later page: every field follows the request's values.
    putIfLength(*env, "keyword", keyword);
    putIfLength(*env, "searchType", searchType);
    putIfLength(*env, "categoryId", categoryId);
    std::string brands;
    for (const auto& b : brandIds) brands += (brands.empty() ? "" : ",") + b;
    putIfLength(*env, "brandIds", brands);
    putIfLength(*env, "lowPrice", lowPrice);
    putIfLength(*env, "highPrice", highPrice);
    putIfLength(*env, "keywordParseType", keywordParseType);
    putIfLength(*env, "order", order);
    putIfLength(*env, "orderBy", orderBy);
    if (storeId && !storeId->empty()) {
        fnd::Value expanded = fnd::Value::object();
        expanded["storeId"] = *storeId;
        (*env)["expandedRequest"] = fnd::json::write(expanded);
    }
    (*env)["pageNo"] = std::to_string(pageNo);
    (*env)["pageSize"] = std::to_string(pageSize);
    // The item's pairs fill what the request leaves unset; the signed envelope fields stay its own.
    if (paramStr) {
        static const std::set<std::string> own = {"version", "clientType", "clientVersion", "businessType", "imei",
                                                  "token",   "userId",     "timestamp",     "signature",    "data"};
        fnd::Value pairs = urlParamToDic(*paramStr);
        for (auto it = pairs.begin(); it != pairs.end(); ++it)
            if (!it.key().empty() && !own.contains(it.key()) && !env->contains(it.key())) (*env)[it.key()] = *it;
    }
    return env;
}

std::shared_ptr<RWBaseResponse> KXMallSearchGoodsRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallSearchGoodResponse>(dict);
}
