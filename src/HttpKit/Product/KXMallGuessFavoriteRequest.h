#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXProductListSummary.h"
#include "core/RWBaseRequest.h"

class KXMallGuessFavoriteResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallGuessFavoriteResponse)
    // "data"."productList" entries (or their variants), in reply order.
    std::vector<std::shared_ptr<KXProductListSummary>> recommendGoods;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Products the member may like, for a product, a brand or a category.
class KXMallGuessFavoriteRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallGuessFavoriteRequest)
    KXMallGuessFavoriteRequest();
    std::optional<std::string> productCode, brandCode, categoryCode;
    int64_t maxRows = 0;
    std::optional<std::string> recType;  // passed through to the server
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
