#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// The reply of a new reminder: "data" when it is a text.
class KXSeckillAddRemindResp : public RWBaseResponse {
public:
    FND_CREATE(KXSeckillAddRemindResp)
    std::optional<std::string> data;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A reminder for one product of an activity that has not begun; the member is the request's.
class KXSeckillAddRemindReq : public RWBaseRequest {
public:
    FND_CREATE(KXSeckillAddRemindReq)
    KXSeckillAddRemindReq();
    std::optional<std::string> activityId, productCode;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
