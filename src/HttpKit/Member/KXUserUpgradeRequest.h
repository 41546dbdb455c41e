#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "core/RWBaseRequest.h"

// The upgrade order of an experience member ("4"), or the membership renewal ("5").
class KXUserUpgradeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXUserUpgradeResponse)
    std::optional<std::string> orderId, orderNumber, orderAmount, userId;
    std::optional<double> orderAmountValue;  // read in double precision; nothing when not a number
    std::optional<Money> orderAmountMoney;   // the same amount exactly, for paying it
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXUserUpgradeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXUserUpgradeRequest)
    KXUserUpgradeRequest();
    std::optional<std::string> orderType, policyType, isBuypolicy, certificateCode, certificateNumber, realName,
        birthday, mobilephone;
    int sex = 0;  // 1 男, 0 女
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
