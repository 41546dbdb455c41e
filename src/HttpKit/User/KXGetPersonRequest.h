#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/User/KXGetUserInfoRequest.h"
#include "core/RWBaseRequest.h"

// Reads the signed-in member's record; `user_id` names the member when set.
class KXGetPersonRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetPersonRequest)
    KXGetPersonRequest();
    std::optional<std::string> user_id;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
