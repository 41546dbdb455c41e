/*
 * Prices cabins and places ticket orders. The stock route tells the order form what a cabin costs
 * and how many seats remain; the order route then works the amounts out again from the schedule,
 * so nothing the app says about prices counts. An order first passes checks on the request, then
 * has its travellers matched to the member's contacts inside the server state, and last is counted
 * against the seats, stored and entered in the ledger inside one change of the order book. Checks
 * that refuse come before the writes, so that order of steps matters.
 */
#include <cstdio>
#include <set>

#include "sandbox/lib/OnFirstUse.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/flight/FlightSchedule.h"
#include "sandbox/lib/payment/Ledger.h"
#include "sandbox/lib/payment/TravelOrderStore.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/FlightOrders.h"
#include "sandbox/lib/routes/Payment.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

using acct::refuse;

constexpr Cents kJourneyFee = 2000;  // posting the reimbursement voucher
// Whole points, like the cabin's; the ledger entry below takes them times 100, so 20 becomes 2000.
constexpr std::int64_t kJourneyPoints = 20;

// The name of a traveller's certificate type, as the order keeps it beside the number.
std::string certificateName(const Json& contact) {
    // The lookup gives null for a code it does not know, and a std::string must not be built from
    // null.
    const char* name = acct::certificateTypeName(contact.value("certificateCode", std::string()));
    return name ? name : "";
}

// The reply shape of the flight service, with "data" beside the status, for the postage route.
Json bookingOk(Json data) { return Json{{"status", 200}, {"msg", "success"}, {"data", std::move(data)}}; }

// The flight and cabin of a SKU id ("<productId>-<cabin code>").
std::optional<std::pair<ScheduledFlight, FlightCabin>> cabinOfSku(const FlightSchedule& schedule,
                                                                  const std::string& sku) {
    // Splits at the last dash, because the product id has dashes of its own. The flight and cabin
    // are returned as copies, so the caller may keep them for the whole request.
    auto dash = sku.rfind('-');
    if (dash == std::string::npos) return std::nullopt;
    auto f = schedule.flight(sku.substr(0, dash));
    if (!f) return std::nullopt;
    for (const auto& c : f->cabins)
        if (c.code == sku.substr(dash + 1)) return std::make_pair(*f, c);
    // The flight exists but has no cabin of that code; callers treat this like an unknown flight.
    return std::nullopt;
}

// Children pay half the fuel surcharge and no airport fee; infants pay neither.
Cents childFuelTax(const FlightCabin& c) { return c.fuelTax / 2; }
// Halves are rounded down, so 25 points give a child 12. A cabin that sells no child fare gives 0
// here, and a child in it earns adult points through the adult branch of the order route.
std::int64_t childPoints(const FlightCabin& c) { return c.supportChild ? c.points / 2 : 0; }

// The age type of a traveller on the day of the flight: 0 adult, 1 child, 2 infant.
int ageTypeOn(const Json& contact, const std::string& day) {
    // Works out full years between birthday and flight day. The contact's birthday comes first;
    // the certificate number is a fallback.
    std::string birthday = contact.value("birthday", std::string());
    std::string number = contact.value("certificateNumber", std::string());
    // An 18-character number of type "01" carries the birthday as eight digits from position 6:
    // 20200315 becomes 2020-03-15.
    if (birthday.empty() && contact.value("certificateCode", std::string()) == "01" && number.size() == 18)
        birthday = number.substr(6, 4) + "-" + number.substr(10, 2) + "-" + number.substr(12, 2);
    // Without a complete date the traveller counts as an adult and pays the full fare.
    if (birthday.size() != 10 || day.size() != 10) return 0;
    int by = std::stoi(birthday.substr(0, 4)), bm = std::stoi(birthday.substr(5, 2)),
        bd = std::stoi(birthday.substr(8, 2));
    int y = std::stoi(day.substr(0, 4)), m = std::stoi(day.substr(5, 2)), d = std::stoi(day.substr(8, 2));
    // One year is taken off while the birthday is still to come that year. Born 2014-06-15, a
    // traveller flying on 2026-06-14 is 11 and a child; a day later the result is 12 and an adult.
    int years = y - by - ((m < bm || (m == bm && d < bd)) ? 1 : 0);
    bool birthdayToday = m == bm && d == bd;
    // The second birthday itself still counts as infant. Born 2024-05-10, a flight on 2026-05-10
    // gives 2 years with the birthday today, so type 2; on 2026-05-11 it is type 1.
    if (years < 2 || (years == 2 && birthdayToday)) return 2;
    return years < 12 ? 1 : 0;
}

