#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Flight/KXCabins.h"
#include "HttpKit/Product/KXProductDetailSummary.h"
#include "HttpKit/Product/KXProductSKU.h"

// One bookable cabin of a flight: the adult fare, cash coupons, cash back and seats of the SKU,
// and the cabin record under "expandedResponse".
class KXFlightSKU : public KXProductSKU {
    FND_CREATE(KXFlightSKU)
public:
    std::shared_ptr<KXCabins> expandedResponse;
    void readFields(httpkit::ModelReader& r) override;
};

// One flight with its cabins, as the detail request returns it.
class KXFlightDetailInfo : public KXProductDetailSummary {
    FND_CREATE(KXFlightDetailInfo)
public:
    std::optional<std::string> startCityCode, endCityCode, startCityName, endCityName;
    std::optional<std::string> startAirportName, endAirportName, startAirportTerminal, endAirportTerminal;
    std::optional<std::string> airlineCode, airlineName, flightNo;
    std::optional<std::string> flightDate;  // "yyyy-MM-dd", from the seconds the reply gives
    std::optional<std::string> startDatetime, endDatetime, planeType, carrierCompanyName, createdTime, updatedTime;
    std::optional<std::string> airlineDesc;
    int64_t during = 0, isMeal = 0, stopTimes = 0;
    std::shared_ptr<KXCabins> cheapCabins;

    // The detail of a reply's "data" object ("expandedResponse" lifted over it).
    static std::shared_ptr<KXFlightDetailInfo> initWithDictionary(const fnd::Value& data);
    void readFields(httpkit::ModelReader& r) override;

protected:
    std::shared_ptr<KXProductSKU> makeSKU() override { return KXFlightSKU::create(); }
};
