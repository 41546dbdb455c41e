/*
 * Plays a taxi partner: it finds cities, places and car types in a JSON fixture, works out fares,
 * and keeps each ride in SQLite. No timer moves a ride. When rides are read, settle and advance
 * work out from the time since the call how far each has come, store the change, and report rides
 * that now need paying through the payable_ callback; markPaid later ends them. Methods that take
 * mu_ call open next, and the helpers select, store, memberFlag and logCancel count on both.
 */
#include "sandbox/lib/taxi/TaxiRides.h"

#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace sandbox {

namespace {

constexpr double kRoadFactor = 1.3;         // roads are longer than the straight line
constexpr std::int64_t kFreeMeters = 3000;  // the start price covers the first three kilometres
// Equal to 30 km/h; turns a distance into the minutes charged for.
constexpr std::int64_t kMetersPerMinute = 500;

// A number written as text, such as "5", is not converted: it gives the fallback just as a missing
// key does.
double rideNumber(const Json& v, const char* key, double fallback = 0) {
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    if (it->is_number()) return it->get<double>();
    return fallback;
}

// Prices are expected as text. A missing key, a JSON number or text that does not parse counts as
// 0 cents.
Cents rideCents(const Json& v, const char* key) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return 0;
    return parseMoney(it->get<std::string>()).value_or(0);
}

// Great-circle distance in metres between two points given in degrees.
double haversineMeters(double lat1, double lng1, double lat2, double lng2) {
    constexpr double kEarth = 6371000, kRad = 3.14159265358979323846 / 180;
    double dLat = (lat2 - lat1) * kRad, dLng = (lng2 - lng1) * kRad;
    double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can push the root slightly above 1, where asin would return NaN; min prevents that.
    return 2 * kEarth * std::asin(std::min(1.0, std::sqrt(a)));
}

// Reads a leading number, so "31.8x" gives 31.8. Text without one, as well as infinity and NaN,
// gives 0, which keeps the distance sums finite.
double rideDouble(const std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    return end && end != text.c_str() && std::isfinite(v) ? v : 0;
}

// Cuts one trailing "市", so "合肥市" becomes "合肥". The size test is strict so that a name of just "市"
// is not emptied.
std::string rideStripCity(std::string name) {
    static const std::string kCity = "市";
    if (name.size() > kCity.size() && name.compare(name.size() - kCity.size(), kCity.size(), kCity) == 0)
        name.resize(name.size() - kCity.size());
    return name;
}

// The order matters in four places: this list, the CREATE TABLE in open, the reads in rideFrom and
// the binds in store. A new column has to go in at the same position in all of them, and store
// needs one more placeholder.
const char* kRideColumns =
    "orderId, orderCode, didiOrderId, memberId, phone, cityCode, ruleCode, ruleName, carTypeCode, carTypeName, "
    "startName, startLat, startLng, endName, endLat, endLng, createdAt, callStartedAt, status, didiStatus, moving, "
    "noAnswer, distanceMeters, startCents, mileageCents, minuteCents, fareCents, amountCents, driver";

TaxiRide rideFrom(const SqlStatement& s) {
    TaxiRide r;
    int c = 0;
    r.orderId = s.integer(c++);
    // The fifteen text columns stand together right after orderId, which lets one loop fill them
    // in order.
    for (std::string* text :
         {&r.orderCode, &r.didiOrderId, &r.memberId, &r.phone, &r.cityCode, &r.ruleCode, &r.ruleName, &r.carTypeCode,
          &r.carTypeName, &r.startName, &r.startLat, &r.startLng, &r.endName, &r.endLat, &r.endLng})
        *text = s.text(c++);
    // Times are stored as whole milliseconds and used as seconds in memory.
    r.createdAt = static_cast<double>(s.integer(c++)) / 1000.0;
    r.callStartedAt = static_cast<double>(s.integer(c++)) / 1000.0;
    r.status = static_cast<int>(s.integer(c++));
    r.didiStatus = static_cast<int>(s.integer(c++));
    r.moving = s.integer(c++) != 0;
    r.noAnswer = s.integer(c++) != 0;
    r.distanceMeters = s.integer(c++);
    r.startCents = s.integer(c++);
    r.mileageCents = s.integer(c++);
    r.minuteCents = s.integer(c++);
    r.fareCents = s.integer(c++);
    r.amountCents = s.integer(c++);
    r.driver = static_cast<int>(s.integer(c++));
    return r;
}

}  // namespace

