/*
 * Serves taxi rides over HTTP: quoting a fare, placing, watching, cancelling and listing rides,
 * and settling them through the shared ledger. The handlers share one TaxiSide, which opens the
 * ride store on first use and gives it callbacks into the ledger. A ride that needs payment
 * becomes a PayableOrder, and when the ledger reports it paid, the onPaid hook marks the ride paid
 * and credits its coupons. Order paths shared with other businesses are wrapped so that other
 * business types reach the earlier handler, which must therefore be registered before
 * registerTaxiRoutes runs.
 */
#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/PictureDrawing.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Payment.h"
#include "sandbox/lib/routes/Routes.h"
#include "sandbox/lib/taxi/TaxiRides.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace sandbox {

namespace {

constexpr const char* kTaxiBusiness = "22";
constexpr const char* kCodeSuspended = "29922001";
constexpr const char* kCodeUnfinished = "29922002";

// The cash coupons a ride earns once paid: one for every whole ten yuan of its trip's fare; a
// cancellation fee earns none.
std::int64_t rideCoupons(const TaxiRide& ride) { return ride.fareCents / 1000; }

// The rides of one server, opened on first use (the state folder is known by then). A ride is
// registered with the ledger once, when it comes to need payment; the ledger keeps it (and what
// was paid towards it) across restarts, and its type hook finishes a paid ride.
struct TaxiSide {
    Server& server;
    std::once_flag once;
    std::unique_ptr<TaxiRides> rides;

