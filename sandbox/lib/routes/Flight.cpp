/*
 * Answers flight searches, the detail of one flight and the fare of one cabin from a schedule that
 * is loaded on first use, with the city list beside them. A search keeps a day's flights that have
 * not left, quotes one cabin for each and cuts the requested page out of the result. The search
 * reads the seats held by orders through a cache shared between requests, while the detail counts
 * them cabin by cabin. No order is placed here, so a quoted stock may have shrunk by the time a
 * booking counts it again.
 */
#include "sandbox/lib/OnFirstUse.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/flight/FlightSchedule.h"
#include "sandbox/lib/payment/TravelOrderStore.h"
#include "sandbox/lib/routes/FlightOrders.h"
#include "sandbox/lib/routes/Routes.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace sandbox {

namespace {

// The flight service answers in its own shape: status 200 with "data".
Json flightServiceOk(Json data) { return Json{{"status", 200}, {"msg", "success"}, {"data", std::move(data)}}; }

// Six digits at most keep std::stol from overflowing or throwing. Empty text, a sign or a letter
// gives the fallback: "007" is 7, while "-1" and "1234567" are not read. "0" does pass, so callers
// check the lower bound themselves.
long flightNumberField(const std::string& text, long fallback) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stol(text);
}

// The parse reports bad text without throwing, and whatever is not an object becomes an empty one.
// Callers can therefore use find and value on the result without checking it first.
Json expandedRequestOf(const Context& ctx) {
    const std::string text = ctx.field("expandedRequest");
    if (text.empty()) return Json::object();
    Json parsed = Json::parse(text, nullptr, false);
    return parsed.is_object() ? parsed : Json::object();
}

