#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"

// The offered pay ways: channel codes in the server's order.
class KXGetPaymentTypeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetPaymentTypeResponse)
    std::vector<std::string> payTypes;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Which outside payment channels the payment server offers for a kind of business.
class KXGetPaymentTypeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetPaymentTypeRequest)
    KXGetPaymentTypeRequest();
    // The business type the pay-way query sends for a cashier type ("" outside 1 to 9).
    static std::string businessTypeFor(int64_t cashierType);
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
