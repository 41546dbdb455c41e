#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// Merchants near a place (the map tab).
class MapMerchantRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(MapMerchantRequest)
    MapMerchantRequest() : LocalEnvelopeRequest(local::LocalHost::Merchant) {}
    double Longitude = 0;
    double Latitude = 0;
    int64_t PageIndex = 0;
    int64_t PageSize = 0;
    std::string City;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
