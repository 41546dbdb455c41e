/*
 * Pairs the recovery request with a reply type that adds no fields or parsing, so the outcome is
 * whatever the base response holds.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Password recovery, step 2: the new password with the SMS code.
class KXNewPassWordResponse : public RWBaseResponse {
public:
    FND_CREATE(KXNewPassWordResponse)
};

class KXNewPassWordRequest : public RWBaseRequest {
public:
    FND_CREATE(KXNewPassWordRequest)
    KXNewPassWordRequest();
    // Sent as mobile, checkCode and newPassword; set them before getJsonDictionary() builds the
    // body.
    std::optional<std::string> phone_mob, phone_code, newpassword;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
