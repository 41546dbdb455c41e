#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// A random invitation code from the mall portal, through the gateway proxy.
class KXGetRandomInviteCodeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetRandomInviteCodeResponse)
    std::optional<std::string> invteCode;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXGetRandomInviteCodeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetRandomInviteCodeRequest)
    KXGetRandomInviteCodeRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
