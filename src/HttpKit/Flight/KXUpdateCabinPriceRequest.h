/*
 * Declares the request for a cabin's current price and its typed reply; getResponseWithInfo on the
 * request creates the response, which fills itself from the reply.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "core/RWBaseRequest.h"

class KXUpdateCabinPriceResponse : public RWBaseResponse {
    FND_CREATE(KXUpdateCabinPriceResponse)
public:
    Money price, points;
    bool support_journey = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The current fare of one cabin of a flight, through the flight service.
class KXUpdateCabinPriceRequest : public RWBaseRequest {
    FND_CREATE(KXUpdateCabinPriceRequest)
public:
    KXUpdateCabinPriceRequest();
    // These must all be non-empty, or getJsonDictionary leaves every one of them out.
    std::optional<std::string> org_city, dst_city, cabin_code, flight_date, flight_no;

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
