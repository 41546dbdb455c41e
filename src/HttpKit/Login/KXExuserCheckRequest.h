/*
 * Declares the registration check: the request carries a phone number, and its getResponseWithInfo
 * builds the response whose flag holds the answer.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXExuserCheckResponse : public RWBaseResponse {
public:
    FND_CREATE(KXExuserCheckResponse)
    bool registered = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXExuserCheckRequest : public RWBaseRequest {
public:
    FND_CREATE(KXExuserCheckRequest)
    KXExuserCheckRequest();
    /* Left out of the sent dictionary when unset. */
    std::optional<std::string> mobilephone;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
