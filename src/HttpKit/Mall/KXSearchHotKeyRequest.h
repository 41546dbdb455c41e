#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"

// The server's hot keywords: "data" when it is a list (its texts, in order).
class KXSearchHotKeyResponse : public RWBaseResponse {
public:
    FND_CREATE(KXSearchHotKeyResponse)
    std::optional<std::vector<std::string>> hotKeys;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The mall's hot search keywords; no business fields.
class KXSearchHotKeyRequest : public RWBaseRequest {
public:
    FND_CREATE(KXSearchHotKeyRequest)
    KXSearchHotKeyRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