// A member that is missing or not a string reads as "", so a city id sent as a bare number counts
// as not given.
std::string expandedText(const Json& expanded, const char* key) {
    auto it = expanded.find(key);
    return it != expanded.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A cabin's seats still for sale: its stock less those its orders hold (`taken`, by SKU).
int seatsLeftOf(const ScheduledFlight& f, const FlightCabin& c, const std::map<std::string, int>& taken) {
    // No stock figure means nothing to sell, not an unlimited supply.
    if (!c.stock) return 0;
    // The key must be spelled like the SKU id that getProductInfo hands out, or held seats would
    // go unnoticed.
    auto it = taken.find(f.productId + "-" + c.code);
    // With a stock of 9 and 4 held, 5 are left; with 10 held the result stays at 0 instead of
    // going negative.
    return std::max(0, *c.stock - (it == taken.end() ? 0 : it->second));
}

// The cheapest cabin of the classes asked for that still has seats.
const FlightCabin* quotedCabin(const ScheduledFlight& f, const std::set<int>& types,
                               const std::map<std::string, int>& taken) {
    // Stays null when no matching cabin has a seat, and the search then leaves the flight out.
    const FlightCabin* best = nullptr;
    // The comparison is strict, so of two cabins at the same price the one listed first is quoted.
    for (const auto& c : f.cabins)
        if (cabinMatches(c, types) && seatsLeftOf(f, c, taken) > 0 && (!best || c.price < best->price)) best = &c;
    return best;
}

// Built in place: a brace list makes each member an array first, and the members' growing vector
// copies those made so far; a search answers this for every flight of its page.
Json flightFields(const ScheduledFlight& f) {
    // emplace_back appends without looking for an existing key, so each key may be put just once,
    // here and by the caller that adds more. The 22 members below and the three the search adds
    // fit the reserved 32, so the vector does not grow.
    Json out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    members.reserve(32);  // and the few a route adds
    auto put = [&members](const char* key, std::string value) { members.emplace_back(key, Json(std::move(value))); };
    // The flight's own id is the product id without its leading "FL"; cabinJson cuts it the same
    // way, so flightId and fId agree.
    put("fId", f.productId.substr(2));
    put("startCityId", f.from);
    put("endCityId", f.to);
    put("startCityName", f.fromName);
    put("endCityName", f.toName);
    put("startPortName", f.fromPort);
    put("endPortName", f.toPort);
    put("startTerminal", f.fromTerminal);
    put("endTerminal", f.toTerminal);
    put("airlineCode", f.airlineCode);
    put("airlineName", f.airlineName);
    put("carrierCompany", f.airlineName);
    put("isShare", "0");
    put("flightNo", f.flightNo);
    put("flightDate", f.date);
    put("startDatetime", f.startDatetime);
    put("endDatetime", f.endDatetime);
    put("planeType", f.planeType);
    put("stopTimes", std::to_string(f.stopTimes));
    put("during", std::to_string(f.minutes));
    put("isMeal", f.meal ? "1" : "0");
    put("status", "1");
    return out;
}

// The stock given here is the schedule's figure, before held seats are taken off. The seats left
// stand in the "stock" of the SKU that getProductInfo wraps around this object.
Json cabinJson(const ScheduledFlight& f, const FlightCabin& c) {
    return Json{{"cabinId", f.productId.substr(2) + "-" + c.code},
                {"flightId", f.productId.substr(2)},
                {"cabinType", std::to_string(c.type)},
                {"type", std::to_string(c.type)},
                {"cabinCode", c.code},
                {"cabinName", c.name},
                {"stock", c.stock ? std::to_string(*c.stock) : std::string("0")},
                {"discount", c.discount},
                {"cabinTypePrice", moneyText(c.price)},
                {"singlePrice", moneyText(c.price)},
                {"childPrice", moneyText(c.childPrice)},
                {"babyPrice", moneyText(c.babyPrice)},
                {"airportTax", moneyText(c.airportTax)},
                {"fuelTax", moneyText(c.fuelTax)},
                {"isChild", c.supportChild ? "1" : "0"},
                {"sourceFrom", std::to_string(c.sourceFrom)},
                {"alertedRule", c.alertedRule},
                {"refundRule", c.refundRule},
                {"otherRule", c.otherRule},
                {"supportJourney", c.supportJourney ? "1" : "0"},
                {"supportChild", c.supportChild ? "1" : "0"},
                {"supportBaby", c.supportBaby ? "1" : "0"}};
}

// The seats a day's orders hold, as last read under the state's lock, for as long as no order of
// the store or the ledger was written since: a search then answers without waiting on that lock.
// Each count grows before its write, so a read never outlives the state it was made from, and a
// rollback only makes the next search read again.
class HeldSeats {
public:
    // Returns the held seats by SKU for the given days. It compares the current write counts with
    // those the cache was filled under, answers from the cache if they agree and it has the days,
    // and otherwise reads the order store and refills it.
    std::map<std::string, int> of(Server& server, const std::set<std::string>& days) {
        // Taken before the read, not after: an order written in between then leaves an old stamp
        // on the new entries, and the next call sees the difference. A stamp taken afterwards
        // would pass old counts off as current.
        const Stamp stamp = stampOf(server);
        {
            std::lock_guard lock(mu_);
            if (stamp == stamp_) {
                std::map<std::string, int> taken;
                bool all = true;
                // One missing day makes the whole call a miss, and the days asked for are read
                // together below.
                for (const auto& day : days) {
                    auto it = read_.find(day);
                    if (it == read_.end()) {
                        all = false;
                        break;
                    }
                    taken.insert(it->second.begin(), it->second.end());
                }
                if (all) return taken;
            }
        }
        // mu_ is not held during this read, so other searches can still be answered from the cache
        // while this one waits for the store. Two misses at once simply both read.
        std::map<std::string, std::map<std::string, int>> read;
        server.travelOrders().change([&](TravelOrderBook& book) {
            for (const auto& day : days) read[day] = flightSeatsTakenUnder(server, book, day);
        });
        // The result is copied out before the entries are moved into the cache further down; the
        // other way round it would be built from emptied maps.
        std::map<std::string, int> taken;
        for (const auto& [day, seats] : read) taken.insert(seats.begin(), seats.end());
        // Kept under the stamp taken before the read: a write since makes the next search read again.
        std::lock_guard lock(mu_);
        // Entries of different stamps must not mix, so a new stamp empties the cache first. The
        // size check keeps it from growing without end when many days are searched and no order is
        // written. A slow reader may put back an older stamp, which costs one more read but gives
        // no stale answer.
        if (stamp != stamp_ || read_.size() > 256) {
            read_.clear();
            stamp_ = stamp;
        }
        for (auto& [day, seats] : read) read_[day] = std::move(seats);
        return taken;
    }

private:
    using Stamp = std::pair<std::uint64_t, std::uint64_t>;
    // Either count changing makes the pair differ, so a write to the store or to the ledger is
    // enough to retire the cache.
    static Stamp stampOf(Server& server) { return {server.travelOrders().writes(), server.ledger().orderWrites()}; }

    std::mutex mu_;
    // Starts at the largest value, so that counts still at 0 do not match a cache that was not
    // filled yet.
    Stamp stamp_{~std::uint64_t(0), ~std::uint64_t(0)};
    std::map<std::string, std::map<std::string, int>> read_;  // by day ("FL<day>-<pair>-")
};

}  // namespace

