#pragma once
#include <cstdint>
#include <memory>

#include "HttpKit/User/KXUserVirutalAccountInfo.h"
#include "core/RWBaseRequest.h"

// The first record of the reply's balance list, or nothing.
class KXUserVirtualAccountResponse : public RWBaseResponse {
public:
    FND_CREATE(KXUserVirtualAccountResponse)
    std::shared_ptr<KXUserVirutalAccountInfo> accountInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Reads the member's cash-coupon account.
class KXUserVirtualAccountInfoRequest : public RWBaseRequest {
public:
    FND_CREATE(KXUserVirtualAccountInfoRequest)
    KXUserVirtualAccountInfoRequest();
    int64_t accountType = 0;  // 0 sends the account type "100", 1 "200", any other none
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