// mu_ is taken from state_, so the class must declare state_ first: members are initialised in the
// order of declaration, not in the order of this list.
TaxiRides::TaxiRides(Json fixture, StateHold state, Payable payable, Numbers numbers)
    : fixture_(std::move(fixture)),
      state_(std::move(state)),
      payable_(std::move(payable)),
      numbers_(std::move(numbers)),
      mu_(state_->mutex()) {}

// Call with mu_ held. db_ is set only after the schema has been applied, so a call that throws
// there leaves it null for the next one to try again.
void TaxiRides::open() {
    if (db_) return;
    const char* schema =
        "CREATE TABLE IF NOT EXISTS taxi_rides (orderId INTEGER PRIMARY KEY, orderCode TEXT UNIQUE, "
        "didiOrderId TEXT UNIQUE, memberId TEXT, phone TEXT, cityCode TEXT, ruleCode TEXT, ruleName TEXT, "
        "carTypeCode TEXT, carTypeName TEXT, startName TEXT, startLat TEXT, startLng TEXT, endName TEXT, endLat TEXT, "
        "endLng TEXT, createdAt INTEGER, callStartedAt INTEGER, status INTEGER, didiStatus INTEGER, moving INTEGER, "
        "noAnswer INTEGER, distanceMeters INTEGER, startCents INTEGER, mileageCents INTEGER, minuteCents INTEGER, "
        "fareCents INTEGER, amountCents INTEGER, driver INTEGER);"
        "CREATE TABLE IF NOT EXISTS taxi_members (memberId TEXT PRIMARY KEY, noAnswer INTEGER DEFAULT 0, "
        "seeded INTEGER DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS taxi_cancels (memberId TEXT, at INTEGER);";
    state_->apply("taxi state", schema);
    db_ = state_->handle();
}

// Picks the nearest city among those whose radius reaches the point, or null if none does. With A
// 10 km away and a radius of 30, and B 8 km away with a radius of 5, the answer is A. Without a
// radiusKm a city matches only at its exact centre.
const Json* TaxiRides::cityAt(double latitude, double longitude) const {
    const Json* best = nullptr;
    double bestMeters = 0;
    for (const auto& city : fixture_["cities"]) {
        double m = haversineMeters(latitude, longitude, rideNumber(city, "latitude"), rideNumber(city, "longitude"));
        if (m > rideNumber(city, "radiusKm") * 1000) continue;
        if (!best || m < bestMeters) {
            best = &city;
            bestMeters = m;
        }
    }
    return best;
}

const Json* TaxiRides::cityByCode(const std::string& code) const {
    for (const auto& city : fixture_["cities"])
        if (city.value("cityCode", "") == code) return &city;
    return nullptr;
}

// Only the name asked for loses its "市"; names in the fixture must already be without it.
const Json* TaxiRides::cityByName(const std::string& name) const {
    std::string wanted = rideStripCity(name);
    for (const auto& city : fixture_["cities"])
        if (city.value("cityName", "") == wanted) return &city;
    return nullptr;
}

// The car type is looked up inside its city and rule, as the same code may stand under another
// rule with other prices. Null when one of the three codes does not match. The pointer leads into
// fixture_.
const Json* TaxiRides::carType(const std::string& cityCode, const std::string& ruleCode,
                               const std::string& carTypeCode) const {
    const Json* city = cityByCode(cityCode);
    if (!city) return nullptr;
    for (const auto& rule : (*city)["rules"]) {
        if (rule.value("ruleCode", "") != ruleCode) continue;
        for (const auto& type : rule["carTypeArray"])
            if (type.value("carTypeCode", "") == carTypeCode) return &type;
    }
    return nullptr;
}

