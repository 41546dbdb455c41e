#pragma once
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// The texts of a copywriting reply, each under its own key; a caller reads the one it asked for.
class KXGetProtocolResp : public RWBaseResponse {
public:
    FND_CREATE(KXGetProtocolResp)
    std::optional<std::string> meituan_tips, guijiupei, lightning, official, flower_tips, user_agreement;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One text the club keeps on its portal, asked for by its copywriting key.
class KXGetProtocolReq : public RWBaseRequest {
public:
    FND_CREATE(KXGetProtocolReq)
    KXGetProtocolReq();
    std::optional<std::string> copywriting_key;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
