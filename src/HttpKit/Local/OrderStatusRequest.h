#pragma once
#include <cstdint>
#include <string>

#include "HttpKit/Local/OrderCentreFormRequest.h"

// Whether a merchant-created order may be paid now.
class OrderStatusRequest : public OrderCentreFormRequest {
public:
    FND_CREATE(OrderStatusRequest)
    // Holds the signed-in member's id from the start.
    OrderStatusRequest() { UserId = userId; }
    std::string UserId;
    std::string Coupon;
    std::string O2O_Order_Number;
    std::string C2B_Order_Number;
    std::string CardNo;

    static constexpr const char* kPath = "/vtrorder/CheckOrder";
    void putFormFields(fnd::Value& form) const override;
};
