#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/User/KXCoinAccount.h"
#include "core/RWBaseRequest.h"

class KXCoinAccountResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCoinAccountResponse)
    // "data"."items"; nothing when the page holds no record.
    std::optional<std::vector<std::shared_ptr<KXCoinAccount>>> msgDataList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A page of the cash coupons' movements, all of them or expenses or income only.
class KXCoinAccountRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCoinAccountRequest)
    KXCoinAccountRequest();
    int64_t page = 0;
    int64_t num_per_page = 0;
    int64_t tradeType = 0;   // 0 all, 1 expenses ("01"), 2 income ("02")
    int64_t acountType = 0;  // 0 sends "100", 1 "200"
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
