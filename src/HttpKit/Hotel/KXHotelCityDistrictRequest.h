#pragma once
#include <memory>

#include "core/RWBaseRequest.h"

// Asks the hotel service (through the gateway proxy) for the districts of every hotel city.
class KXHotelCityDistrictRequest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelCityDistrictRequest)
    KXHotelCityDistrictRequest();
};