// Finds places of that city whose address or detail contains the text anywhere, in fixture order
// and stopping at limit. Empty text gives nothing, since it would otherwise match every place.
std::vector<Json> TaxiRides::suggestions(const std::string& cityName, const std::string& text,
                                         std::size_t limit) const {
    std::vector<Json> found;
    const Json* city = cityByName(cityName);
    if (!city || text.empty()) return found;
    for (const auto& place : fixture_["places"]) {
        if (place.value("cityCode", "") != city->value("cityCode", "")) continue;
        if (place.value("address", "").find(text) == std::string::npos &&
            place.value("addressDetail", "").find(text) == std::string::npos)
            continue;
        // Works on a copy, so the typed text is added to the answer and not to the fixture.
        Json p = place;
        p["addressInput"] = text;
        found.push_back(std::move(p));
        if (found.size() >= limit) break;
    }
    return found;
}

// For 5000 m in a straight line the road is 6500 m, so 3500 m are charged by distance. At 235
// cents per kilometre that is (3500 * 235 + 500) / 1000 = 823 cents; adding 500 before the
// whole-number division rounds 822.5 up.
TaxiRides::Fare TaxiRides::fareOf(const Json& type, double startLat, double startLng, double endLat, double endLng) {
    Fare f;
    f.meters =
        static_cast<std::int64_t>(std::llround(haversineMeters(startLat, startLng, endLat, endLng) * kRoadFactor));
    // Started minutes count in full: 6500 m take 13 minutes, 6501 m take 14.
    f.minutes = (f.meters + kMetersPerMinute - 1) / kMetersPerMinute;
    f.start = rideCents(type, "startPrice");
    // Per kilometre beyond the first three, to the nearest cent.
    f.mileage = (std::max<std::int64_t>(0, f.meters - kFreeMeters) * rideCents(type, "normalUnitPrice") + 500) / 1000;
    f.time = f.minutes * rideCents(type, "minutePrice");
    return f;
}

// Writes the whole row, so r must carry every field and not just the changed ones. The replace
// also applies to the unique orderCode and didiOrderId: a ride with another id but the same code
// would push the older row out.
void TaxiRides::store(const TaxiRide& r) {
    SqlStatement s(db_,
                   "INSERT OR REPLACE INTO taxi_rides VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
                   "?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29)");
    int c = 1;
    s.bind(c++, r.orderId);
    for (const std::string* text :
         {&r.orderCode, &r.didiOrderId, &r.memberId, &r.phone, &r.cityCode, &r.ruleCode, &r.ruleName, &r.carTypeCode,
          &r.carTypeName, &r.startName, &r.startLat, &r.startLng, &r.endName, &r.endLat, &r.endLng})
        s.bind(c++, *text);
    s.bind(c++, static_cast<std::int64_t>(std::llround(r.createdAt * 1000)));
    s.bind(c++, static_cast<std::int64_t>(std::llround(r.callStartedAt * 1000)));
    s.bind(c++, r.status);
    s.bind(c++, r.didiStatus);
    s.bind(c++, r.moving ? 1 : 0);
    s.bind(c++, r.noAnswer ? 1 : 0);
    s.bind(c++, r.distanceMeters);
    s.bind(c++, r.startCents);
    s.bind(c++, r.mileageCents);
    s.bind(c++, r.minuteCents);
    s.bind(c++, r.fareCents);
    s.bind(c++, r.amountCents);
    s.bind(c++, r.driver);
    s.run();
}

