#include "HttpKit/Product/KXMallSearchGoodsRequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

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

std::shared_ptr<RWBaseResponse> KXMallSearchGoodsRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXMallSearchGoodResponse>(dict);
}