// The handlers hold their own copy of the schedules handle, because they run after this function
// has returned.
void registerFlightRoutes(Server& server) {
    // The schedules are read when a flight route is first asked, not at start.
    OnFirstUse schedules([dir = server.dataDir()] { return &FlightSchedule::of(dir); });

    // The city list's version and the list itself, reached through the gateway proxy.
    server.route("POST", "/flight/v3/api/city_version", [schedules](const Context&) {
        // The first star yields the schedule's pointer, loading it if need be; the second step
        // reaches the schedule itself.
        return flightServiceOk(Json{{"version", (*schedules)->version()}});
    });
    server.route("POST", "/flight/v3/api/city/lists",
                 [schedules](const Context&) { return flightServiceOk((*schedules)->cities()); });

    // The flights of one day between two cities, a page at a time, by departure. Days before the
    // server's today and flights already gone are not offered.
    server.routeForBusiness(
        "POST", "/product/searchProduct.action", "02",
        [schedules, held = std::make_shared<HeldSeats>()](const Context& ctx) {
            const FlightSchedule& schedule = **schedules;
            Json expanded = expandedRequestOf(ctx);
            const std::string date = expandedText(expanded, "flightDate");
            const std::string from = expandedText(expanded, "startCityId");
            const std::string to = expandedText(expanded, "endCityId");
            long pageNo = flightNumberField(ctx.field("pageNo"), 1);
            long pageSize = flightNumberField(ctx.field("pageSize"), 20);
            // "0" is a valid number to flightNumberField and would make the offset below negative.
            if (pageNo < 1) pageNo = 1;
            // A size out of range falls back to 20 and is not cut to the limit: "500" gives 20
            // rows, not 100.
            if (pageSize < 1 || pageSize > 100) pageSize = 20;
            Json items = Json::array();
            size_t total = 0;
            // A date that cannot be read is refused, while a missing date or city is answered with
            // an empty page and a total of 0.
            if (!date.empty() && !FlightSchedule::dayNumber(date)) return Context::fail("300", "日期格式不正确");
            if (!date.empty() && !from.empty() && !to.empty()) {
                auto types = askedCabinTypes(expanded.value("cabinType", Json::array()));
                // Read once, so both passes over the flights agree on which have left. Otherwise a
                // flight could be offered though its day was not among those whose held seats were
                // read.
                const double now = ctx.server.now();
                // Holds pointers into the list that flights keeps, so that list must stay alive
                // until the page is built.
                std::vector<std::pair<const ScheduledFlight*, const FlightCabin*>> offered;
                auto flights = schedule.keptFlightsOn(from, to, date);
                // The seats the day's orders hold, read at once for every flight of the day: the list
                // quotes what the cabin page sells, never a cabin sold out.
                std::set<std::string> days;  // "FL<day>-<pair>-", one as a rule
                // Cutting after the last dash turns a product id into the prefix its day's flights
                // share, so the set collapses to a single entry for them.
                for (const auto& f : *flights)
                    if (f.departure > now) days.insert(f.productId.substr(0, f.productId.rfind('-') + 1));
                std::map<std::string, int> taken;
                // When no flight is still to leave, the orders are not consulted.
                if (!days.empty()) taken = held->of(ctx.server, days);
                for (const auto& f : *flights)
                    if (f.departure > now)
                        if (const FlightCabin* c = quotedCabin(f, types, taken)) offered.emplace_back(&f, c);
                // Counted after sold-out and departed flights are dropped and before paging, so
                // the client can work out the number of pages.
                total = offered.size();
                // Page 3 of 20 starts at offset 40; with 45 offers it holds rows 40 to 44. A page
                // past the end has no rows but still reports the total.
                const size_t first = static_cast<size_t>((pageNo - 1) * pageSize);
                for (size_t i = first; i < offered.size() && i < first + static_cast<size_t>(pageSize); ++i) {
                    const auto& [f, c] = offered[i];
                    Json fields = flightFields(*f);
                    auto& more = fields.get_ref<Json::object_t&>();
                    // These describe the quoted cabin, not the flight, which is why flightFields
                    // leaves them out.
                    more.emplace_back("cabinName", c->name);
                    more.emplace_back("discount", c->discount);
                    more.emplace_back("sourceFrom", std::to_string(c->sourceFrom));
                    // In place, as flightFields is.
                    Json item = Json::object();
                    auto& members = item.get_ref<Json::object_t&>();
                    members.reserve(7);
                    members.emplace_back("productId", f->productId);
                    members.emplace_back("productName", f->fromName + "-" + f->toName + " " + f->flightNo);
                    members.emplace_back("price", moneyText(c->price));
                    members.emplace_back("points", std::to_string(c->points));
                    // Uses the same held seats the cabin was chosen by, so the stock shown is at
                    // least 1.
                    members.emplace_back("stock", std::to_string(seatsLeftOf(*f, *c, taken)));
                    members.emplace_back("returnAmount", moneyText(c->returnAmount));
                    members.emplace_back("expandedResponse", std::move(fields));
                    items.push_back(std::move(item));
                }
            }
            // Page number and size are returned as applied, which may differ from what was sent.
            return Context::ok(Json{{"pagePO",
                                     {{"items", std::move(items)},
                                      {"totalCount", std::to_string(total)},
                                      {"pageNo", std::to_string(pageNo)},
                                      {"pageSize", std::to_string(pageSize)}}}});
        },
        RouteOptions::search());

    // One flight with its cabins of the classes asked for; the fares are the server's own.
    server.routeForBusiness("POST", "/product/getProductInfo.action", "02", [schedules](const Context& ctx) {
        const FlightSchedule& schedule = **schedules;
        auto f = schedule.flight(ctx.field("productId"));
        if (!f) return Context::fail("300", "航班不存在");
        Json expanded = expandedRequestOf(ctx);
        // Guards against a page opened from an outdated search: a city or date the client names
        // must be the flight's own. Those left out are not compared.
        for (const char* key : {"startCityId", "endCityId", "flightDate"}) {
            std::string asked = expandedText(expanded, key);
            // The key is wrapped in a string because comparing two char pointers would compare
            // addresses.
            std::string own = std::string(key) == "startCityId" ? f->from
                              : std::string(key) == "endCityId" ? f->to
                                                                : f->date;
            if (!asked.empty() && asked != own) return Context::fail("300", "航班信息已变更，请重新查询");
        }
        // A flight leaving at this very second is gone, as in the search.
        if (f->departure <= ctx.server.now()) return Context::fail("300", "航班已起飞，请选择其他航班");
        auto types = askedCabinTypes(expanded.value("cabinType", Json::array()));
        Json skus = Json::array();
        for (const auto& c : f->cabins) {
            if (!cabinMatches(c, types)) continue;
            // The id joins product id and cabin code with a dash; cabinOfSku in the booking routes
            // splits it at the last dash again.
            Json sku = {{"productSKUId", f->productId + "-" + c.code},
                        {"attributeValue1", c.name},
                        {"currencyCode", "CNY"},
                        {"marketPrice", moneyText(c.price)},
                        {"price", moneyText(c.price)},
                        {"points", std::to_string(c.points)},
                        {"returnAmount", moneyText(c.returnAmount)},
                        {"expandedResponse", cabinJson(*f, c)}};
            // A cabin without a stock figure is listed without this member, and a sold-out one
            // stays listed, unlike in the search.
            if (c.stock)
                sku["stock"] = std::to_string(ctx.server.travelOrders().change([&](TravelOrderBook& book) {
                    return flightSeatsLeft(ctx.server, book, f->productId + "-" + c.code, *c.stock);
                }));
            skus.push_back(sku);
        }
        Json fields = flightFields(*f);
        Json own = {{"startCityCode", f->from},
                    {"endCityCode", f->to},
                    {"startCityName", f->fromName},
                    {"endCityName", f->toName},
                    {"startAirportName", f->fromPort},
                    {"endAirportName", f->toPort},
                    {"startAirportTerminal", f->fromTerminal},
                    {"endAirportTerminal", f->toTerminal},
                    {"airlineCode", f->airlineCode},
                    {"airlineName", f->airlineName},
                    {"flightNo", f->flightNo},
                    {"startDatetime", f->startDatetime},
                    {"endDatetime", f->endDatetime},
                    {"planeType", f->planeType},
                    {"during", std::to_string(f->minutes)},
                    {"isMeal", f->meal ? "1" : "0"},
                    {"stopTimes", std::to_string(f->stopTimes)},
                    {"carrierCompanyName", f->airlineName}};
        // Here flightDate is the departure in whole seconds, while flightFields uses that name for
        // the calendar day.
        return Context::ok(Json{{"businessType", "02"},
                                {"productId", f->productId},
                                {"productCode", f->flightNo},
                                {"productName", f->fromName + "-" + f->toName + " " + f->flightNo},
                                {"flightDate", std::to_string(static_cast<long long>(f->departure))},
                                {"attributeName1", "舱位"},
                                {"expandedResponse", own},
                                {"productSKUArray", skus}});
    });

    // The current fare of one cabin (flight service, through the proxy).
    server.route("POST", "/flight/v3/api/Flight/cabin_price", [schedules](const Context& ctx) {
        // Looks up the fare alone; neither the departure time nor the seats left are considered.
        // Refusals use the flight service's shape, status 300 with a message.
        const FlightSchedule& schedule = **schedules;
        const std::string date = ctx.field("flight_date"), from = ctx.field("org_city"), to = ctx.field("dst_city");
        const std::string code = ctx.field("cabin_code"), no = ctx.field("flight_no");
        if (date.empty() || from.empty() || to.empty() || code.empty() || no.empty())
            return Json{{"status", 300}, {"msg", "参数不完整"}};
        for (const auto& f : schedule.flightsOn(from, to, date)) {
            if (f.flightNo != no) continue;
            for (const auto& c : f.cabins)
                if (c.code == code)
                    return flightServiceOk(Json{{"price", moneyText(c.price)},
                                                {"points", std::to_string(c.points)},
                                                {"support_journey", c.supportJourney ? "1" : "0"}});
        }
        // Reached when the flight number is unknown on that day as well as when its flights lack
        // the cabin.
        return Json{{"status", 300}, {"msg", "舱位不存在"}};
    });
}

}  // namespace sandbox
