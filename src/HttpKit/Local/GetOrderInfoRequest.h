#pragma once
#include <cstdint>
#include <string>

#include "HttpKit/Local/OrderCentreFormRequest.h"

// The order a merchant made for the member's pay code, if one waits.
class GetOrderInfoRequest : public OrderCentreFormRequest {
public:
    FND_CREATE(GetOrderInfoRequest)
    std::string UId;

    static constexpr const char* kPath = "/vtrorder/GetLatestOrder";
    void putFormFields(fnd::Value& form) const override;
};
