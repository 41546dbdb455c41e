/*
 * The step-three request and its reply type, which adds no fields, so the outcome is only what the
 * base class reads.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Step three: the server confirms the SMS code.
class KXCardActiveThreeResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveThreeResponse)
};

class KXCardActiveThreeRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveThreeRequest)
    KXCardActiveThreeRequest();
    // Set both before getJsonDictionary runs, since it reads them at that moment.
    std::optional<std::string> memberCardNumber, checkCode;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
