#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// The plain signed envelope of the merchant host with empty data; no screen sends it and it has no path.
class GetHotCityRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(GetHotCityRequest)
    GetHotCityRequest() : LocalEnvelopeRequest(local::LocalHost::Merchant) {}

    // The address the screen sends it to.
    static std::string url();
    // The empty text, not an empty object.
    std::string dataText() const override { return ""; }
};
