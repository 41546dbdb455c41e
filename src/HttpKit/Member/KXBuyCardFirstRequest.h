#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Step 1: the server checks the SMS code and takes the invitation code.
class KXBuyCardFirstStepResponse : public RWBaseResponse {
public:
    FND_CREATE(KXBuyCardFirstStepResponse)
};

class KXBuyCardFirstRequest : public RWBaseRequest {
public:
    FND_CREATE(KXBuyCardFirstRequest)
    KXBuyCardFirstRequest();
    std::optional<std::string> phone, phone_code, invitationCode;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
