#pragma once
#include <string>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// One facility of a hotel, from the "Service" list of the hotel information reply.
class KXHotelService : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXHotelService)
public:
    std::string HotelID, Facility, FType, FTypeName, FacilityName, FacilityNameEN;
    void initWithDataInfo(const fnd::Value& info) override;
};
