/*
 * Declares step four of the card activation, whose reply adds nothing to the base response.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// The separate steps four and five (no screen sends them).
class KXCardActiveFourResponse : public RWBaseResponse {
public:
    FND_CREATE(KXCardActiveFourResponse)
};

class KXCardActiveFourRequest : public RWBaseRequest {
public:
    FND_CREATE(KXCardActiveFourRequest)
    KXCardActiveFourRequest();
    // gender is the text to send, not the number that KXCardActiveFourFiveRequest::setSex takes.
    std::optional<std::string> memberCardNumber, realName, gender;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
