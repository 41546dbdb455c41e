#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Shops/KXGroupOrderInfo.h"
#include "core/RWBaseRequest.h"

class KXGetGroupOrderListResq : public RWBaseResponse {
public:
    FND_CREATE(KXGetGroupOrderListResq)
    // One per element when "data" is a non-empty list; nothing otherwise.
    std::optional<std::vector<std::shared_ptr<KXGroupOrderInfo>>> orderList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A page of the member's group-buy orders from the gateway.
class KXGetGroupOrderListReq : public RWBaseRequest {
public:
    FND_CREATE(KXGetGroupOrderListReq)
    KXGetGroupOrderListReq();
    int64_t page = 1;
    int64_t pageSize = 10;
    std::optional<std::string> thirdOrderId, orderId, buyerId, orderType, orderStatus, startTime, endTime;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