// The where text becomes part of the SQL, so it must be a fixed string from the code; values
// belong in args, which fill ?1, ?2 and so on. Rides come newest first, and the higher orderId
// wins when times are equal.
std::vector<TaxiRide> TaxiRides::select(const std::string& where, const std::vector<std::string>& args) {
    std::string sql = std::string("SELECT ") + kRideColumns + " FROM taxi_rides WHERE " + where +
                      " ORDER BY createdAt DESC, orderId DESC";
    SqlStatement s(db_, sql.c_str());
    for (std::size_t i = 0; i < args.size(); ++i) s.bind(static_cast<int>(i + 1), args[i]);
    std::vector<TaxiRide> out;
    while (s.step()) out.push_back(rideFrom(s));
    return out;
}

// Sets a moving ride to the stage its age calls for. The stages are tested from the last to the
// first, so a ride nobody read for a while jumps straight to the right one. With arriveSeconds 30
// and boardSeconds 40, an age of 35 gives kDriverArrived. A ride with noAnswer stays at kCalling
// however old it gets. A timing missing from the fixture counts as 0, so its stage is reached at
// once.
void TaxiRides::advance(TaxiRide& r, double now, std::vector<TaxiRide>& becamePayable) {
    if (!r.moving) return;
    const Json& timing = fixture_["ride"];
    double t = now - r.callStartedAt;
    int didi = taxiride::kCalling;
    if (!r.noAnswer) {
        if (t >= rideNumber(timing, "tripEndSeconds"))
            didi = taxiride::kTripOver;
        else if (t >= rideNumber(timing, "boardSeconds"))
            didi = taxiride::kOnTrip;
        else if (t >= rideNumber(timing, "arriveSeconds"))
            didi = taxiride::kDriverArrived;
        else if (t >= rideNumber(timing, "answerSeconds"))
            didi = taxiride::kDriverComing;
    }
    // An unchanged stage needs no write. The end of the trip always goes on, because a ride that
    // is still moving has yet to be made payable.
    if (didi == r.didiStatus && didi != taxiride::kTripOver) return;
    r.didiStatus = didi;
    if (didi == taxiride::kTripOver) {
        // The trip is over: the partner's fare is what the member pays.
        r.moving = false;
        r.status = taxiride::kAwaitingPayment;
        r.fareCents = r.startCents + r.mileageCents + r.minuteCents;
        r.amountCents = r.fareCents;
        // Reported by settle only after the row below has been stored, so the callback finds the
        // new state in the database.
        becamePayable.push_back(r);
    }
    store(r);
}

// Brings all the rides up to date before it makes the first callback, which may be left unset.
// Callers hold mu_, so the callback runs under the lock. What it changes in the database does not
// show in the rides passed in.
void TaxiRides::settle(std::vector<TaxiRide>& rides, double now) {
    std::vector<TaxiRide> payable;
    for (auto& r : rides) advance(r, now, payable);
    if (payable_)
        for (const auto& r : payable) payable_(r);
}

// Adds numbers, times and the starting state to a ride whose member, route and price parts the
// caller has filled in. Those parts are not checked here, and advance adds them up as the fare
// when the trip ends.
TaxiRide TaxiRides::place(TaxiRide ride, double now) {
    std::lock_guard lock(mu_);
    open();
    ride.orderId = nextOrderId();
    // Moves the time by eight hours so that the day in the order code changes at midnight in
    // UTC+8.
    std::time_t secs = static_cast<std::time_t>(now) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &tm);
    ride.orderCode = "TX" + std::string(day) + std::to_string(ride.orderId);
    // Built from orderId alone, so different rides get different numbers, as the unique column
    // needs: ride 12 gives DD7000000444.
    ride.didiOrderId = "DD" + std::to_string(7000000000LL + ride.orderId * 37);
    ride.createdAt = ride.callStartedAt = now;
    ride.status = taxiride::kInProgress;
    ride.didiStatus = taxiride::kCalling;
    ride.moving = true;
    // Copied into the ride when it is placed, so a later setNoAnswer affects only rides placed
    // after it.
    ride.noAnswer = memberFlag(ride.memberId, "noAnswer");
    // Counts at least one driver, so an empty list gives driver 0 and not a division by zero.
    std::size_t drivers = std::max<std::size_t>(1, fixture_["drivers"].size());
    ride.driver = static_cast<int>(static_cast<std::size_t>(ride.orderId) % drivers);
    store(ride);
    return ride;
}

