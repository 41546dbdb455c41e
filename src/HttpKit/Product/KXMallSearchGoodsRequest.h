#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "HttpKit/Product/KXBrandSummary.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "core/RWBaseRequest.h"

// The product search's page of found products with the category and brand choices the filter
// panel offers.
class KXMallSearchGoodResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallSearchGoodResponse)
    std::vector<std::shared_ptr<KXProductListSummary>> searchGoodArray;  // "data"."pagePO"."items"
    int64_t totalCount = 0;                                              // "data"."pagePO"."totalCount"
    std::vector<std::shared_ptr<KXMallCategoryInfo>> subCategroy;        // "data"."productCategoryArray"
    std::shared_ptr<KXMallCategoryInfo> curCategroy;                     // last of "data"."selectedCategoryArray"
    std::shared_ptr<KXMallCategoryInfo> parentCategroy;  // the one before it, when there are two or more
    std::shared_ptr<KXBrandSummary> brandInfo;           // "data"."brandAttribute"
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The product search: 20 a page from page 1 unless told otherwise. Its fields ride in the envelope;
// an item's parameter text adds its key=value pairs there too, never over the envelope's own.
class KXMallSearchGoodsRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallSearchGoodsRequest)
    KXMallSearchGoodsRequest();
    std::optional<std::string> paramStr;
    std::optional<std::string> searchType;  // "10" keyword or store, "20" category, "30" the third kind
    std::optional<std::string> keyword, categoryId, lowPrice, highPrice, keywordParseType, order, orderBy;
    std::vector<std::string> brandIds;   // sent joined by ","
    std::optional<std::string> storeId;  // sent inside "expandedRequest"
    int64_t pageNo = 1;
    int64_t pageSize = 20;
    static std::shared_ptr<KXMallSearchGoodsRequest> initReqWithCategoryId(const std::optional<std::string>& id) {
        auto r = create();
        r->categoryId = id;
        return r;
    }
    static std::shared_ptr<KXMallSearchGoodsRequest> initReqWithStoreId(const std::optional<std::string>& store) {
        auto r = create();
        r->storeId = store;
        return r;
    }
    fnd::Value* getJsonDictionary() override;
    // The search made from an item's parameter text.
    static std::shared_ptr<KXMallSearchGoodsRequest> initReqWithParamStr(const std::optional<std::string>& params) {
        auto r = create();
        r->paramStr = params;
        return r;
    }
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
