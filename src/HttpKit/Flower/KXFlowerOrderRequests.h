#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Flower/KXFlowerOrderSummary.h"
#include "core/RWBaseRequest.h"

// A page of flower orders; empty when "data" held none.
class KXFlowerOrderListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXFlowerOrderListResponse)
    std::vector<std::shared_ptr<KXFlowerOrderSummary>> orderList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One page of the flower orders of the member, or of one employee of an enterprise account.
class KXFlowerOrderListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXFlowerOrderListRequest)
    KXFlowerOrderListRequest();
    int64_t pageSize = 0;
    int64_t pageNo = 0;
    std::optional<std::string> type, employeeId, startTime, endTime;
    bool isEnterprise = false;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXFlowerCancelOrderResponse : public RWBaseResponse {
public:
    FND_CREATE(KXFlowerCancelOrderResponse)
    std::optional<std::string> result;  // "data" when it is a text
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Cancels an unpaid flower order.
class KXFlowerCancelOrderRequest : public RWBaseRequest {
public:
    FND_CREATE(KXFlowerCancelOrderRequest)
    KXFlowerCancelOrderRequest();
    std::optional<std::string> orderNo, userID;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXFlowerDelOrderResponse : public RWBaseResponse {
public:
    FND_CREATE(KXFlowerDelOrderResponse)
    bool succ = false;  // "data"."code" is 200
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Takes a finished, cancelled or returned flower order off the member's list.
class KXFlowerDelOrderRequest : public RWBaseRequest {
public:
    FND_CREATE(KXFlowerDelOrderRequest)
    KXFlowerDelOrderRequest();
    std::optional<std::string> orderNo;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
