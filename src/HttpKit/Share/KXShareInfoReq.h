#pragma once
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXShareInfoResp : public RWBaseResponse {
public:
    FND_CREATE(KXShareInfoResp)
    std::optional<std::string> url, msg;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The share link of the experience offer, from the mall portal through the gateway proxy.
class KXShareInfoReq : public RWBaseRequest {
public:
    FND_CREATE(KXShareInfoReq)
    KXShareInfoReq();
    std::optional<std::string> price, user_id, type;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
