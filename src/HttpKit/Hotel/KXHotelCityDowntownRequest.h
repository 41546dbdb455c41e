#pragma once
#include <memory>

#include "core/RWBaseRequest.h"

// Asks the hotel service (through the gateway proxy) for the commercial areas of every hotel city.
class KXHotelCityDowntownRequest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelCityDowntownRequest)
    KXHotelCityDowntownRequest();
};
