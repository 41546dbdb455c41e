#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// The newest version the club publishes, asked on the mall portal.
class KXGetUpdateInfoResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetUpdateInfoResponse)
    std::optional<std::string> version_no, version_name, content, url;
    bool force_update = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXGetUpdateInfoRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetUpdateInfoRequest)
    KXGetUpdateInfoRequest();
    std::optional<std::string> version_no, terminal;  // declared, not sent
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
