/*
 * Pairs the password-change request with the reply it parses into: the caller fills the optional
 * texts, getJsonDictionary() writes them into the envelope, and getResponseWithInfo() builds the
 * response.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Password change of the signed-in member.
class KXModifyPasswordRespone : public RWBaseResponse {
public:
    FND_CREATE(KXModifyPasswordRespone)
    bool success = false;
    std::string msg;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXModifyPasswordRequest : public RWBaseRequest {
public:
    FND_CREATE(KXModifyPasswordRequest)
    KXModifyPasswordRequest();
    // Sent as userId, oldPassword and newPassword, in that order.
    std::optional<std::string> user_id, password_old, password_new;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
