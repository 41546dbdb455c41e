/*
 * Pairs the order-list request with its reply: the request writes its filter and paging into the
 * envelope, and getResponseWithInfo builds the reply object that holds the parsed orders.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Insurance/KXCIBaseReq.h"
#include "HttpKit/Insurance/KXCIOrderDetail.h"

// "data"."items" as orders.
class KXCIGetOrderListResp : public RWBaseResponse {
public:
    FND_CREATE(KXCIGetOrderListResp)
    std::vector<std::shared_ptr<KXCIOrderDetail>> orderList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One page of the member's car-insurance orders: 10 awaiting payment, 30 paid, 0 every status.
class KXCIGetOrderListReq : public KXCIBaseReq {
public:
    FND_CREATE(KXCIGetOrderListReq)
    KXCIGetOrderListReq();
    // Read when getJsonDictionary runs, so set them before that.
    int64_t orderType = 0, pageNo = 0, pageSize = 20;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
