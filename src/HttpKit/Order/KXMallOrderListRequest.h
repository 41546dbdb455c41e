#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Order/KXMallOrderDetail.h"
#include "core/RWBaseRequest.h"

class KXMallOrderListResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallOrderListResponse)
    // One order per element when "data" is a list; empty otherwise.
    std::vector<std::shared_ptr<KXMallOrderDetail>> ordersArray;
    std::optional<fnd::Value> pageInfo;  // never filled by the server's reply
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A page of the member's mall orders, narrowed by the list's tab (0 all, 1 awaiting payment,
// 2 awaiting shipment, 3 awaiting receipt).
class KXMallOrderListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallOrderListRequest)
    KXMallOrderListRequest();
    int64_t pageNo = 1;
    int64_t pageSize = 10;
    int64_t type = 0;
    std::optional<std::string> startTime, endTime, orderCode;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
