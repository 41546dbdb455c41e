#pragma once
#include <cstdint>
#include <memory>

#include "HttpKit/User/KXUserCashAccountInfo.h"
#include "core/RWBaseRequest.h"

// The first record of the reply's balance list, or nothing.
class KXUserCashAccountInfoResponse : public RWBaseResponse {
public:
    FND_CREATE(KXUserCashAccountInfoResponse)
    std::shared_ptr<KXUserCashAccountInfo> cashAccountInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Reads the member's wallet balance.
class KXUserCashAccountInfoRequest : public RWBaseRequest {
public:
    FND_CREATE(KXUserCashAccountInfoRequest)
    KXUserCashAccountInfoRequest();
    int64_t currencyType = 0;  // 0 asks for the currency "01"; any other sends none
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;

    // The first element of "data"."balanceList", when there is one.
    static const fnd::Value* firstBalance(const fnd::Value& reply);
};
