#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXUserUpdateInfoResponse : public RWBaseResponse {
public:
    FND_CREATE(KXUserUpdateInfoResponse)
};

// Changes the member's nickname and sex; the fields go beside the envelope's own.
class KXUserUpdateInfoReq : public RWBaseRequest {
public:
    FND_CREATE(KXUserUpdateInfoReq)
    KXUserUpdateInfoReq();
    std::optional<std::string> nickName, sex;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
