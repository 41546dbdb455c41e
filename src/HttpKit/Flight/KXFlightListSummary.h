#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "HttpKit/Product/KXProductListSummary.h"

// One flight of a search result: the fare the list quotes (price, cash coupons, cash back, seats
// left from the product entry) and the flight's identity, times and airports.
class KXFlightListSummary : public KXProductListSummary {
    FND_CREATE(KXFlightListSummary)
public:
    std::optional<std::string> fId, startCityId, endCityId, startCityName, endCityName;
    std::optional<std::string> startPortName, endPortName, startTerminal, endTerminal;
    std::optional<std::string> airlineCode, airlineName, carrierCompany, isShare, flightNo, flightDate;
    std::optional<std::string> startDatetime, endDatetime;  // "yyyy-MM-dd HH:mm:ss"
    std::optional<std::string> planeType, cabinName, discount, status, opionset;
    std::optional<std::string> expiredDatetime, updatedDatetime, createdDatetime;
    int64_t stopTimes = 0, during = 0, isMeal = 0, sourceFrom = 0;

    // Seconds from now to the departure: a future one is computed once and kept, a past or
    // unreadable one (0) again at every call.
    double startTimestamp();
    void setStartTimestamp(double v) { startTimestamp_ = v; }

protected:
    void readFields(httpkit::ModelReader& r) override;

private:
    double startTimestamp_ = 0;
};
