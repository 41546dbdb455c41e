/*
 * Maps a flight of a search result list and works out how long it is until departure. The start
 * time stays as text when read and is parsed only when startTimestamp is called.
 */
#include "HttpKit/Flight/KXFlightListSummary.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/DVDateFormatrer.h"
#include "platform/foundation/Date.h"

// The result is the interval from now to departure, not a point in time. A positive result is
// stored and returned by later calls, so it counts from the first call; zero or less is worked out
// again each time. A start time that cannot be parsed gives 0.
double KXFlightListSummary::startTimestamp() {
    if (startTimestamp_ > 0 || !startDatetime || startDatetime->empty()) return startTimestamp_;
    auto when = DVDateFormatrer::dateFromStringFormat(startDatetime, "yyyy-MM-dd HH:mm:ss");
    startTimestamp_ = when ? when->timeIntervalSince(fnd::Date::now()) : 0;
    return startTimestamp_;
}

void KXFlightListSummary::readFields(httpkit::ModelReader& r) {
    // Base fields and flight fields share one reader here, so its state covers both.
    KXProductListSummary::readFields(r);
    // Each key must match the reply exactly, "opionset" included.
    for (auto [key, field] : std::initializer_list<std::pair<const char*, std::optional<std::string>*>>{
             {"fId", &fId},
             {"startCityId", &startCityId},
             {"endCityId", &endCityId},
             {"startCityName", &startCityName},
             {"endCityName", &endCityName},
             {"startPortName", &startPortName},
             {"endPortName", &endPortName},
             {"startTerminal", &startTerminal},
             {"endTerminal", &endTerminal},
             {"airlineCode", &airlineCode},
             {"airlineName", &airlineName},
             {"carrierCompany", &carrierCompany},
             {"isShare", &isShare},
             {"flightNo", &flightNo},
             {"flightDate", &flightDate},
             {"startDatetime", &startDatetime},
             {"endDatetime", &endDatetime},
             {"planeType", &planeType},
             {"cabinName", &cabinName},
             {"discount", &discount},
             {"status", &status},
             {"opionset", &opionset},
             {"expiredDatetime", &expiredDatetime},
             {"updatedDatetime", &updatedDatetime},
             {"createdDatetime", &createdDatetime}})
        r.text(key, *field);
    r.integer("stopTimes", stopTimes);
    r.integer("during", during);
    r.integer("isMeal", isMeal);
    r.integer("sourceFrom", sourceFrom);
}
