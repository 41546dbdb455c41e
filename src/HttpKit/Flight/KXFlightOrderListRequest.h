#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Flight/KXFlightOrder.h"
#include "core/RWBaseRequest.h"

// A page of flight orders, in the server's order; empty when "data" is no list.
class KXFlightOrderListResponse : public RWBaseResponse {
    FND_CREATE(KXFlightOrderListResponse)
public:
    std::vector<std::shared_ptr<KXFlightOrder>> orderList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The member's flight orders page by page; with employeeId (an enterprise account) that
// employee's orders.
class KXFlightOrderListRequest : public RWBaseRequest {
    FND_CREATE(KXFlightOrderListRequest)
public:
    KXFlightOrderListRequest();
    std::optional<std::string> user_id, employeeId, start_date, end_date, order_code, order_status;
    int64_t is_enterprise = 0;
    int64_t page = 1;
    int64_t page_size = 20;

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
