#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/User/KXMessageInfo.h"
#include "core/RWBaseRequest.h"

class KXGetMessageResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetMessageResponse)
    std::optional<std::vector<KXMessageInfo>> MessageArray;  // nothing when the page holds none
    int64_t totalItems = 0;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// A page of the club's official notices from the mall portal, through the gateway proxy.
class KXGetMessageRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetMessageRequest)
    KXGetMessageRequest();
    std::optional<std::string> page, num_per_page;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
