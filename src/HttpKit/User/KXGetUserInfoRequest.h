#pragma once
#include <memory>

#include "core/KXUserInfo.h"
#include "core/RWBaseRequest.h"

// The member's current record (points, level, profile) from the server.
class KXGetPersonResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetPersonResponse)
    std::shared_ptr<KXUserInfo> userInfo;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Sends the base layer's userId at the top level even while "isLogin" is off.
class KXGetUserInfoRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetUserInfoRequest)
    KXGetUserInfoRequest();
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
