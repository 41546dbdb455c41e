#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// The tickets of a sight.
class TravelSightRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(TravelSightRequest)
    TravelSightRequest() : LocalEnvelopeRequest(local::LocalHost::Travel) {}
    std::string sId;
    std::string type;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
