#pragma once
#include <cstdint>
#include <string>

#include "HttpKit/Local/OrderCentreFormRequest.h"
#include "core/Money.h"

// A merchant order the member makes after consumption: a typed amount and cash coupons.
class CreatOrderRequest : public OrderCentreFormRequest {
public:
    FND_CREATE(CreatOrderRequest)
    // Holds the signed-in member's id from the start.
    CreatOrderRequest() { UserId = userId; }
    std::string UserId;
    int64_t Coupon = 0;
    Money Amount;  // yuan, exact; sent without trailing zeros (30, 12.5)
    std::string UserName;
    std::string CardNo;
    std::string Mobile;
    std::string MerId;
    std::string MerchantName;
    std::string MerchantLogo;
    int64_t first_area_id = 0;
    int64_t second_area_id = 0;
    int64_t third_area_id = 0;
    int64_t fourth_area_id = 0;

    static constexpr const char* kPath = "/vtrorder/Create";
    void putFormFields(fnd::Value& form) const override;
};
