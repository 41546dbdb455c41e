#pragma once
#include <cstdint>
#include <string>

#include "HttpKit/Local/OrderCentreFormRequest.h"

// One page of the member's merchant orders: unpaid (0) or paid (1).
class GetOrderListRequest : public OrderCentreFormRequest {
public:
    FND_CREATE(GetOrderListRequest)
    // Holds the signed-in member's id from the start.
    GetOrderListRequest() { UserId = userId; }
    std::string UserId;
    int64_t PageSize = 0;
    int64_t PageIndex = 0;
    int64_t Status = 0;

    static constexpr const char* kPath = "/vtrorder/OrderList";
    void putFormFields(fnd::Value& form) const override;
};
