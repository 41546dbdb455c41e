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

// The product search behind every paged list of mall goods: 20 a page from page 1 unless told
// otherwise. Its fields ride as top-level fields of the signed envelope; the category, brands and
// store go inside "expandedRequest". A server-prepared parameter text adds its pairs beside them,
// never over the envelope's own fields. The object may be sent again for every page, sort and
// filter change: each send writes its fields afresh, so a value emptied since the last send is not
// sent again.
class KXMallSearchGoodsRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallSearchGoodsRequest)
    KXMallSearchGoodsRequest();
    std::optional<std::string> keyword;
    std::optional<std::string> keywordParseType;     // "1" may correct a misspelt keyword, "0" exactly as typed
    std::optional<std::string> lowPrice, highPrice;  // yuan, as typed
    std::optional<std::string> searchType;           // "10" keyword, store, brand; "20" category; "30"
    std::optional<std::string> orderBy;              // "10" sales, "11" price, "12" listing time
    std::optional<std::string> order;                // "1" ascending, "0" descending
    std::optional<std::string> categoryId;
    std::vector<std::string> brandIds;
    std::optional<std::string> storeId;
    int64_t pageSize = 20;
    int64_t pageNo = 1;
    std::optional<std::string> reqParam;  // name=value pairs joined by "&", prepared by the server

    static std::shared_ptr<KXMallSearchGoodsRequest> initReqWithStoreId(const std::optional<std::string>& store);
    static std::shared_ptr<KXMallSearchGoodsRequest> initReqWithCategoryId(const std::optional<std::string>& id);
    // One brand code; none leaves the brand list empty.
    static std::shared_ptr<KXMallSearchGoodsRequest> initReqWithBrandIds(const std::optional<std::string>& code);
    static std::shared_ptr<KXMallSearchGoodsRequest> initReqWithParamStr(const std::optional<std::string>& params);

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;

private:
    std::vector<std::string> written_;  // the fields the last send added to the kept envelope
};
