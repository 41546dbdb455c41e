/*
 * Makes flights by arithmetic from two JSON files instead of storing them. of() loads a folder
 * once; flightsOn() turns the date into a day number, finds the city pair and calls make() for
 * each index k of that day. Everything in a flight follows from pair, direction, day and k, so
 * flight() can rebuild one from its product id alone, and the two must agree on the id's layout.
 * After loading, only the store behind keptFlightsOn() changes, under its own mutex.
 */
#include "sandbox/lib/flight/FlightSchedule.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace sandbox {

namespace {

constexpr double kBeijingOffset = 8 * 3600;

// A missing file gives null and a malformed one a discarded value. Neither is an object, so the
// constructor then leaves its defaults in place.
Json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Json();
    return Json::parse(in, nullptr, false);
}

// A member of the schedules where it stands (the schedule is read for every flight of every search),
// null when missing.
const Json& memberOf(const Json& obj, const char* key) {
    // Static because a reference to it is returned. find() on a value that is no object gives
    // end(), so lookups can be chained through missing members.
    static const Json kNone;
    auto it = obj.find(key);
    return it != obj.end() ? *it : kNone;
}

std::string textOf(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Civil date of a day number (Howard Hinnant's algorithm).
void civilOf(std::int64_t z, int& y, unsigned& m, unsigned& d) {
    // Counts from 1 March of year 0, which puts the leap day at the end of a year. Day 0 becomes
    // 719468: era 4, year 369 of it, day 306 of that year, so 1970-01-01.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// The inverse of civilOf(). It does not check the day against the month: 2026-02-30 gives the
// number of 2026-03-02, which dayNumber() relies on to detect such dates.
std::int64_t daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::string dayText(std::int64_t day) {
    int y = 0;
    unsigned m = 0, d = 0;
    civilOf(day, y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, d);
    return buf;
}

// Minutes past midnight roll into the next day: 1465 is 00:25 a day later. Expects a minute count
// that is not negative.
std::string timeText(std::int64_t day, int minuteOfDay) {
    day += minuteOfDay / 1440;
    minuteOfDay %= 1440;
    char buf[16];
    std::snprintf(buf, sizeof buf, " %02d:%02d:00", minuteOfDay / 60, minuteOfDay % 60);
    return dayText(day) + buf;
}

std::string discountText(int tenthsTimesTen) {
    // 75 -> "7.5", 80 -> "8", 100 -> "10"
    if (tenthsTimesTen % 10 == 0) return std::to_string(tenthsTimesTen / 10);
    return std::to_string(tenthsTimesTen / 10) + "." + std::to_string(tenthsTimesTen % 10);
}

}  // namespace

const FlightSchedule& FlightSchedule::of(const std::filesystem::path& dataDir) {
    static std::mutex mu;
    static std::map<std::filesystem::path, std::unique_ptr<FlightSchedule>> loaded;
    // Held while loading too, so two first callers do not both read the files. Entries are never
    // removed, which keeps the returned references valid.
    std::lock_guard lock(mu);
    auto& slot = loaded[dataDir];
    if (!slot) slot.reset(new FlightSchedule(dataDir / "flight"));
    return *slot;
}

FlightSchedule::FlightSchedule(const std::filesystem::path& dir) {
    Json cities = readJsonFile(dir / "cities.json");
    if (cities.is_object()) {
        version_ = textOf(cities, "version");
        if (auto it = cities.find("cities"); it != cities.end() && it->is_array()) cities_ = *it;
    }
    Json schedules = readJsonFile(dir / "schedules.json");
    if (!schedules.is_object()) return;
    schedules_ = schedules;
    int index = 0;
    for (const auto& p : schedules.value("pairs", Json::array())) {
        Pair pair;
        pair.from = textOf(p, "from");
        pair.to = textOf(p, "to");
        // A missing or unreadable fare becomes 0 and the pair is still kept.
        pair.fullFare = parseMoney(textOf(p, "fullFare")).value_or(0);
        pair.minutes = p.value("minutes", 120);
        pair.daily = p.value("daily", 0);
        pair.weekendExtra = p.value("weekendExtra", 0);
        // Counted before the check below, so a skipped pair does not shift the flight numbers of
        // those after it. Reordering the pairs in the file does.
        pair.index = index++;
        for (const auto& a : p.value("airlines", Json::array()))
            if (a.is_string()) pair.airlines.push_back(a.get<std::string>());
        // make() takes k modulo the number of airlines, so an empty list must not get through.
        if (pair.airlines.empty() || pair.daily < 1) continue;
        pairs_.push_back(pair);
    }
}

// A known code without a name gives an empty text, not nullopt; callers that fall back to the code
// do so only for unknown cities.
std::optional<std::string> FlightSchedule::cityName(const std::string& code) const {
    for (const auto& c : cities_) {
        const Json& own = memberOf(c, "code");
        if (own.is_string() && own.get_ref<const std::string&>() == code) return textOf(c, "name");
    }
    return std::nullopt;
}

std::optional<std::int64_t> FlightSchedule::dayNumber(const std::string& date) {
    int y = 0;
    unsigned m = 0, d = 0;
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    // With digits in all eight places, the std::stoi calls below cannot throw.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9') return std::nullopt;
    y = std::stoi(date.substr(0, 4));
    m = static_cast<unsigned>(std::stoi(date.substr(5, 2)));
    d = static_cast<unsigned>(std::stoi(date.substr(8, 2)));
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    std::int64_t day = daysFromCivil(y, m, d);
    if (dayText(day) != date) return std::nullopt;  // 2026-02-30 and the like
    return day;
}

std::string FlightSchedule::dayOf(double seconds) {
    auto local = static_cast<std::int64_t>(seconds + kBeijingOffset);
    // Rounds down, since plain division would put moments before 1970 on the wrong day: -1 gives
    // day -1, 1969-12-31.
    std::int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    return dayText(day);
}

// One entry serves both directions, and the first match in file order wins. `reversed` is set only
// when a pair is found.
const FlightSchedule::Pair* FlightSchedule::pair(const std::string& from, const std::string& to, bool& reversed) const {
    for (const auto& p : pairs_) {
        if (p.from == from && p.to == to) {
            reversed = false;
            return &p;
        }
        if (p.from == to && p.to == from) {
            reversed = true;
            return &p;
        }
    }
    return nullptr;
}

// Expects 0 <= k < the day's count. Rotations with different periods in k vary airport, airline,
// plane, stops and cabins, so changing one formula changes flights under existing product ids.
ScheduledFlight FlightSchedule::make(const Pair& p, bool reversed, std::int64_t day, int k) const {
    // Day 0 was a Thursday, hence the 4. The second modulo keeps days before 1970 in 0 to 6.
    const int weekday = static_cast<int>(((day + 4) % 7 + 7) % 7);  // 0 Sunday
    // flightsOn() repeats this sum and both must agree, as the count also spaces the departures.
    const int count = p.daily + ((weekday == 5 || weekday == 0) ? p.weekendExtra : 0);
    ScheduledFlight f;
    f.date = dayText(day);
    f.from = reversed ? p.to : p.from;
    f.to = reversed ? p.from : p.to;
    f.fromName = cityName(f.from).value_or(f.from);
    f.toName = cityName(f.to).value_or(f.to);
    const Json& ports = memberOf(schedules_, "ports");
    auto portOf = [&](const std::string& city, int n, std::string& name, std::string& terminal) {
        auto it = ports.is_object() ? ports.find(city) : ports.end();
        if (it == ports.end() || !it->is_array() || it->empty()) {
            name = cityName(city).value_or(city) + "机场";
            return;
        }
        const Json& port = (*it)[static_cast<size_t>(n) % it->size()];
        name = textOf(port, "name");
        terminal = textOf(port, "terminal");
    };
    portOf(f.from, k, f.fromPort, f.fromTerminal);
    // Moves on every second flight, so with two airports at each end four successive flights cover
    // all four combinations.
    portOf(f.to, k / 2, f.toPort, f.toTerminal);
    f.airlineCode = p.airlines[static_cast<size_t>(k) % p.airlines.size()];
    f.airlineName = textOf(memberOf(schedules_, "airlines"), f.airlineCode.c_str());
    // Each pair has a block of 60 numbers, even offsets outward and odd ones back. Pair index 2
    // with k = 3 gives 1001 + 120 + 6 = 1127, and 1128 in reverse. More than 30 flights a day
    // would run into the next pair's block.
    f.flightNo = f.airlineCode + std::to_string(1001 + p.index * 60 + k * 2 + (reversed ? 1 : 0));
    const Json& planes = memberOf(schedules_, "planes");
    if (planes.is_array() && !planes.empty()) f.planeType = planes[static_cast<size_t>(k) % planes.size()];
    const int span = 22 * 60 + 30 - (6 * 60 + 40);
    // Spreads departures evenly from 06:40 to 22:30, rounded down to five minutes. With five
    // flights, k = 1 gives 400 + 950 / 4 = 637, then 635: 10:35. A lone flight leaves at 06:40,
    // which also avoids dividing by zero.
    int minuteOfDay = 6 * 60 + 40 + (count > 1 ? span * k / (count - 1) : 0);
    minuteOfDay -= minuteOfDay % 5;
    if (reversed) minuteOfDay = std::min(minuteOfDay + 15, 23 * 60 + 5);
    f.stopTimes = k % 7 == 3 ? 1 : 0;
    // A stop adds 65 minutes. For a pair of 120 minutes, k = 3 takes 185 and has a meal, while k =
    // 1 takes 125 and has none.
    f.minutes = p.minutes + (f.stopTimes ? 65 : 0) + (k % 3) * 5;
    f.meal = f.minutes > 150;
    f.startDatetime = timeText(day, minuteOfDay);
    f.endDatetime = timeText(day, minuteOfDay + f.minutes);
    // The day number counts local midnights, so the offset is taken off to reach UTC seconds.
    f.departure = static_cast<double>(day) * 86400 + minuteOfDay * 60.0 - kBeijingOffset;
    // flight() cuts this text at fixed positions, so it finds only flights whose city codes have
    // three bytes each.
    f.productId = "FL" + f.date.substr(0, 4) + f.date.substr(5, 2) + f.date.substr(8, 2) + "-" + f.from + f.to + "-" +
                  std::to_string(k);

    const Json& rules = memberOf(schedules_, "rules");
    auto applyRules = [&](FlightCabin& c, const char* kind) {
        const Json& r = memberOf(rules, kind);
        c.refundRule = textOf(r, "refundRule");
        c.alertedRule = textOf(r, "alertedRule");
        c.otherRule = textOf(r, "otherRule");
    };
    const Cents full = p.fullFare;
    // 0 to 90 cents in steps of ten, so that discounted fares are not all whole yuan.
    const auto variation = static_cast<Cents>(((k * 37 + day * 11) % 10 + 10) % 10) * 10;
    // Full-fare economy: open for children and infants.
    FlightCabin y;
    y.code = "Y";
    y.name = "经济舱";
    y.type = 3;
    y.discount = "10";
    y.price = full;
    y.childPrice = full / 2;
    y.babyPrice = full / 10;
    y.airportTax = 5000;
    y.fuelTax = f.minutes > 120 ? 2000 : 0;
    // Dividing first counts whole hundreds only: 1250 yuan is 125000 cents, 12 * 2 = 24 points.
    y.points = full / 10000 * 2;  // two cash coupons per hundred yuan
    y.stock = 10 + k % 5;
    y.supportChild = y.supportBaby = y.supportJourney = true;
    applyRules(y, "economy");
    // A discounted economy fare that changes by the day.
    static constexpr int kDiscounts[] = {75, 60, 80, 55, 90, 45, 70, 65};
    // A step of 3 through eight entries gives eight successive flights eight different discounts,
    // and each day shifts them by one.
    const int d10 = kDiscounts[static_cast<size_t>(((k * 3 + day) % 8 + 8) % 8)];
    FlightCabin b;
    b.code = "B";
    b.name = "特价经济舱";
    b.type = 3;
    b.discount = discountText(d10);
    // Rounded down to whole yuan before the variation is added: 125000 at 75 is 93750, then 93700,
    // and with a variation of 70 it is 93770.
    b.price = full * d10 / 100 / 100 * 100 + variation;
    // Half of the full fare, not of the discounted one, so at a discount of 45 a child pays more
    // than an adult.
    b.childPrice = full / 2;
    b.babyPrice = full / 10;
    b.airportTax = y.airportTax;
    b.fuelTax = y.fuelTax;
    b.points = b.price / 10000 * 5;
    static constexpr Cents kReturns[] = {2000, 1250, 0, 50, 3000};
    b.returnAmount = kReturns[static_cast<size_t>(k) % 5];
    const int seats = static_cast<int>(((k * 7 + day) % 13 + 13) % 13);
    // Zero seats leaves stock empty, which means not for sale. For a given k this happens one day
    // in thirteen.
    if (seats > 0) b.stock = seats;
    b.supportJourney = true;
    // Odd k only: 1, 5, 9 get source 1 and 3, 7, 11 get source 3.
    b.sourceFrom = k % 4 == 1 ? 1 : (k % 4 == 3 ? 3 : 0);
    // The partner issues adult tickets only: a child flies on an adult's.
    b.supportChild = b.sourceFrom == 0;
    applyRules(b, b.sourceFrom == 1 || b.sourceFrom == 3 ? "partner" : "discount");
    f.cabins.reserve(4);
    // Copied, not moved, because the cabins below still read its taxes.
    f.cabins.push_back(y);
    f.cabins.push_back(std::move(b));
    // First class needs an even k and business k % 4 == 1, so a flight never has both.
    if (k % 2 == 0) {
        FlightCabin fc;
        fc.code = "F";
        fc.name = "头等舱";
        fc.type = 1;
        fc.discount = "26";
        fc.price = full * 26 / 10;
        fc.childPrice = fc.price / 2;
        fc.babyPrice = fc.price / 10;
        fc.airportTax = y.airportTax;
        fc.fuelTax = y.fuelTax;
        fc.points = fc.price / 10000 * 3;
        fc.stock = 2 + k % 6;
        fc.supportChild = fc.supportBaby = fc.supportJourney = true;
        applyRules(fc, "first");
        f.cabins.push_back(std::move(fc));
    }
    if (k % 4 == 1) {
        FlightCabin c;
        c.code = "C";
        c.name = "公务舱";
        c.type = 2;
        c.discount = "19";
        // 1.9 times the full fare plus 50 cents: 125000 gives 237550.
        c.price = full * 19 / 10 + 50;
        c.childPrice = c.price / 2;
        c.babyPrice = c.price / 10;
        c.airportTax = y.airportTax;
        c.fuelTax = y.fuelTax;
        c.points = c.price / 10000 * 3;
        c.returnAmount = 5000;
        c.stock = 4;
        c.supportChild = c.supportBaby = c.supportJourney = true;
        applyRules(c, "first");
        f.cabins.push_back(std::move(c));
    }
    return f;
}

std::vector<ScheduledFlight> FlightSchedule::flightsOn(const std::string& from, const std::string& to,
                                                       const std::string& date) const {
    std::vector<ScheduledFlight> list;
    auto day = dayNumber(date);
    bool reversed = false;
    // A text that is no date skips the lookup and ends in the same empty list as an unknown pair.
    const Pair* p = day ? pair(from, to, reversed) : nullptr;
    if (!p) return list;
    const int weekday = static_cast<int>(((*day + 4) % 7 + 7) % 7);
    const int count = p->daily + ((weekday == 5 || weekday == 0) ? p->weekendExtra : 0);
    for (int k = 0; k < count; ++k) list.push_back(make(*p, reversed, *day, k));
    return list;
}

std::shared_ptr<const std::vector<ScheduledFlight>> FlightSchedule::keptFlightsOn(const std::string& from,
                                                                                  const std::string& to,
                                                                                  const std::string& date) const {
    // Bounded: days and pairs a client names are many; a full store starts again.
    constexpr std::size_t kKeptDays = 256;
    // The separators keep different city texts from running together into one key.
    const std::string key = from + '\n' + to + '\n' + date;
    {
        std::lock_guard lock(keptMu_);
        if (auto it = kept_.find(key); it != kept_.end()) return it->second;
    }
    // Made without the lock, so other searches are not held up. Two threads may make the same day;
    // the first stays in the store and the other caller gets its own equal copy.
    auto made = std::make_shared<const std::vector<ScheduledFlight>>(flightsOn(from, to, date));
    std::lock_guard lock(keptMu_);
    // Lists already handed out live on through their shared_ptr.
    if (kept_.size() >= kKeptDays) kept_.clear();
    kept_.emplace(key, made);
    return made;
}

// Rebuilds the whole day to return one flight, whose stock is the schedule's figure with no
// bookings taken off.
std::optional<ScheduledFlight> FlightSchedule::flight(const std::string& productId) const {
    // "FL" yyyyMMdd "-" from to "-" k
    if (productId.size() < 18 || productId.compare(0, 2, "FL") != 0 || productId[10] != '-' || productId[17] != '-')
        return std::nullopt;
    std::string date = productId.substr(2, 4) + "-" + productId.substr(6, 2) + "-" + productId.substr(8, 2);
    std::string from = productId.substr(11, 3), to = productId.substr(14, 3);
    std::string index = productId.substr(18);
    // At most three digits, so std::stoul cannot fail or overflow.
    if (index.empty() || index.size() > 3 || index.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    auto flights = flightsOn(from, to, date);
    size_t k = std::stoul(index);
    // Comparing the full id rejects other spellings of the same index, such as "007" for "7".
    if (k >= flights.size() || flights[k].productId != productId) return std::nullopt;
    return flights[k];
}

// [1, "2"] gives {1, 2}, and [1, 0] gives the empty set, as a zero anywhere lifts the limit.
// Longer texts such as "12" are ignored.
std::set<int> askedCabinTypes(const Json& cabinType) {
    std::set<int> types;
    if (!cabinType.is_array() || cabinType.empty()) return types;  // not narrowed
    for (const auto& t : cabinType) {
        int v = -1;
        if (t.is_number_integer())
            v = t.get<int>();
        else if (t.is_string() && t.get<std::string>().size() == 1 && std::isdigit(t.get<std::string>()[0]))
            v = t.get<std::string>()[0] - '0';
        if (v == 0) return {};  // any class
        if (v > 0) types.insert(v);
    }
    // Without this entry the set would be empty and mean any class.
    if (types.empty()) types.insert(-1);  // asked for nothing known: nothing matches
    return types;
}

bool cabinMatches(const FlightCabin& cabin, const std::set<int>& types) {
    return types.empty() || types.count(cabin.type) > 0;
}

}  // namespace sandbox
