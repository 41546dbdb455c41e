#pragma once
#include <memory>

#include "core/RWBaseRequest.h"

// The version of the flight city list the flight service holds.
class KXFlightCityVersionResponse : public RWBaseResponse {
    FND_CREATE(KXFlightCityVersionResponse)
public:
    // "data"."version" when it is a text, read as a single-precision number and widened; 0 otherwise.
    double cityVersion = 0;
    // The same version read exactly; nothing when the reply has none.
    std::optional<double> exactVersion;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXFlightCityVersionRequest : public RWBaseRequest {
    FND_CREATE(KXFlightCityVersionRequest)
public:
    KXFlightCityVersionRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
