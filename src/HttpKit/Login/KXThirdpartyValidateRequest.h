/*
 * Declares the SMS step of third-party registration: one phone number goes out, and the reply adds
 * nothing to the base response.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXThirdpartyValidateResponse : public RWBaseResponse {
public:
    FND_CREATE(KXThirdpartyValidateResponse)
};

class KXThirdpartyValidateRequest : public RWBaseRequest {
public:
    FND_CREATE(KXThirdpartyValidateRequest)
    KXThirdpartyValidateRequest();
    /* Left out of the data when unset. */
    std::optional<std::string> mobilePhone;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