// The column name goes into the SQL as it is, so pass only fixed names such as "seeded". A member
// without a row has the flag off.
bool TaxiRides::memberFlag(const std::string& memberId, const char* column) {
    std::string sql = std::string("SELECT ") + column + " FROM taxi_members WHERE memberId = ?1";
    SqlStatement s(db_, sql.c_str());
    s.bind(1, memberId);
    return s.step() && s.integer(0) != 0;
}

std::optional<TaxiRide> TaxiRides::byDidiId(const std::string& memberId, const std::string& didiOrderId, double now) {
    std::lock_guard lock(mu_);
    open();
    // Asking for the member as well makes another member's ride look just like an unknown one.
    auto rides = select("memberId = ?1 AND didiOrderId = ?2", {memberId, didiOrderId});
    settle(rides, now);
    if (rides.empty()) return std::nullopt;
    return rides.front();
}

std::optional<TaxiRide> TaxiRides::byCode(const std::string& memberId, const std::string& orderCode, double now) {
    std::lock_guard lock(mu_);
    open();
    auto rides = select("memberId = ?1 AND orderCode = ?2", {memberId, orderCode});
    settle(rides, now);
    if (rides.empty()) return std::nullopt;
    return rides.front();
}

std::optional<TaxiRide> TaxiRides::byId(const std::string& memberId, const std::string& orderId, double now) {
    std::lock_guard lock(mu_);
    open();
    // Compares as text, so an id such as "007" or "abc" finds nothing instead of being turned into
    // a number.
    auto rides = select("memberId = ?1 AND CAST(orderId AS TEXT) = ?2", {memberId, orderId});
    settle(rides, now);
    if (rides.empty()) return std::nullopt;
    return rides.front();
}

std::vector<TaxiRide> TaxiRides::ridesOf(const std::string& memberId, double now) {
    std::lock_guard lock(mu_);
    open();
    auto rides = select("memberId = ?1", {memberId});
    settle(rides, now);
    return rides;
}

bool TaxiRides::hasUnfinished(const std::string& memberId, double now) {
    // An unpaid cancel fee counts as unfinished too, because it waits in the same status as an
    // unpaid fare. ridesOf has brought the rides up to date, so one whose trip has just ended is
    // judged by its new state.
    for (const auto& r : ridesOf(memberId, now))
        if (r.status == taxiride::kInProgress || r.status == taxiride::kAwaitingPayment) return true;
    return false;
}

int TaxiRides::recentCancels(const std::string& memberId, double now) {
    std::lock_guard lock(mu_);
    open();
    // Falls back to 24 hours when the fixture gives no number.
    double window = rideNumber(fixture_["ride"], "suspendHours", 24) * 3600;
    SqlStatement s(db_, "SELECT COUNT(*) FROM taxi_cancels WHERE memberId = ?1 AND at > ?2");
    s.bind(1, memberId);
    // The at column holds milliseconds, as logCancel writes them, hence the factor.
    s.bind(2, static_cast<std::int64_t>(std::llround((now - window) * 1000)));
    // COUNT gives one row even when nothing matches, so the result of step needs no test.
    s.step();
    return static_cast<int>(s.integer(0));
}

