#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sandbox/lib/Money.h"
#include "sandbox/lib/RecordedRequest.h"

namespace sandbox {

// One bookable cabin of a flight on one day.
struct FlightCabin {
    std::string code, name;
    int type = 3;          // 3 economy, 2 business, 1 first
    std::string discount;  // tenths of the full fare ("7.5"); "10" or more is the full fare
    Cents price = 0, childPrice = 0, babyPrice = 0, airportTax = 0, fuelTax = 0, returnAmount = 0;
    std::int64_t points = 0;
    std::optional<int> stock;  // none: not for sale
    int sourceFrom = 0;        // 1 and 3: issued by the airline-ticket partner
    bool supportChild = false, supportBaby = false, supportJourney = false;
    std::string refundRule, alertedRule, otherRule;
};

// One flight of one day, made from the daily schedule of its city pair.
struct ScheduledFlight {
    std::string productId, date, from, to, fromName, toName;
    std::string fromPort, fromTerminal, toPort, toTerminal;
    std::string airlineCode, airlineName, flightNo, planeType;
    std::string startDatetime, endDatetime;  // local "yyyy-MM-dd HH:mm:ss"
    double departure = 0;                    // seconds since 1970
    int minutes = 0, stopTimes = 0;
    bool meal = false;
    std::vector<FlightCabin> cabins;
};

// The flight service's fixtures (<data>/flight): the versioned city list and the daily schedules
// of the city pairs, from which every day's flights, cabins and fares are made the same way each
// time they are asked for. Local times are Beijing time.
class FlightSchedule {
public:
    // Loaded once per data folder and shared.
    static const FlightSchedule& of(const std::filesystem::path& dataDir);

    const std::string& version() const { return version_; }
    // The city list as the service sends it (every value a text).
    const Json& cities() const { return cities_; }
    std::optional<std::string> cityName(const std::string& code) const;

    // The flights of a day ("yyyy-MM-dd") from one city to another, by departure; empty for an
    // unknown pair or a day that is no date.
    std::vector<ScheduledFlight> flightsOn(const std::string& from, const std::string& to,
                                           const std::string& date) const;
    std::optional<ScheduledFlight> flight(const std::string& productId) const;
    // The same, made once and kept (a day's flights are made the same way every time, and this
    // schedule is shared by every server of the process, so it holds no server's seats): a search
    // asks for them on every request.
    std::shared_ptr<const std::vector<ScheduledFlight>> keptFlightsOn(const std::string& from, const std::string& to,
                                                                      const std::string& date) const;

    // Days since 1970 of a "yyyy-MM-dd" text, or nothing when it is no date.
    static std::optional<std::int64_t> dayNumber(const std::string& date);
    // The local day of a moment, as "yyyy-MM-dd".
    static std::string dayOf(double seconds);

private:
    struct Pair {
        std::string from, to;
        Cents fullFare = 0;
        int minutes = 0, daily = 0, weekendExtra = 0, index = 0;
        std::vector<std::string> airlines;
    };
    explicit FlightSchedule(const std::filesystem::path& dir);
    const Pair* pair(const std::string& from, const std::string& to, bool& reversed) const;
    ScheduledFlight make(const Pair& p, bool reversed, std::int64_t day, int k) const;

    std::string version_;
    Json cities_ = Json::array();
    Json schedules_ = Json::object();
    std::vector<Pair> pairs_;
    mutable std::mutex keptMu_;
    mutable std::map<std::string, std::shared_ptr<const std::vector<ScheduledFlight>>> kept_;
};

// The cabin classes a search asks for ("cabinType": numbers or texts): empty set means any.
std::set<int> askedCabinTypes(const Json& cabinType);
bool cabinMatches(const FlightCabin& cabin, const std::set<int>& types);

}  // namespace sandbox
