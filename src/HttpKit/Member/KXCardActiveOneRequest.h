/*
 * Declares step one of the card activation: a request and a reply that may hold the card's
 * activation record.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Member/KXActivateInfo.h"
#include "core/RWBaseRequest.h"

// Step one: card number and the card's initial password.
class KXCardActiveOneResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveOneResponse)
    std::optional<KXActivateInfo> info;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXCardActiveOneRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveOneRequest)
    KXCardActiveOneRequest();
    // The two are handed over as one pair when the request is built, so a caller should set both
    // before sending.
    std::optional<std::string> memberCardNumber, memberCardPassword;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
