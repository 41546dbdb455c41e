#pragma once
#include <cstdint>

#include "core/RWBaseRequest.h"

class KXGetRedpacketCountResp : public RWBaseResponse {
public:
    FND_CREATE(KXGetRedpacketCountResp)
    int64_t count = 0;  // "data" when it is a text
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The number of new red packets, from the mall portal through the gateway proxy.
class KXGetRedpacketCountReq : public RWBaseRequest {
public:
    FND_CREATE(KXGetRedpacketCountReq)
    KXGetRedpacketCountReq();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