    explicit TaxiSide(Server& s) : server(s) {}
    TaxiRides& get() {
        // Requests may arrive together, so call_once lets one of them build the store while the
        // others wait. If the building throws, the flag stays unset and the next call tries again.
        std::call_once(once, [this] {
            Json fixture = Json::object();
            if (std::ifstream in(server.dataDir() / "taxi" / "taxi.json"); in) {
                // Parsing with exceptions off yields a discarded value for malformed JSON. That is
                // replaced by an empty object, as is a missing file, so a bad fixture does not
                // stop the store from being built.
                fixture = Json::parse(in, nullptr, false);
                if (fixture.is_discarded()) fixture = Json::object();
            }
            // The callbacks outlive this function, so they capture the ledger's address by value.
            // The second one draws order numbers from the ledger, which keeps the numbering of
            // rides with the ledger and not in this file.
            Ledger* ledger = &server.ledger();
            rides = std::make_unique<TaxiRides>(
                std::move(fixture), server.stateDatabase(),
                [ledger](const TaxiRide& ride) {
                    PayableOrder o;
                    o.memberId = ride.memberId;
                    o.cashierType = cashier::kTaxi;
                    // The id travels as decimal text. The onPaid hook parses it back into a
                    // number, and taxiOrderJson finds the entry by the same cashier type and text,
                    // so the three places must keep one format.
                    o.orderId = std::to_string(ride.orderId);
                    o.orderCode = ride.orderCode;
                    o.amountCents = ride.amountCents;
                    // The coupons are fixed here, and the onPaid hook credits this stored figure
                    // without working it out again. A fare of 3680 cents gives 3680 / 1000 = 3
                    // coupons, and 999 cents gives none.
                    o.points = rideCoupons(ride);
                    ledger->add(o);
                },
                [ledger] { return ledger->nextOrderNumber(); });
        });
        return *rides;
    }
};

Json taxiFail(const std::string& message, const std::string& status = "300") { return Context::fail(status, message); }

// Builds on the ordinary "300" failure and sets code and msg on top, so that a suspended member
// and one with an unfinished ride can be told apart by code and not by the wording.
Json taxiFailCode(const std::string& code, const std::string& message) {
    Json reply = Context::fail("300", message);
    reply["code"] = code;
    reply["msg"] = message;
    return reply;
}

// Accepts a text only when strtod consumes it to the end and the value is finite: "31.2" passes,
// while "", "31.2x", "nan" and "inf" give nullopt. No range is checked, so callers that need a
// place within a service area must ask cityAt.
std::optional<double> taxiCoordinate(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (!end || *end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The member a request names, when it names one, must be the member of its token.
bool taxiOwnMember(const Context& ctx) {
    std::string named = ctx.dataField("userId");
    return named.empty() || named == ctx.userId;
}

std::string taxiTime(double when) {
    // Takes seconds since the epoch. Adding eight hours and then formatting with gmtime_r gives
    // UTC+8 whatever the host's time zone is, so 0 becomes "1970-01-01 08:00". The cast drops
    // fractions of a second.
    std::time_t secs = static_cast<std::time_t>(when) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
    return text;
}

const char* taxiStatusText(int status) {
    switch (status) {
        case taxiride::kInProgress:
            return "进行中";
        case taxiride::kAwaitingPayment:
            return "未完成";
        case taxiride::kFinished:
            return "已完成";
        default:
            return "已关闭";
    }
}

Json taxiOrderJson(Server& server, const TaxiRide& r) {
    // What is still to pay: the amount less what was paid towards it.
    Cents due = r.status == taxiride::kAwaitingPayment ? r.amountCents : 0;
    // A ride without a ledger entry keeps its full amount as due. With an entry, the ledger
    // decides: an unpaid order shows what it still lacks, never below zero, and an order in
    // another state shows nothing due.
    if (auto payable = server.ledger().find(cashier::kTaxi, std::to_string(r.orderId)); payable && due > 0)
        due = payable->status == PayStatus::Unpaid ? std::max<Cents>(0, payable->dueCents()) : 0;
    // Numbers go out as strings here, and status and orderStatus carry the same value. The
    // partner's total falls back from the fare to the amount, and is an empty string when neither
    // is above zero.
    return Json{{"status", std::to_string(r.status)},
                {"orderShowStatus", taxiStatusText(r.status)},
                {"buyerId", r.memberId},
                // The partner's charge: the fare, or for a ride cancelled late its cancellation fee.
                {"didiOrderTotalAmount", r.fareCents > 0     ? moneyText(r.fareCents)
                                         : r.amountCents > 0 ? moneyText(r.amountCents)
                                                             : std::string()},
                {"orderTotalAmount", moneyText(r.amountCents)},
                {"orderPayAmount", moneyText(due)},
                // The cash coupons the ride earns, credited when it is paid.
                {"points", std::to_string(rideCoupons(r))},
                {"orderCode", r.orderCode},
                {"startAddressName", r.startName},
                {"didiOrderId", r.didiOrderId},
                {"didiOrderStatus", std::to_string(r.didiStatus)},
                {"endAddressName", r.endName},
                {"startLongitude", r.startLng},
                {"startLatitude", r.startLat},
                {"endLongitude", r.endLng},
                {"endLatitude", r.endLat},
                {"orderStatus", std::to_string(r.status)},
                {"ruleCode", r.ruleCode},
                {"carTypeCode", r.carTypeCode},
                {"passengerPhone", r.phone},
                {"orderId", std::to_string(r.orderId)},
                {"createdTime", taxiTime(r.createdAt)},
                {"ruleName", r.ruleName}};
}

Json taxiViewJson(const Context& ctx, TaxiRides& rides, const TaxiRide& r) {
    Json v{{"didiOrderStatus", std::to_string(r.didiStatus)},
           {"didiOrderId", r.didiOrderId},
           {"didiOrderType", "0"},
           {"cityCode", r.cityCode},
           {"carTypeCode", r.carTypeCode},
           {"passengerPhone", r.phone},
           {"startAddressName", r.startName},
           {"endAddressName", r.endName},
           {"startLatitude", r.startLat},
           {"startLongitude", r.startLng},
           {"endLatitude", r.endLat},
           {"endLongitude", r.endLng},
           {"startTime", taxiTime(r.createdAt)}};
    if (r.didiStatus == taxiride::kCalling) {
        // More drivers hear of the call as it goes on.
        double t = std::max(0.0, ctx.server.now() - r.callStartedAt);
        v["driverCount"] = std::to_string(3 + static_cast<int>(t / 4));
    }
    const Json& drivers = rides.fixture()["drivers"];
    // The >= tests here and below rely on the numeric order of the didiStatus constants, so a new
    // status must be given a value that fits the course of a ride.
    if (r.didiStatus >= taxiride::kDriverComing && !drivers.empty()) {
        // The modulo keeps the ride's driver number inside the list even if the fixture holds
        // fewer drivers than the number suggests. The photo URL carries the unreduced number, and
        // the photo route applies the same modulo, so both arrive at the same driver.
        const Json& d = drivers[static_cast<std::size_t>(r.driver) % drivers.size()];
        for (const char* key :
             {"driverName", "driverPhone", "driverLicence", "driverCarType", "driverLevel", "driverOrderCount"})
            v[key] = d.value(key, "");
        v["driverHeadPicUrl"] = ctx.server.baseUrl() + "/taxi/driver/" + std::to_string(r.driver) + ".jpg";
    }
    // The fare must be above zero as well, so a ride that ended without a trip fare shows no
    // distance and no fee lines.
    if (r.didiStatus >= taxiride::kTripOver && r.fareCents > 0) {
        v["didiOrderTotalAmount"] = moneyText(r.fareCents);
        // Cuts the printed number to four characters: 12345 metres prints as 12.3 followed by
        // zeros and is sent as "12.3".
        v["normalDistance"] = std::to_string(r.distanceMeters / 100 / 10.0).substr(0, 4);
        char km[32], min[32];
        std::snprintf(km, sizeof km, "里程费(%.1f公里)", static_cast<double>(r.distanceMeters) / 1000.0);
        // The minutes are derived from the distance at 500 metres a minute, rounded up, not from a
        // clock: 12345 metres gives (12345 + 499) / 500 = 25 minutes.
        std::snprintf(min, sizeof min, "时长费(%lld分钟)", static_cast<long long>((r.distanceMeters + 499) / 500));
        v["orderFee"] = Json::array({Json{{"feeName", "起步价"}, {"feeType", "1"}, {"fee", moneyText(r.startCents)}},
                                     Json{{"feeName", km}, {"feeType", "2"}, {"fee", moneyText(r.mileageCents)}},
                                     Json{{"feeName", min}, {"feeType", "3"}, {"fee", moneyText(r.minuteCents)}}});
    }
    return v;
}

// A gateway path the taxi shares with other businesses: business type "22" is the taxi's, the rest
// goes to whoever answered the path before.
void taxiRouteByBusiness(Server& server, const std::string& path, Handler taxi) {
    // The earlier route is looked up once, at registration. A handler added to the path before
    // this call is kept as the fallback, and its options are reused at the end so that access for
    // the other businesses does not change.
    auto previous = server.routeOf("POST", path);
    server.route(
        "POST", path,
        [taxi = std::move(taxi), previous](const Context& ctx) -> Reply {
            if (ctx.field("businessType") == kTaxiBusiness) {
                // The reused options may let callers without a login through, so the wrapper
                // checks for a member itself before it runs the taxi handler. An empty user id
                // with a token present is reported as a login taken over by another device,
                // without a token as not logged in.
                if (ctx.userId.empty())
                    return Context::fail("-1", ctx.token.empty() ? "请先登录" : "您的账号已在其他设备登录");
                return taxi(ctx);
            }
            if (previous) return previous->first(ctx);
            return taxiFail("业务类型错误");
        },
        previous ? previous->second : RouteOptions::memberOnly());
}

}  // namespace

// The taxi orders draw no code of a ride: its rows name it by the time the list shows it called.
std::string rideShownAs(Server& server, const std::string& code) {
    // Stays empty when the table cannot be queried or no row has the code. Callers have to expect
    // that: the onPaid hook falls back to the order code itself.
    std::string shown;
    sqlite3* db = server.stateDatabase().handle();
    sqlite3_stmt* q = nullptr;
    // No ride yet, no table: nothing to name.
    if (sqlite3_prepare_v2(db, "SELECT createdAt FROM taxi_rides WHERE orderCode = ?", -1, &q, nullptr) == SQLITE_OK) {
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not
        // depend on how long the string lives.
        sqlite3_bind_text(q, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        // The column holds milliseconds while taxiTime takes seconds, hence the division: 60000
        // becomes 60 and is shown as "1970-01-01 08:01".
        if (sqlite3_step(q) == SQLITE_ROW) shown = taxiTime(static_cast<double>(sqlite3_column_int64(q, 0)) / 1000.0);
    }
    // Finalizing is a harmless no-op on the null statement left by a failed prepare, so both paths
    // can share this line.
    sqlite3_finalize(q);
    return shown;
}

void registerTaxiRoutes(Server& server) {
    // The handlers and the onPaid hook hold this shared pointer, which keeps the ride store alive
    // after this function returns. The store itself is not opened yet; that waits for the first
    // get().
    auto side = std::make_shared<TaxiSide>(server);
    server.ledger().showCodes(cashier::kTaxi,
                              [&server](const std::string& code) { return Ledger::Shown(rideShownAs(server, code)); });
    // Also a ride paid after a restart: the ledger keeps the order, this finishes the ride. Its coupons
    // are credited once, keyed by the ride.
    server.ledger().onPaid(cashier::kTaxi, [side, &server](const PayableOrder& paid) {
        char* end = nullptr;
        long long id = std::strtoll(paid.orderId.c_str(), &end, 10);
        // An id that is not wholly numeric, or one that markPaid turns down, throws before the
        // coupon step, so no coupons are credited for a ride that was not marked paid.
        if (!end || *end || !side->get().markPaid(id)) throw paidOrderUnknown();
        if (paid.points > 0) {
            std::string shown = rideShownAs(server, paid.orderCode);
            if (shown.empty()) shown = paid.orderCode;
            server.ledger().creditCouponsOnce(paid.memberId, paid.points, orderGiftKey("taxi", paid.orderId),
                                              MoveNote{"打车", "打车订单赠送现金券 " + shown, shown});
        }
    });
    // Handlers that act for a member go through this instead of side->get(), so that seeded
    // history is in place before they look at the rides. Handlers that need just the fixture's
    // prices, places or drivers call side->get() directly.
    auto ridesOf = [side](const Context& ctx) -> TaxiRides& {
        TaxiRides& rides = side->get();
        // The fixture's members find their past rides the first time they ask.
        const Json& seeded = rides.fixture()["historyMembers"];
        // This runs on each request of a listed member, not just the first, so seedHistory has to
        // tolerate being called again with the same member.
        if (seeded.is_array())
            for (const auto& id : seeded)
                if (id.is_string() && id.get<std::string>() == ctx.userId) {
                    std::string phone = ctx.member ? ctx.member->value("mobilePhone", "") : "";
                    rides.seedHistory(ctx.userId, phone, ctx.server.now());
                }
        return rides;
    };

    server.route(
        "POST", "/traffic/didi/checkUserDidiPermission.action",
        [ridesOf](const Context& ctx) -> Reply {
            if (!taxiOwnMember(ctx)) return taxiFail("用户信息不一致");
            TaxiRides& rides = ridesOf(ctx);
            double now = ctx.server.now();
            int limit = static_cast<int>(rides.fixture()["ride"].value("suspendAfterCancels", 5));
            // Suspension is tested before the unfinished ride, so a member to whom both apply is
            // told of the suspension. With the default limit of 5, four recent cancellations still
            // pass and the fifth blocks.
            if (rides.recentCancels(ctx.userId, now) >= limit)
                return taxiFailCode(kCodeSuspended, "您有多次违规取消订单操作，打车业务已被暂停使用");
            if (rides.hasUnfinished(ctx.userId, now)) return taxiFailCode(kCodeUnfinished, "您还有未完成的打车订单");
            return Context::ok(Json::array({false}));
        },
        RouteOptions::memberOnly());

    server.route("POST", "/traffic/didi/getCityRuleList.action", [side](const Context& ctx) -> Reply {
        auto lat = taxiCoordinate(ctx.dataField("latitude"));
        auto lng = taxiCoordinate(ctx.dataField("longitude"));
        if (!lat || !lng) return taxiFail("定位信息有误");
        const Json* city = side->get().cityAt(*lat, *lng);
        if (!city) return taxiFail("当前城市暂未开通打车服务");
        Json rules = Json::array();
        // Copies named fields one by one, so anything else the fixture stores on a rule or car
        // type stays out of the reply. A new field for the client has to be added here too.
        for (const auto& rule : (*city)["rules"]) {
            Json r{{"ruleCode", rule["ruleCode"]}, {"ruleName", rule["ruleName"]}, {"carTypeArray", Json::array()}};
            for (const auto& type : rule["carTypeArray"])
                r["carTypeArray"].push_back(Json{{"carTypeCode", type["carTypeCode"]},
                                                 {"carTypeName", type["carTypeName"]},
                                                 {"isDefault", type["isDefault"]},
                                                 {"startPrice", type["startPrice"]},
                                                 {"normalUnitPrice", type["normalUnitPrice"]}});
            rules.push_back(std::move(r));
        }
        return Context::ok(
            Json{{"cityCode", (*city)["cityCode"]}, {"cityName", (*city)["cityName"]}, {"ruleArray", rules}});
    });

    server.route("POST", "/traffic/didi/suggestAddress.action", [side](const Context& ctx) -> Reply {
        std::string cityName = ctx.dataField("cityName"), text = ctx.dataField("address");
        if (cityName.empty() || text.empty()) return taxiFail("请输入地址");
        Json list = Json::array();
        // The last argument asks for at most ten places.
        for (auto& place : side->get().suggestions(cityName, text, 10)) list.push_back(std::move(place));
        return Context::ok(list);
    });

    server.route("POST", "/traffic/didi/calcuateCarFee.action", [side](const Context& ctx) -> Reply {
        TaxiRides& rides = side->get();
        const Json* type =
            rides.carType(ctx.dataField("cityCode"), ctx.dataField("ruleCode"), ctx.dataField("carTypeCode"));
        if (!type) return taxiFail("该城市暂不支持此车型");
        auto sLat = taxiCoordinate(ctx.dataField("startLatitude")),
             sLng = taxiCoordinate(ctx.dataField("startLongitude"));
        auto eLat = taxiCoordinate(ctx.dataField("endLatitude")), eLng = taxiCoordinate(ctx.dataField("endLongitude"));
        if (!sLat || !sLng || !eLat || !eLng) return taxiFail("请选择起点和终点");
        // The order handler uses the same function, so a quote and an order with the same car type
        // and coordinates come to the same fare. normalPrice below joins the distance and time
        // parts, leaving the start price separate.
        auto fare = TaxiRides::fareOf(*type, *sLat, *sLng, *eLat, *eLng);
        return Context::ok(Json::array({Json{{"carTypeName", (*type)["carTypeName"]},
                                             {"carTypeCode", (*type)["carTypeCode"]},
                                             {"carTypeFee", moneyText(fare.total())},
                                             {"startPrice", moneyText(fare.start)},
                                             {"normalPrice", moneyText(fare.mileage + fare.time)},
                                             {"normalUnitPrice", (*type)["normalUnitPrice"]}}}));
    });

    taxiRouteByBusiness(server, "/order/addOrder.action", [ridesOf](const Context& ctx) -> Reply {
        if (!taxiOwnMember(ctx)) return taxiFail("用户信息不一致");
        TaxiRides& rides = ridesOf(ctx);
        double now = ctx.server.now();
        int limit = static_cast<int>(rides.fixture()["ride"].value("suspendAfterCancels", 5));
        // Repeats the tests of the permission route, because a client can send an order without
        // having asked for permission first. The two places should be changed together.
        if (rides.recentCancels(ctx.userId, now) >= limit)
            return taxiFailCode(kCodeSuspended, "您有多次违规取消订单操作，打车业务已被暂停使用");
        if (rides.hasUnfinished(ctx.userId, now)) return taxiFailCode(kCodeUnfinished, "您还有未完成的打车订单");
        const Json* city = rides.cityByCode(ctx.dataField("cityCode"));
        const Json* type =
            rides.carType(ctx.dataField("cityCode"), ctx.dataField("ruleCode"), ctx.dataField("carTypeCode"));
        if (!city || !type) return taxiFail("该城市暂不支持此车型");
        auto sLat = taxiCoordinate(ctx.dataField("startLatitude")),
             sLng = taxiCoordinate(ctx.dataField("startLongitude"));
        auto eLat = taxiCoordinate(ctx.dataField("endLatitude")), eLng = taxiCoordinate(ctx.dataField("endLongitude"));
        if (!sLat || !sLng || ctx.dataField("startAddressName").empty()) return taxiFail("请选择起点");
        if (!eLat || !eLng || ctx.dataField("endAddressName").empty()) return taxiFail("请选择目的地");
        // Compares addresses, not codes: this relies on cityAt and cityByCode both returning
        // pointers to the same stored city entry. The test covers the start alone; the destination
        // may lie outside the city.
        if (!rides.cityAt(*sLat, *sLng) || rides.cityAt(*sLat, *sLng) != city) return taxiFail("起点不在服务城市内");
        TaxiRide ride;
        ride.memberId = ctx.userId;
        ride.phone = ctx.member ? ctx.member->value("mobilePhone", "") : "";
        ride.cityCode = ctx.dataField("cityCode");
        ride.ruleCode = ctx.dataField("ruleCode");
        // The rule's name is taken from the fixture by its code and not from the request. It stays
        // empty when no rule matches.
        for (const auto& rule : (*city)["rules"])
            if (rule.value("ruleCode", "") == ride.ruleCode) ride.ruleName = rule.value("ruleName", "");
        ride.carTypeCode = ctx.dataField("carTypeCode");
        ride.carTypeName = type->value("carTypeName", "");
        ride.startName = ctx.dataField("startAddressName");
        // The coordinates are kept as the text the client sent and are echoed unchanged in the
        // replies. The parsed numbers serve the checks and the fare.
        ride.startLat = ctx.dataField("startLatitude");
        ride.startLng = ctx.dataField("startLongitude");
        ride.endName = ctx.dataField("endAddressName");
        ride.endLat = ctx.dataField("endLatitude");
        ride.endLng = ctx.dataField("endLongitude");
        // The fare is the partner's, from its own prices and the route: never the client's.
        auto fare = TaxiRides::fareOf(*type, *sLat, *sLng, *eLat, *eLng);
        ride.distanceMeters = fare.meters;
        ride.startCents = fare.start;
        ride.mileageCents = fare.mileage;
        ride.minuteCents = fare.time;
        // A call sent again (a replay) calls no second car.
        if (!ctx.firstSubmission()) return taxiFail("订单已提交，请勿重复提交");
        // The reply is built from the ride that place returns, since the local draft was never
        // given an order id, order code or status here.
        TaxiRide placed = rides.place(ride, now);
        return Context::ok(Json{{"parentOrder", taxiOrderJson(ctx.server, placed)}});
    });

    server.route(
        "POST", "/traffic/didi/getDidiOrderInfo.action",
        [ridesOf](const Context& ctx) -> Reply {
            TaxiRides& rides = ridesOf(ctx);
            // The lookup takes the member's id along with the ride's, and a ride that is not found
            // gets a plain failure reply.
            auto ride = rides.byDidiId(ctx.userId, ctx.dataField("didiOrderId"), ctx.server.now());
            if (!ride) return taxiFail("订单不存在");
            return Context::ok(taxiViewJson(ctx, rides, *ride));
        },
        RouteOptions::memberOnly());

    taxiRouteByBusiness(server, "/order/cancelOrder.action", [ridesOf](const Context& ctx) -> Reply {
        if (!taxiOwnMember(ctx)) return taxiFail("用户信息不一致");
        // Only a ride still under way is cancelled here: once its trip ended the fare is due.
        bool force = ctx.dataField("isForceCancel") == "1";
        TaxiCancel done = ridesOf(ctx).cancel(ctx.userId, ctx.dataField("orderCode"), force, ctx.server.now());
        // Cancelling can take two requests. FeeAsked answers with cancelResult "0", the fee and a
        // question for the member; a request with isForceCancel "1" passes force to cancel.
        // Cancelled answers "1" with the fee charged. Other outcomes become a failure with the
        // message that cancel supplied.
        switch (done.outcome) {
            case TaxiCancel::Outcome::Cancelled:
                return Context::ok(
                    Json{{"cancelResult", "1"}, {"cancelFee", moneyText(done.feeCents)}, {"cancelFeeDescription", ""}});
            case TaxiCancel::Outcome::FeeAsked:
                return Context::ok(
                    Json{{"cancelResult", "0"},
                         {"cancelFee", moneyText(done.feeCents)},
                         {"cancelFeeDescription",
                          "司机已接单，现在取消需支付" + moneyText(done.feeCents) + "元取消费，确定取消吗?"}});
            default:
                return taxiFail(done.message);
        }
    });

    server.route(
        "POST", "/traffic/didi/callCarAgain.action",
        [ridesOf](const Context& ctx) -> Reply {
            if (!ridesOf(ctx).callAgain(ctx.userId, ctx.dataField("didiOrderId"), ctx.server.now()))
                return taxiFail("订单当前状态不能重新叫车");
            return Context::ok();
        },
        RouteOptions::memberOnly());

    taxiRouteByBusiness(server, "/order/getOrderInfo.action", [ridesOf](const Context& ctx) -> Reply {
        if (!taxiOwnMember(ctx)) return taxiFail("用户信息不一致");
        TaxiRides& rides = ridesOf(ctx);
        std::string code = ctx.dataField("orderCode"), id = ctx.dataField("orderId");
        // The order code wins when both are sent, and the test below then requires the id to
        // belong to the same ride: the code of ride 12 sent with id "13" is answered as not found.
        auto ride = code.empty() ? rides.byId(ctx.userId, id, ctx.server.now())
                                 : rides.byCode(ctx.userId, code, ctx.server.now());
        if (!ride || (!id.empty() && std::to_string(ride->orderId) != id)) return taxiFail("订单不存在");
        return Context::ok(taxiOrderJson(ctx.server, *ride));
    });

    taxiRouteByBusiness(server, "/order/queryOrderList.action", [ridesOf](const Context& ctx) -> Reply {
        if (!taxiOwnMember(ctx)) return taxiFail("用户信息不一致");
        // Empty text gives the fallback, and anything that is not a whole positive number gives
        // -1: "" becomes 1 or 20, while "0", "-3" and "2x" become -1 and are refused by the range
        // test below.
        auto whole = [](const std::string& text, long fallback) {
            if (text.empty()) return fallback;
            char* end = nullptr;
            long v = std::strtol(text.c_str(), &end, 10);
            return end && !*end && v > 0 ? v : -1L;
        };
        long pageNo = whole(ctx.dataField("pageNo"), 1), pageSize = whole(ctx.dataField("pageSize"), 20);
        if (pageNo < 1 || pageSize < 1 || pageSize > 50) return taxiFail("分页参数有误");
        // The outer ridesOf is the lambda above, which seeds the history; the inner one is the
        // store's method, which returns the member's list.
        auto rides = ridesOf(ctx).ridesOf(ctx.userId, ctx.server.now());
        Json items = Json::array();
        // Page 2 with size 20 starts at index 20 and ends before 40. A page past the end gives an
        // empty list, while totalCount still reports the full number.
        auto first = static_cast<std::size_t>((pageNo - 1) * pageSize);
        for (std::size_t i = first; i < rides.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
            items.push_back(taxiOrderJson(ctx.server, rides[i]));
        return Context::ok(
            Json{{"items", items}, {"totalCount", std::to_string(rides.size())}, {"pageNo", std::to_string(pageNo)}});
    });

    // The drivers' photos.
    server.routePrefix("GET", "/taxi/driver/", [side](const Context& ctx) -> Reply {
        std::string rest = ctx.path.substr(std::string("/taxi/driver/").size());
        // Reads the digits in front of the extension, so "3.jpg" gives 3, and text without leading
        // digits gives 0.
        int index = std::atoi(rest.c_str());
        const Json& drivers = side->get().fixture()["drivers"];
        PictureJob job;
        job.kind = "a";
        job.width = job.height = 120;
        // An empty driver list, or a driver without a name, falls back to a generic word for
        // driver, so a picture can still be drawn.
        std::string name = drivers.empty()
                               ? "司机"
                               : drivers[static_cast<std::size_t>(index) % drivers.size()].value("driverName", "司机");
        job.title = name.substr(0, 3);  // the surname: one character of three bytes
        job.color = 0x4A7FB5;
        job.seed = static_cast<std::uint32_t>(index);
        return Reply::text(keptPicture(job), "image/jpeg");
    });

    // Sandbox-only: a member's later calls are never answered ("noAnswer=1") or are again ("0").
    server.route(
        "POST", "/sandbox/taxi/noAnswer",
        [side](const Context& ctx) -> Reply {
            const std::string* member = ctx.request.queryField("member");
            const std::string* flag = ctx.request.queryField("noAnswer");
            if (!member || !flag) return taxiFail("参数错误");
            std::string id = *member;
            // The member parameter may be a phone number or a member id: when the phone lookup
            // finds nobody, the text is used as the id. A noAnswer value other than "1" switches
            // answering back on.
            if (auto byPhone = acct::memberIdByPhone(ctx.server, *member)) id = *byPhone;
            side->get().setNoAnswer(id, *flag == "1");
            return Context::ok();
        },
        RouteOptions::open());
}

}  // namespace sandbox
