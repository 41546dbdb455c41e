#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXGetWebLinkResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetWebLinkResponse)
    std::optional<std::string> link, infoStr;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// An information page's address or text on the mall portal, by type (1 to 7).
class KXGetWebLinkRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetWebLinkRequest)
    KXGetWebLinkRequest();
    int32_t type = 0;  // set through setType, which also sets the address
    std::optional<std::string> cardNum;
    void setType(int32_t t);
    // The address of the type ("" for unknown types).
    std::string computedInterfaceURL() const;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
