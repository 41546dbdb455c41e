#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "core/RWBaseRequest.h"

class KXMallOrderReturnListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallOrderReturnListResponse)
    // The cases of "data" → "items" that map; none when no record results.
    std::optional<std::vector<std::shared_ptr<KXMallAfterSaleInfo>>> returnList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A page of the member's after-sale cases of one kind.
class KXMallOrderReturnListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallOrderReturnListRequest)
    KXMallOrderReturnListRequest();
    int64_t page = 1;
    int64_t num_per_page = 10;
    int64_t refund_type = 1;  // 1 return, 2 quick refund, 3 exchange
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
