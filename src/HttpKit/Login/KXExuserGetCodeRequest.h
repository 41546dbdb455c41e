/*
 * Declares the call that has the phone sign-in SMS sent; its reply type adds nothing to the base
 * response.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Replies that carry only the status and message.
class KXExuserGetCodeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXExuserGetCodeResponse)
};

class KXExuserGetCodeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXExuserGetCodeRequest)
    KXExuserGetCodeRequest();
    // Sent under this same name, and left out when unset.
    std::optional<std::string> mobilephone;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
