#pragma once
#include <cstdint>
#include <string>

#include "HttpKit/Local/OrderCentreFormRequest.h"

// Whether an order of the order centre is paid (the pay results poll it).
class CheckPayStatusRequest : public OrderCentreFormRequest {
public:
    FND_CREATE(CheckPayStatusRequest)
    std::string OrderNo;
    std::string Type = "1";

    static constexpr const char* kPath = "/OrderCommon/GetOrderStatus";
    void putFormFields(fnd::Value& form) const override;
};