// Cancels in up to two calls. Before a driver answers it is free and closes the ride at once.
// Later, with a cancelFee of 500 cents, a call without force changes nothing and returns FeeAsked
// with 500; the call with force makes the ride await payment of 500.
TaxiCancel TaxiRides::cancel(const std::string& memberId, const std::string& orderCode, bool force, double now) {
    std::lock_guard lock(mu_);
    open();
    auto rides = select("memberId = ?1 AND orderCode = ?2", {memberId, orderCode});
    // Updating first matters: a ride stored as calling may have started or ended its trip since it
    // was last read.
    settle(rides, now);
    TaxiCancel result;
    if (rides.empty()) {
        result.message = "订单不存在";
        return result;
    }
    TaxiRide& r = rides.front();
    if (r.status != taxiride::kInProgress) {
        // A trip that ended keeps its fare due; a ride cancelled before (its fee perhaps still due) stays
        // as it is.
        bool cancelledBefore =
            r.status == taxiride::kClosed || (r.status == taxiride::kAwaitingPayment && r.fareCents == 0);
        result.message = cancelledBefore                          ? "订单已取消"
                         : r.status == taxiride::kAwaitingPayment ? "行程已结束，请支付车费"
                                                                  : "订单当前状态不能取消";
        return result;
    }
    // Relies on the stage constants growing in the order of the trip.
    if (r.didiStatus >= taxiride::kOnTrip) {
        result.message = "行程已开始，无法取消";
        return result;
    }
    Cents fee = r.didiStatus == taxiride::kCalling ? 0 : rideCents(fixture_["ride"], "cancelFee");
    if (fee > 0 && !force) {
        result.outcome = TaxiCancel::Outcome::FeeAsked;
        result.feeCents = fee;
        return result;
    }
    // Stops advance from touching the ride again; otherwise it would later reach the end of the
    // trip and replace the fee with the full fare.
    r.moving = false;
    // Only the amount due is set. A fareCents of 0 is how the check above and markPaid tell a
    // cancel fee from a trip's fare.
    r.amountCents = fee;
    r.status = fee > 0 ? taxiride::kAwaitingPayment : taxiride::kClosed;
    store(r);
    logCancel(memberId, now);
    result.outcome = TaxiCancel::Outcome::Cancelled;
    result.feeCents = fee;
    // Called after the store, so the callback finds the ride already awaiting payment.
    if (fee > 0 && payable_) payable_(r);
    return result;
}

void TaxiRides::logCancel(const std::string& memberId, double now) {
    SqlStatement log(db_, "INSERT INTO taxi_cancels VALUES (?1, ?2)");
    log.bind(1, memberId);
    log.bind(2, static_cast<std::int64_t>(std::llround(now * 1000)));
    log.run();
}

// Restarts the clock of a ride nobody has answered yet. With answerSeconds 10, calling again after
// 8 seconds means a driver answers 10 seconds from now, not 2. createdAt stays, so the ride keeps
// its place in the list.
bool TaxiRides::callAgain(const std::string& memberId, const std::string& didiOrderId, double now) {
    std::lock_guard lock(mu_);
    open();
    auto rides = select("memberId = ?1 AND didiOrderId = ?2", {memberId, didiOrderId});
    settle(rides, now);
    if (rides.empty()) return false;
    TaxiRide& r = rides.front();
    if (!r.moving || r.didiStatus != taxiride::kCalling) return false;
    r.callStartedAt = now;
    store(r);
    return true;
}

// False means only that there is no such ride. A ride not awaiting payment is left alone and still
// gives true, so reporting the same payment twice does no harm.
bool TaxiRides::markPaid(std::int64_t orderId) {
    std::lock_guard lock(mu_);
    open();
    // The id is bound as text; SQLite turns it into a number to compare it with the INTEGER
    // column.
    auto rides = select("orderId = ?1", {std::to_string(orderId)});
    if (rides.empty()) return false;
    if (rides.front().status != taxiride::kAwaitingPayment) return true;
    // A paid trip is finished, while a ride whose cancel fee was paid has no fare and ends as
    // closed.
    rides.front().status = rides.front().fareCents > 0 ? taxiride::kFinished : taxiride::kClosed;
    store(rides.front());
    return true;
}

void TaxiRides::setNoAnswer(const std::string& memberId, bool noAnswer) {
    std::lock_guard lock(mu_);
    open();
    SqlStatement s(db_,
                   "INSERT INTO taxi_members (memberId, noAnswer) VALUES (?1, ?2) "
                   "ON CONFLICT(memberId) DO UPDATE SET noAnswer = ?2");
    s.bind(1, memberId);
    s.bind(2, noAnswer ? 1 : 0);
    s.run();
}

