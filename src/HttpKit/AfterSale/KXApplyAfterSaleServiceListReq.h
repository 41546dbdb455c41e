#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Order/KXMallChildOrder.h"
#include "core/RWBaseRequest.h"

class KXApplyAfterSaleServiceListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXApplyAfterSaleServiceListResponse)
    // "data" → "items": the orders with their lines open to after-sale (returnOrderItemPOList).
    std::vector<std::shared_ptr<KXMallChildOrder>> dataList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The lines of a mall order that can still enter after-sale.
class KXApplyAfterSaleServiceListReq : public RWBaseRequest {
public:
    FND_CREATE(KXApplyAfterSaleServiceListReq)
    KXApplyAfterSaleServiceListReq();
    std::optional<std::string> pageNo, pageSize, orderCode;  // each sent when it has length
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
