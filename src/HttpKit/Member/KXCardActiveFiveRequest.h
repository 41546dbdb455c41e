/*
 * Declares step five of the card activation: a request and a reply that carries the member record.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/KXUserInfo.h"
#include "core/RWBaseRequest.h"

class KXCardActiveFiveResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveFiveResponse)
    std::shared_ptr<KXUserInfo> userinfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXCardActiveFiveRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveFiveRequest)
    KXCardActiveFiveRequest();
    std::optional<std::string> memberCardNumber, certificateCode, birthday, certificateNumber, password;
    /* A plain integer with no unset state: a caller that does not assign it sends 0, and the
       server cannot tell the two apart. */
    int64_t activeType = 0;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