Json stringList(const std::string& text) {
    // Text that is no array gives a null value, which callers catch with is_array. The elements
    // are not checked here, so each caller tests their types before reading them.
    Json parsed = Json::parse(text, nullptr, false);
    return parsed.is_array() ? parsed : Json();
}

}  // namespace

// Sets up the stock, postage and ordering routes, and also has the routes for existing flight
// orders registered, so the caller needs just this one call.
void registerFlightBookingRoutes(Server& server) {
    // The schedules are read when a flight route is first asked, not at start.
    OnFirstUse schedules([dir = server.dataDir()] { return &FlightSchedule::of(dir); });
    registerFlightOrderRoutes(server);

    // The stock of a cabin SKU with its child and infant prices; 0 where the cabin does not sell them.
    // The order form asks for it as it opens, also for a visitor not signed in: a visitor is refused
    // like any other failed check, and only a session that ended is told to sign in again.
    server.routeForBusiness(
        "POST", "/product/getProductSKUStock.action", "02",
        [schedules](const Context& ctx) -> Json {
            const FlightSchedule& schedule = **schedules;
            if (ctx.userId.empty()) {
                // A token without a member behind it means the session ended, and -1 says so;
                // without a token the visitor gets the plain refusal 300.
                if (!ctx.field("token").empty()) return Context::fail("-1", "您的账号已在其他设备登录");
                return refuse("300", "请先登录");
            }
            auto found = cabinOfSku(schedule, ctx.field("productSKUId"));
            if (!found) return refuse("300", "舱位不存在");
            const FlightCabin& c = found->second;
            // 0 stands for "not sold". A child may still fly in a cabin without a child fare, but
            // the order route then charges the adult amount.
            Cents child = c.supportChild ? c.childPrice : 0, baby = c.supportBaby ? c.babyPrice : 0;
            // Seats held by orders are taken off the schedule's stock, and a missing stock counts
            // as 0.
            const int left = ctx.server.travelOrders().change([&](TravelOrderBook& book) {
                return flightSeatsLeft(ctx.server, book, ctx.field("productSKUId"), c.stock.value_or(0));
            });
            // The child and infant figures mirror how the order route adds up: a child pays fare
            // and half the fuel surcharge, an infant the fare alone. Change one place and the form
            // shows a total the order does not charge.
            return Context::ok(Json{{"stock", std::to_string(left)},
                                    {"childSinglePrice", moneyText(child)},
                                    {"childCabinTypePrice", moneyText(child)},
                                    {"childPoints", std::to_string(childPoints(c))},
                                    {"childAirportTax", "0.00"},
                                    {"childFuelTax", moneyText(c.supportChild ? childFuelTax(c) : 0)},
                                    {"babyFee", "0.00"},
                                    {"babyPrice", moneyText(baby)},
                                    {"babyPoints", "0"},
                                    {"singlePrice", moneyText(c.price)},
                                    {"returnAmount", moneyText(c.returnAmount)},
                                    {"cabinTypePrice", moneyText(c.price)},
                                    {"points", std::to_string(c.points)},
                                    {"airportTax", moneyText(c.airportTax)},
                                    {"fuelTax", moneyText(c.fuelTax)}});
        },
        RouteOptions::gateway());

    // The voucher's postage (flight service, through the proxy).
    server.route("POST", "/flight/v3/api/journey_price", [](const Context&) {
        // The same constants are added to the order, so the quoted postage is what gets charged.
        return bookingOk(Json{{"price", moneyText(kJourneyFee)}, {"points", std::to_string(kJourneyPoints)}});
    });

    // A ticket order: the travellers must be the member's own, the cabin on sale with seats, the
    // flight not gone; the amounts are the server's fares, whatever the app may think they are.
    server.route(
        "POST", "/order/addTicketOrder.action",
        [schedules](const Context& ctx) -> Json {
            const FlightSchedule& schedule = **schedules;
            const std::string phone = ctx.field("contactPhone");
            // The cheap checks on the request come first, before the server state is entered.
            if (phone.empty()) return refuse("300", "请填写联系人手机号码");
            Json items = stringList(ctx.field("orderItemPOList"));
            // Exactly one cabin per order. The null default makes a missing code fail the string
            // test just as a number does, so the reads of productSKUCode further down cannot
            // throw.
            if (!items.is_array() || items.size() != 1 || !items[0].is_object() ||
                !items[0].value("productSKUCode", Json()).is_string())
                return refuse("300", "请选择舱位");
            auto found = cabinOfSku(schedule, items[0]["productSKUCode"].get<std::string>());
            if (!found) return refuse("300", "舱位不存在");
            const ScheduledFlight& flight = found->first;
            const FlightCabin& cabin = found->second;
            if (flight.departure <= ctx.server.now()) return refuse("300", "航班已起飞，请选择其他航班");
            // Refuses a cabin that has no seats even before orders are counted, and guarantees
            // that the stock can be dereferenced in the seat check later.
            if (!cabin.stock || *cabin.stock <= 0) return refuse("300", "该航班仓位不可售");
            Json ids = stringList(ctx.field("guestIdList"));
            if (!ids.is_array() || ids.empty()) return refuse("300", "请添加乘机人");
            auto member = ctx.server.member(ctx.userId);
            std::string enterprise = ctx.field("isEnterprise");
            // An order not marked for an enterprise skips this; otherwise the id sent must equal
            // the one in the member's own record.
            if (!enterprise.empty() && (!member || member->value("enterpriseId", std::string()) != enterprise))
                return refuse("300", "您不是该企业的员工");
            // A card pays the partner's cabin as the order is placed: a card the processor refuses
            // places no order at all.
            const bool byCard = !ctx.field("creditCardNumber").empty();
            // Cabins of source 1 and 3 take cards, and the same two values set the order's
            // "source" to "1" below.
            if (byCard && cabin.sourceFrom != 1 && cabin.sourceFrom != 3)
                return refuse("300", "该舱位不支持信用卡支付");
            // Asked before the state is entered, while there is still nothing to undo.
            if (byCard)
                if (auto refusal = flightCardRefusal(ctx)) return refuse("300", *refusal);
            bool journey = ctx.field("isNeenJourney") == "1";
            if (journey && !cabin.supportJourney) return refuse("300", "该航班不支持报销凭证配送");
            // Contacts and addresses are read and the order is placed within this one call, so the
            // pointers into root below stay usable until the order is built. They must not be kept
            // beyond it.
            return ctx.server.withState([&](Json& root) -> Json {
                Json guests = Json::array();
                Cents total = 0;
                std::int64_t points = 0;
                int adults = 0, seats = 0;
                // seen catches one contact id sent twice, and documents catches two contacts that
                // carry the same document.
                std::set<std::string> seen;
                std::set<TravellerDocument> documents;
                for (const auto& id : ids) {
                    if (!id.is_string() || !seen.insert(id.get<std::string>()).second)
                        return refuse("300", "乘机人有误");
                    const Json* contact = nullptr;
                    // Searching just this member's contacts is what makes the travellers the
                    // member's own. A member without contacts gives an empty entry, the loop does
                    // not run, and the traveller is refused.
                    for (const auto& c : root["contacts"][ctx.userId])
                        if (c.value("contactId", std::string()) == id.get<std::string>()) contact = &c;
                    if (!contact) return refuse("300", "乘机人不存在");
                    if (contact->value("certificateNumber", std::string()).empty())
                        return refuse("300", "乘机人证件号码不能为空");
                    // Two entries of one person are one traveller.
                    if (!documents.insert(travellerDocument(*contact)).second) return refuse("300", "乘机人有误");
                    // Age is taken on the flight's day, not on the day of booking, so a birthday
                    // in between changes the fare.
                    int age = ageTypeOn(*contact, flight.date);
                    // Two adults, a child and an infant take 3 seats.
                    if (age != 2) ++seats;  // an infant flies on a lap
                    if (age == 2 && !cabin.supportBaby) return refuse("300", "该舱位不支持婴儿票");
                    // A child in a cabin without a child fare fails this test and falls to the
                    // last branch, where it pays as an adult and is counted in adults. An infant
                    // in a cabin without an infant fare was already refused above.
                    if (age == 1 && cabin.supportChild) {
                        // With a child fare of 50000 and a fuel surcharge of 6000 cents, this adds
                        // 53000. No airport fee is added.
                        total += cabin.childPrice + childFuelTax(cabin);
                        points += childPoints(cabin);
                    } else if (age == 2) {
                        // An infant adds the fare alone, with no taxes and no points.
                        total += cabin.babyPrice;
                    } else {
                        total += cabin.price + cabin.airportTax + cabin.fuelTax;
                        points += cabin.points;
                        // Counts those charged the adult fare, since the returned amount is
                        // multiplied by this number.
                        ++adults;
                    }
                    // The details are copied into the order, so a later edit of the contact leaves
                    // the order as it was placed.
                    guests.push_back(Json{{"guestId", id},
                                          {"name", contact->value("realName", std::string())},
                                          {"certificateCode", contact->value("certificateCode", std::string())},
                                          {"certificateName", certificateName(*contact)},
                                          {"certificateNumber", contact->value("certificateNumber", std::string())},
                                          {"tel", contact->value("phone", std::string())}});
                }
                // Stays null unless the voucher was asked for, and that is how the order below
                // knows whether to carry the member.
                Json journeyPO;
                if (journey) {
                    const std::string addressId = ctx.field("userAddressId");
                    const Json* address = nullptr;
                    // The test for an empty id keeps a request without an address from matching an
                    // entry that lacks its id.
                    for (const auto& a : root["addresses"][ctx.userId])
                        if (!addressId.empty() && a.value("addressId", std::string()) == addressId) address = &a;
                    if (!address) return refuse("300", "请填写行程单收件信息");
                    // Charged once per order, however many travellers it has.
                    total += kJourneyFee;
                    points += kJourneyPoints;
                    journeyPO = Json{{"contact", address->value("consignee", std::string())},
                                     {"tel", address->value("phoneMobile", std::string())},
                                     {"address", address->value("address", std::string())},
                                     {"payTotal", moneyText(kJourneyFee)},
                                     {"status", "0"}};
                }
                const std::string sku = items[0]["productSKUCode"].get<std::string>();
                // Counting the seats, claiming the submission and storing the order share one
                // change of the book, so the count still holds when the order is written. The seat
                // check comes before the claim, so an order refused for lack of seats does not use
                // up the submission.
                return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Json {
                    // Seats are taken as the order is placed and held until it is cancelled.
                    if (seats > flightSeatsLeft(ctx.server, book, sku, *cabin.stock))
                        return refuse("300", "当前舱位余票不足");
                    // The same submission again (a replay) places nothing.
                    if (!ctx.firstSubmission()) return refuse("300", "订单已提交，请勿重复提交");
                    // A traveller (by document, whichever entry names it) flies once: while an order
                    // of the flight holds the traveller, paid or not, no other is placed.
                    if (auto held = flightBookedFor(ctx.server, book, ctx.userId, flight.flightNo, flight.startDatetime,
                                                    documents))
                        throw Refusal{refuse("300", *held)};  // the submission claimed above goes back
                    // The ledger's one sequence, so no other business's order shares the number.
                    const std::int64_t number = ctx.server.ledger().nextOrderNumber();
                    std::string orderId = std::to_string(number);
                    char code[40];
                    // The number less 880000 is padded to five digits: 880123 ends the code in
                    // 00123. Larger numbers get more digits, and 40 characters hold even the
                    // longest.
                    std::snprintf(code, sizeof code, "JP%s%05lld",
                                  FlightSchedule::dayOf(ctx.server.now()).substr(0, 4).c_str(),
                                  static_cast<long long>(number - 880000));
                    // Amounts are stored as text, and the three order amounts all start at the
                    // full total. In the item, "seats" leaves infants out while "quantity" counts
                    // all travellers. The times are the five characters after the date in the
                    // flight's start and end texts, such as 08:30.
                    Json order{{"orderId", orderId},
                               {"orderCode", code},
                               {"user_id", ctx.userId},
                               {"status", "1"},
                               {"orderType", "0"},
                               {"source", cabin.sourceFrom == 1 || cabin.sourceFrom == 3 ? "1" : "0"},
                               {"isNeenJourney", journey ? "1" : "0"},
                               {"buyerMobile", phone},
                               {"orderTotalAmount", moneyText(total)},
                               {"orderPayAmount", moneyText(total)},
                               {"orderCash", moneyText(total)},
                               {"orderTbAmount", std::to_string(points)},
                               {"returnAmount", moneyText(cabin.returnAmount * adults)},
                               {"createTimestamp", std::to_string(static_cast<long long>(ctx.server.now()))},
                               {"orderItemPOList", Json::array({{{"flightNo", flight.flightNo},
                                                                 {"flightDate", flight.startDatetime},
                                                                 {"takeOffTime", flight.startDatetime.substr(11, 5)},
                                                                 {"arrivalTime", flight.endDatetime.substr(11, 5)},
                                                                 {"airlineCode", flight.airlineCode},
                                                                 {"airlineName", flight.airlineName},
                                                                 {"orgCityName", flight.fromName},
                                                                 {"dstCityName", flight.toName},
                                                                 {"orgAirportName", flight.fromPort},
                                                                 {"dstAirportName", flight.toPort},
                                                                 {"orgAirportTerminal", flight.fromTerminal},
                                                                 {"dstAirportTerminal", flight.toTerminal},
                                                                 {"cabinCode", cabin.code},
                                                                 {"cabinName", cabin.name},
                                                                 {"productSKUId", sku},
                                                                 {"seats", std::to_string(seats)},
                                                                 {"price", moneyText(cabin.price)},
                                                                 {"fuelTax", moneyText(cabin.fuelTax)},
                                                                 {"airportTax", moneyText(cabin.airportTax)},
                                                                 {"quantity", std::to_string(guests.size())}}})},
                               {"guestPOList", guests}};
                    if (!journeyPO.is_null()) order["ticketJourneyPO"] = journeyPO;
                    // From here on the order is in the book, where later bookings find its seats
                    // and travellers.
                    book.put(TravelKind::Flight, ctx.userId, order);
                    // The ledger entry shares id and code with the stored order, which ties a
                    // payment to the right order.
                    PayableOrder payable;
                    payable.memberId = ctx.userId;
                    payable.cashierType = cashier::kFlight;
                    payable.orderId = orderId;
                    payable.orderCode = code;
                    payable.amountCents = total;
                    // The ledger counts points in hundredths, so 120 points are entered as 12000.
                    payable.points = points * 100;
                    ctx.server.ledger().add(payable);
                    if (byCard) {
                        // The entry has to be added before it can be paid. A card settles the full
                        // total at once, while other orders wait for the cashier.
                        ctx.server.ledger().pay(cashier::kFlight, orderId, total);
                        // The payment moved the order on: the reply tells it as it now stands.
                        if (auto kept = book.order(TravelKind::Flight, ctx.userId, orderId)) order = std::move(*kept);
                    }
                    // The reply is a list even though one request places one order.
                    return Context::ok(Json::array({order}));
                });
            });
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
