#pragma once
#include <cstdint>
#include <memory>

#include "core/RWBaseRequest.h"

// Asks the hotel service (through the gateway proxy) for a city list newer than `dataVersion`;
// the envelope's "version" carries that data version.
class KXHotelCityListRequest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelCityListRequest)
    KXHotelCityListRequest();
    int64_t dataVersion = 0;
    fnd::Value* getJsonDictionary() override;
};
