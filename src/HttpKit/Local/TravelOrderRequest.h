#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// The member's travel orders: usable (0) or history (1).
class TravelOrderRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(TravelOrderRequest)
    TravelOrderRequest() : LocalEnvelopeRequest(local::LocalHost::Travel) {}
    std::string UserId;
    int64_t orderType = 0;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