// Gives a member past rides once. The mark is set before the fixture is checked, so a member who
// gets none because the city or the places are missing is not tried again.
void TaxiRides::seedHistory(const std::string& memberId, const std::string& phone, double now) {
    std::lock_guard lock(mu_);
    open();
    if (memberFlag(memberId, "seeded")) return;
    SqlStatement mark(db_,
                      "INSERT INTO taxi_members (memberId, seeded) VALUES (?1, 1) "
                      "ON CONFLICT(memberId) DO UPDATE SET seeded = 1");
    mark.bind(1, memberId);
    mark.run();
    const Json& places = fixture_["places"];
    const Json* city = cityByCode("340");
    if (!city || places.empty()) return;
    std::vector<const Json*> local;
    for (const auto& p : places)
        if (p.value("cityCode", "") == "340") local.push_back(&p);
    // The first rule and its first car type serve for the whole history.
    const Json& fast = (*city)["rules"][0];
    const Json& type = fast["carTypeArray"][0];
    int count = static_cast<int>(rideNumber(fixture_, "historyRides", 45));
    for (int i = 0; i < count; ++i) {
        // Start and end step through the places at different strides: with ten places, ride 0 goes
        // from 0 to 3 and ride 2 from 2 to 7.
        const Json& from = *local[static_cast<std::size_t>(i) % local.size()];
        const Json& to = *local[static_cast<std::size_t>(i * 7 + 3) % local.size()];
        TaxiRide r;
        r.orderId = nextOrderId();
        r.memberId = memberId;
        r.phone = phone;
        r.cityCode = "340";
        r.ruleCode = fast.value("ruleCode", "");
        r.ruleName = fast.value("ruleName", "");
        r.carTypeCode = type.value("carTypeCode", "");
        r.carTypeName = type.value("carTypeName", "");
        r.startName = from.value("address", "");
        r.startLat = from.value("latitude", "");
        r.startLng = from.value("longitude", "");
        r.endName = to.value("address", "");
        r.endLat = to.value("latitude", "");
        r.endLng = to.value("longitude", "");
        // From a week ago back, a ride about every other day, in the afternoon.
        r.createdAt = r.callStartedAt = std::floor(now / 3600) * 3600 - (7 + i * 1.7) * 86400;
        // A running number stands where place puts the day: ride 3 starts with TX20250003. The
        // orderId at the end keeps the codes apart between members.
        r.orderCode = "TX" + std::to_string(20250000 + i) + std::to_string(r.orderId);
        r.didiOrderId = "DD" + std::to_string(7000000000LL + r.orderId * 37);
        // Keeps advance away from these rides; they are old enough to be ended and made payable at
        // the first read.
        r.moving = false;
        r.driver = i % std::max<int>(1, static_cast<int>(fixture_["drivers"].size()));
        // Of 45 rides, those numbered 4, 13, 22, 31 and 40 are cancelled ones. The others count as
        // paid, so the history does not make hasUnfinished true.
        if (i % 9 == 4) {
            r.status = taxiride::kClosed;  // cancelled while calling
            r.didiStatus = taxiride::kCalling;
        } else {
            // Uses the same formula as a new quote, so past fares agree with the fixture's current
            // prices.
            Fare f = fareOf(type, rideDouble(r.startLat), rideDouble(r.startLng), rideDouble(r.endLat),
                            rideDouble(r.endLng));
            r.status = taxiride::kFinished;
            r.didiStatus = taxiride::kTripOver;
            r.distanceMeters = f.meters;
            r.startCents = f.start;
            r.mileageCents = f.mileage;
            r.minuteCents = f.time;
            r.fareCents = r.amountCents = f.total();
        }
        store(r);
    }
}

}  // namespace sandbox
