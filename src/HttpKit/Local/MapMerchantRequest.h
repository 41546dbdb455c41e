#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// Merchants near a place (the map tab).
class MapMerchantRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(MapMerchantRequest)
    MapMerchantRequest() : LocalEnvelopeRequest(local::LocalHost::Merchant) {}
    // The member's position; none when the member was not located (0,0 is a real place at sea).
    std::optional<double> Longitude;
    std::optional<double> Latitude;
    int64_t PageIndex = 0;
    int64_t PageSize = 0;
    std::string City;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
