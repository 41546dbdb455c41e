#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// The cities and hot cities of the local services; its data is the empty text.
class CityListRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(CityListRequest)
    CityListRequest() : LocalEnvelopeRequest(local::LocalHost::Merchant) {}
    int64_t ParentId = 0;  // not sent

    // The address the screen sends it to.
    static std::string url();
    // The empty text, not an empty object.
    std::string dataText() const override { return ""; }
};
