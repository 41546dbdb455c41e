#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// The SMS code of the purchase (password recovery sends it too).
class KXSendCheckResponse : public RWBaseResponse {
public:
    FND_CREATE(KXSendCheckResponse)
};

class KXSendCheckRequest : public RWBaseRequest {
public:
    FND_CREATE(KXSendCheckRequest)
    KXSendCheckRequest();
    std::optional<std::string> phone_mob;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
