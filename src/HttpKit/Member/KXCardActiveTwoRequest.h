#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Step two: an SMS code to the member's phone. The server checks the code in
// step three; a code in the reply is carried, never compared on the client.
class KXCardActiveTwoResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveTwoResponse)
    std::optional<std::string> checkCode;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXCardActiveTwoRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveTwoRequest)
    KXCardActiveTwoRequest();
    std::optional<std::string> memberCardNumber, mobilePhone;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
