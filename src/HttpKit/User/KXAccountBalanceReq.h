#pragma once
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/User/KXAccountBalance.h"
#include "core/RWBaseRequest.h"

class KXAccountBalanceResponse : public RWBaseResponse {
public:
    FND_CREATE(KXAccountBalanceResponse)
    // "data"."items"; nothing when the page holds no record.
    std::optional<std::vector<KXAccountBalance>> accountBalanceInfos;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A page of the wallet balance's movements.
class KXAccountBalanceReq : public RWBaseRequest {
public:
    FND_CREATE(KXAccountBalanceReq)
    KXAccountBalanceReq();
    std::optional<std::string> pageNo, pageSize;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
