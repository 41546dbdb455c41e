#pragma once
#include "sandbox/lib/Money.h"
#include "sandbox/lib/RecordedRequest.h"
#include "sandbox/lib/StateDatabase.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace sandbox {

// The club's taxi order states and the partner's ride states.
namespace taxiride {
constexpr int kInProgress = 10, kAwaitingPayment = 20, kFinished = 30, kClosed = 40;
constexpr int kCalling = 300, kDriverComing = 400, kDriverArrived = 410, kOnTrip = 500, kTripOver = 600;
}  // namespace taxiride

// One taxi ride: the club's order and the partner's order together.
struct TaxiRide {
    std::int64_t orderId = 0;
    std::string orderCode, didiOrderId, memberId, phone;
    std::string cityCode, ruleCode, ruleName, carTypeCode, carTypeName;
    std::string startName, startLat, startLng, endName, endLat, endLng;
    double createdAt = 0;
    double callStartedAt = 0;  // the partner's clock of the current call
    int status = taxiride::kInProgress;
    int didiStatus = taxiride::kCalling;
    bool moving = true;     // the partner's status still follows the clock
    bool noAnswer = false;  // no driver ever answers this call
    std::int64_t distanceMeters = 0;
    Cents startCents = 0, mileageCents = 0, minuteCents = 0;  // the fare's items once the trip is over
    Cents fareCents = 0;                                      // the partner's fare of the trip
    Cents amountCents = 0;                                    // what the member pays: the fare, or a cancel fee
    int driver = 0;                                           // index into the fixture's drivers
};

// What a cancel did.
struct TaxiCancel {
    enum class Outcome { Cancelled, FeeAsked, Refused } outcome = Outcome::Refused;
    Cents feeCents = 0;
    std::string message;  // the refusal
};

// The ride partner's side and the club's taxi orders: the fixture (cities, rules, places,
// drivers, the ride's timing) and every ride in SQLite (a file under the server's state folder,
// else memory). Statuses move with the sandbox's clock, from the time a call started. Every
// method may be called from any thread.
class TaxiRides {
public:
    using Clock = std::function<double()>;
    // Called once, when a ride comes to need payment: register it with the cashier.
    using Payable = std::function<void(const TaxiRide&)>;
    // The number of a new order, from the sequence every business shares.
    using Numbers = std::function<std::int64_t()>;

    TaxiRides(Json fixture, StateHold state, Payable payable, Numbers numbers);
    TaxiRides(const TaxiRides&) = delete;
    TaxiRides& operator=(const TaxiRides&) = delete;

    const Json& fixture() const { return fixture_; }
    // The fixture's city around a point, or nothing.
    const Json* cityAt(double latitude, double longitude) const;
    const Json* cityByCode(const std::string& code) const;
    const Json* cityByName(const std::string& name) const;
    // The car type of a rule in a city, or nothing.
    const Json* carType(const std::string& cityCode, const std::string& ruleCode, const std::string& carTypeCode) const;
    // Places of the city whose name or detail holds the text, at most `limit`.
    std::vector<Json> suggestions(const std::string& cityName, const std::string& text, std::size_t limit) const;

    // The fare of a route for a car type: start price, distance and time parts (cents).
    struct Fare {
        std::int64_t meters = 0, minutes = 0;
        Cents start = 0, mileage = 0, time = 0;
        Cents total() const { return start + mileage + time; }
    };
    static Fare fareOf(const Json& carType, double startLat, double startLng, double endLat, double endLng);

    // Orders.
    TaxiRide place(TaxiRide ride, double now);
    std::optional<TaxiRide> byDidiId(const std::string& memberId, const std::string& didiOrderId, double now);
    std::optional<TaxiRide> byCode(const std::string& memberId, const std::string& orderCode, double now);
    std::optional<TaxiRide> byId(const std::string& memberId, const std::string& orderId, double now);
    // Newest first.
    std::vector<TaxiRide> ridesOf(const std::string& memberId, double now);
    bool hasUnfinished(const std::string& memberId, double now);
    // Cancels within the suspension window.
    int recentCancels(const std::string& memberId, double now);
    TaxiCancel cancel(const std::string& memberId, const std::string& orderCode, bool force, double now);
    // Calls again for a ride nobody answered; false when it is not calling.
    bool callAgain(const std::string& memberId, const std::string& didiOrderId, double now);
    // The cashier took the whole amount; false when no ride has the order.
    bool markPaid(std::int64_t orderId);
    // Scripting: the member's later calls are never answered (or are again).
    void setNoAnswer(const std::string& memberId, bool noAnswer);
    // The fixture's past rides for a member, once.
    void seedHistory(const std::string& memberId, const std::string& phone, double now);

private:
    void open();
    void advance(TaxiRide& ride, double now, std::vector<TaxiRide>& becamePayable);
    void store(const TaxiRide& ride);
    std::vector<TaxiRide> select(const std::string& where, const std::vector<std::string>& args);
    void settle(std::vector<TaxiRide>& rides, double now);
    bool memberFlag(const std::string& memberId, const char* column);
    std::int64_t nextOrderId() { return numbers_(); }
    void logCancel(const std::string& memberId, double now);

    Json fixture_;
    StateHold state_;
    Payable payable_;
    Numbers numbers_;
    std::recursive_mutex& mu_;  // the database's
    sqlite3* db_ = nullptr;
};

}  // namespace sandbox
