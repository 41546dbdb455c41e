/*
 * Prices hotel stays and turns them into orders, through one route that quotes, one that lists
 * invoice deliveries and one that books. The quote and the booking both start from hotelRateQuote
 * and share the same helpers for guarantee, room count and first-night check, so both apply the
 * same rules. The booking tests the request first, then reads guests and address from the server
 * state, and last counts rooms and writes the order inside a store transaction nested in that
 * state callback. A prepaid order is also entered in the ledger, under the same order id.
 */
#include <cstdio>
#include <set>

#include "sandbox/lib/Money.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/flight/FlightSchedule.h"
#include "sandbox/lib/hotel/HotelData.h"
#include "sandbox/lib/hotel/HotelOrderRecords.h"
#include "sandbox/lib/hotel/HotelRates.h"
#include "sandbox/lib/payment/CardCheck.h"
#include "sandbox/lib/payment/Ledger.h"
#include "sandbox/lib/payment/TravelOrderStore.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Payment.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

using acct::refuse;

// The hotel partner's ways of sending an invoice after the stay.
struct InvoiceDelivery {
    const char* id;
    const char* name;
    // In hundredths, so 1000 is a fee of 10 yuan; it is added to the order total as it stands.
    Cents fee;
};
// Both the delivery list and the booking read this table, so the fee shown is the fee charged.
constexpr InvoiceDelivery kInvoiceDeliveries[] = {
    {"1", "顺丰快递", 1000},
    {"2", "EMS", 1500},
    {"3", "挂号信", 500},
};

// The result points into the constant table and stays valid for the whole run; an unknown or empty
// id gives nullptr, which the booking refuses when an invoice is wanted.
const InvoiceDelivery* invoiceDelivery(const std::string& id) {
    for (const auto& d : kInvoiceDeliveries)
        if (id == d.id) return &d;
    return nullptr;
}

// Arrivals after 22:00 on the day (and the small hours after it) of a pay-at-hotel rate are held
// by a card.
bool lateArrival(const std::string& latestArrivalTime, const std::string& startDate) {
    // A text too short to hold "YYYY-MM-DD HH:mm" counts as not late; the test also keeps the
    // fixed positions read below inside the string.
    if (latestArrivalTime.size() < 16) return false;
    // A date other than the first night's counts as late whatever the hour, which is how 01:30 the
    // next morning is caught.
    if (latestArrivalTime.compare(0, 10, startDate) != 0) return true;
    // Comparing as text works because hours and minutes are zero-padded. The limit itself is not
    // late: "22:00" passes without a card, "22:01" does not, and seconds are not looked at.
    return latestArrivalTime.substr(11, 5) > "22:00";
}

// The guarantee a booking needs, in hundredths (0: none), and the words the member reads.
std::pair<Cents, std::string> hotelGuarantee(const HotelRateQuote& q, int rooms, const std::string& arrival) {
    // Prepaid is tested first, so a prepaid rate never asks for a card, even with a late arrival;
    // it returns words with a zero amount.
    if (q.prepaid)
        return {0, "预付房型：订单提交后请在30分钟内完成支付，逾时订单将自动取消；入住前一天18:00前可免费取消。"};
    // Only the first night is guaranteed, for each room: 30000 a night and 2 rooms give 60000,
    // however long the stay.
    Cents first = q.nightCents * rooms;
    if (q.cardGuarantee)
        return {first, "该房型需信用卡担保，担保金额为首晚房费￥" + moneyText(first) +
                           "。入住当日18:00后取消或未入住，将扣除担保金。"};
    // Reached only by pay-at-hotel rates without a card rule of their own, so here the arrival
    // time alone decides.
    if (lateArrival(arrival, q.startDate))
        return {first, "最晚到店时间晚于22:00需信用卡担保，担保金额为首晚房费￥" + moneyText(first) + "。"};
    // The empty text is a signal too: the booking puts its own "no guarantee" wording in its
    // place.
    return {0, ""};
}

// Parsing runs with exceptions off, so malformed text gives a discarded value instead of a throw;
// that, and JSON that is not an array, comes back as null for the callers' is_array test.
Json parsedList(const std::string& text) {
    Json parsed = Json::parse(text, nullptr, false);
    return parsed.is_array() ? parsed : Json();
}

// " HH:mm:ss" of a moment, in Beijing time.
std::string hotelClockOf(double seconds) {
    // Adding 28800 seconds before taking the remainder moves the day boundary to Beijing midnight:
    // 57600 (16:00 UTC) becomes 86400, remainder 0, shown as " 00:00:00". The leading space lets
    // the text be appended straight to a date.
    long s = static_cast<long>(seconds + 8 * 3600) % 86400;
    char clock[16];
    std::snprintf(clock, sizeof clock, " %02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return clock;
}

// Accepts a JSON integer or a string of digits, since either may arrive. Everything else gives 0,
// which both callers refuse as below one room.
int hotelRoomCount(const Json& value) {
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_string()) {
        const std::string& t = value.get_ref<const std::string&>();
        // At most three digits reach stoi, so it cannot throw for range: "2" gives 2, while
        // "1000", "+2" and "" give 0.
        if (!t.empty() && t.size() < 4 && t.find_first_not_of("0123456789") == std::string::npos) return std::stoi(t);
    }
    return 0;
}

// A stay whose first night is before the server's today (Beijing time) can no longer be sold.
bool stayBegun(const Server& server, const HotelRateQuote& q) {
    auto first = FlightSchedule::dayNumber(q.startDate);
    auto today = FlightSchedule::dayNumber(FlightSchedule::dayOf(server.now()));
    // A date that cannot be read counts as begun, so the sale is refused rather than guessed at. A
    // first night equal to today can still be sold.
    return !first || !today || *first < *today;
}

}  // namespace

void registerHotelBookingRoutes(Server& server) {
    // Stock, total and guarantee of a rate for some rooms and an arrival time.
    server.routeForBusiness(
        "POST", "/product/getProductSKUStock.action", "03",
        [](const Context& ctx) -> Json {
            auto q = hotelRateQuote(ctx.server, ctx.field("productSKUId"));
            if (!q) return refuse("300", "房型不存在");
            if (stayBegun(ctx.server, *q)) return refuse("300", "入住日期不能早于今天");
            // The count holds only for the moment it is taken, so the booking counts again inside
            // its own transaction before it writes.
            q->stock = ctx.server.travelOrders().change(
                [&](TravelOrderBook& book) { return hotelRoomsLeft(ctx.server, book, *q); });
            // The field carries JSON as text; malformed text parses to a discarded value, which
            // the object test below turns into a refusal.
            Json expanded = Json::parse(ctx.field("expandedRequest"), nullptr, false);
            if (!expanded.is_object()) return refuse("300", "请选择到店时间");
            std::string arrival = expanded.value("latestArrivalTime", std::string());
            int rooms = hotelRoomCount(expanded.value("roomNumber", Json()));
            // 19 is the length of "YYYY-MM-DD HH:mm:ss", the layout lateArrival reads by fixed
            // positions.
            if (arrival.size() != 19) return refuse("300", "请选择到店时间");
            if (rooms < 1 || rooms > 8) return refuse("300", "房间数不正确");
            if (!q->open || rooms > q->stock) return refuse("300", "该房型房量不足");
            auto [guarantee, words] = hotelGuarantee(*q, rooms, arrival);
            // Price and points are for the whole stay times the rooms, while the guarantee already
            // includes the rooms and must not be multiplied again. The type code is chosen in
            // order: prepaid "3", then a guarantee above zero "2", otherwise "1".
            return Context::ok(Json{{"totalAmount", moneyText(q->stayCents * rooms)},
                                    {"points", std::to_string(q->stayPoints * rooms)},
                                    {"productTypeCode", q->prepaid ? "3" : (guarantee > 0 ? "2" : "1")},
                                    {"guaranteeAmount", moneyText(guarantee)},
                                    {"guaranteeDescription", words},
                                    {"guaranteeCurrencyCode", "RMB"},
                                    {"cancelStartTime", q->startDate + " 18:00:00"},
                                    {"cancelEndTime", q->endDate + " 12:00:00"},
                                    {"cancelAmount", moneyText(guarantee)},
                                    {"cancelCurrencyCode", "RMB"}});
        },
        RouteOptions::memberOnly());

    // The invoice delivery methods (hotel service, through the proxy).
    server.route("POST", "/hotel/v2/api/hotels/hotel_invoice", [](const Context&) {
        Json list = Json::array();
        for (const auto& d : kInvoiceDeliveries)
            list.push_back(
                {{"shippingMethodId", d.id}, {"shippingMethodName", d.name}, {"shippingMethodFee", moneyText(d.fee)}});
        return Json{{"status", "200"}, {"data", list}};
    });

    // A booking: the stay, the rooms and the price are the rate's own; the guests are the member's
    // travellers; a guarantee needs a card; the invoice's address is the member's and its fee the
    // partner's. The total the app sends must be the one these make.
    server.route(
        "POST", "/order/addHotelOrder.action",
        [](const Context& ctx) -> Json {
            // The field may be left out; when sent, it must name the signed-in member.
            if (!ctx.field("userId").empty() && ctx.field("userId") != ctx.userId)
                return refuse("300", "用户信息不一致");
            Json items = parsedList(ctx.field("orderItemList"));
            // The order of the tests matters: items[0] is touched only once the list is known to
            // hold exactly one entry, and the string test makes the later get<std::string> unable
            // to throw.
            if (!items.is_array() || items.size() != 1 || !items[0].is_object() ||
                !items[0].value("productSKUCode", Json()).is_string())
                return refuse("300", "请选择房型");
            auto q = hotelRateQuote(ctx.server, items[0]["productSKUCode"].get<std::string>());
            if (!q) return refuse("300", "房型不存在");
            int rooms = hotelRoomCount(items[0].value("quantity", Json()));
            if (rooms < 1 || rooms > 8) return refuse("300", "房间数不正确");
            // Only the rate's open flag is checked here; the rooms left are counted later, in the
            // transaction that writes the order.
            if (!q->open) return refuse("300", "该房型房量不足");
            // The product id already fixes the stay, so the dates sent serve only as a cross-check
            // and the order is written with the quote's.
            if (ctx.field("startTimeSpan") != q->startDate || ctx.field("endTimeSpan") != q->endDate)
                return refuse("300", "入住日期与房价不符，请重新选择房型");
            if (stayBegun(ctx.server, *q)) return refuse("300", "入住日期不能早于今天");
            const std::string arrival = ctx.field("latestArrivalTime");
            if (arrival.size() != 19) return refuse("300", "请选择到店时间");
            const std::string contactName = ctx.field("contactName"), phone = ctx.field("contactPhone");
            if (contactName.empty()) return refuse("300", "请填写联系人姓名");
            if (phone.size() != 11 || phone.find_first_not_of("0123456789") != std::string::npos)
                return refuse("300", "请输入正确的手机号码");
            const auto rule = hotelGuarantee(*q, rooms, arrival);
            const std::string words = rule.second;
            if (rule.first > 0 && ctx.field("creditCardNumber").empty()) return refuse("300", "该订单需要信用卡担保");
            // A card that comes with the booking must hold it, whether or not the rate asks for one.
            if (!ctx.field("creditCardNumber").empty())
                if (auto refusal = cardRefusal(ctx, CardForm{CardForm::Expiry::MonthYear, true}))
                    return refuse("300", *refusal);
            std::string enterprise = ctx.field("isEnterprise");
            auto member = ctx.server.member(ctx.userId);
            // An empty enterprise id means a private booking and skips the check; otherwise the
            // member must exist and carry that same id.
            if (!enterprise.empty() && (!member || member->value("enterpriseId", std::string()) != enterprise))
                return refuse("300", "您不是该企业的员工");
            Json guestIds = parsedList(ctx.field("guestPOList"));
            if (!guestIds.is_array() || guestIds.empty()) return refuse("300", "请添加入住人");
            // One named guest per room at most, though fewer will do: 3 rooms accept 1 to 3
            // guests.
            if (static_cast<int>(guestIds.size()) > rooms) return refuse("300", "入住人不能多于房间数");
            const std::string needInvoice = ctx.field("isNeedInvoice");
            bool invoice = needInvoice == "true" || needInvoice == "1";
            if (invoice && (!q->prepaid || q->supplier != "00001")) return refuse("300", "该房型不支持开具发票");
            // Stays null without an invoice, and the total, the address and the order's delivery
            // fee all depend on that.
            const InvoiceDelivery* delivery = invoice ? invoiceDelivery(ctx.field("deliveryId")) : nullptr;
            if (invoice && !delivery) return refuse("300", "请选择配送方式");
            if (invoice && (ctx.field("invoiceTitle").empty() || ctx.field("invoiceContent").empty()))
                return refuse("300", "请填写发票信息");
            // For example, a stay of 80000 for 2 rooms with a delivery fee of 1500 makes 161500.
            Cents total = q->stayCents * rooms + (delivery ? delivery->fee : 0);
            auto sent = centsOfText(ctx.field("orderTotalAmount"));
            // The comparison is between whole hundredths, so there is no rounding tolerance; an
            // amount that cannot be read is refused like a wrong one.
            if (!sent || *sent != total) return refuse("300", "订单金额已变化，请重新确认后提交");
            // Guests and address are looked up before the store transaction opens, so a refusal
            // for either comes before an order number is taken. The pointers found below lead into
            // root and must not outlive this callback.
            return ctx.server.withState([&](Json& root) -> Json {
                Json guests = Json::array();
                std::set<std::string> seen;
                for (const auto& g : guestIds) {
                    std::string id = g.is_object() ? g.value("guestId", std::string()) : std::string();
                    // insert reports false for an id already seen, so naming one traveller twice
                    // refuses the whole booking, as does an entry without an id.
                    if (id.empty() || !seen.insert(id).second) return refuse("300", "入住人有误");
                    // A member with no contacts yields a null value here, over which the loop runs
                    // zero times, so the guest is refused as unknown.
                    const Json* found = nullptr;
                    for (const auto& c : root["contacts"][ctx.userId])
                        if (c.value("contactId", std::string()) == id) found = &c;
                    if (!found) return refuse("300", "入住人不存在");
                    // The details are copied from the member's own contact and not from the
                    // request, so later edits to the contact leave this order as it was.
                    guests.push_back({{"name", found->value("realName", std::string())},
                                      {"certificateCode", found->value("certificateCode", std::string())},
                                      {"gender", found->value("sex", std::string())}});
                }
                // Remains null without an invoice, which later keeps the delivery address out of
                // the order altogether.
                Json addressPO;
                if (invoice) {
                    const std::string addressId = ctx.field("userAddressId");
                    const Json* address = nullptr;
                    for (const auto& a : root["addresses"][ctx.userId])
                        if (!addressId.empty() && a.value("addressId", std::string()) == addressId) address = &a;
                    // An empty address id matches nothing in the loop and so ends here as well.
                    if (!address) return refuse("300", "请选择发票收件人地址");
                    addressPO = {{"type", delivery->id},
                                 {"realName", address->value("consignee", std::string())},
                                 {"mobile", address->value("phoneMobile", std::string())},
                                 {"postCode", ""},
                                 {"address", address->value("address", std::string())},
                                 {"remark", ctx.field("invoiceContent")}};
                }
                // The rooms are counted and the order written in one transaction of the store, so two
                // bookings at once never both take the last room.
                return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Json {
                    // The same submission again (a replay) places nothing.
                    if (!ctx.firstSubmission()) return refuse("300", "订单已提交，请勿重复提交");
                    // Exactly enough is accepted: with 2 rooms left, a booking for 2 passes and
                    // one for 3 does not.
                    if (rooms > hotelRoomsLeft(ctx.server, book, *q))
                        throw Refusal{refuse("300", "该房型房量不足")};  // the submission claimed above goes back
                    // The ledger's one sequence, so no other business's order shares the number.
                    const std::int64_t number = ctx.server.ledger().nextOrderNumber();
                    std::string orderId = std::to_string(number);
                    // The clock is read once, so the date, the time of day and the raw timestamp
                    // in the order describe the same moment even around midnight.
                    double now = ctx.server.now();
                    Json item = hotelOrderItem(ctx.server, *q->hotel);
                    item["roomName"] = q->roomName;
                    item["ratePlanCategory"] = q->prepaid ? "501" : "500";
                    item["guaranteeType"] = words.empty() ? "无需担保" : words;
                    item["productSKUId"] = q->skuId;
                    item["points"] = std::to_string(q->stayPoints * rooms);
                    item["quantity"] = std::to_string(rooms);
                    // The four digits are the year of the first night, not of the booking: order
                    // 12345 for a stay from 2030-05-01 becomes "JD203012345".
                    const std::string code = "JD" + q->startDate.substr(0, 4) + orderId;
                    // A prepaid order starts at 32, awaiting payment, and a pay-at-hotel one at 1,
                    // pending. The order routes use 32 to decide when the ledger must be asked.
                    int status = q->prepaid ? 32 : 1;
                    Json order{{"orderId", orderId},
                               {"orderCode", code},
                               {"status", std::to_string(status)},
                               {"orderType", "0"},
                               {"productTypeCode", q->prepaid ? "3" : "1"},
                               {"orderTotalAmount", moneyText(total)},
                               {"orderPayAmount", moneyText(total)},
                               {"orderCash", moneyText(total)},
                               {"buyerId", ctx.userId},
                               {"buyerNick", member ? member->value("realName", std::string()) : std::string()},
                               {"startTimeSpan", q->startDate + " 00:00:00"},
                               {"endTimeSpan", q->endDate + " 00:00:00"},
                               {"latestArrivalTime", arrival},
                               {"contactName", contactName},
                               {"contactMobile", phone},
                               {"remark", ctx.field("remark")},
                               {"payType", q->prepaid ? "P" : "C"},
                               {"invoiceTitle", invoice ? ctx.field("invoiceTitle") : std::string()},
                               {"deliveryFee", moneyText(delivery ? delivery->fee : 0)},
                               {"creationTime", FlightSchedule::dayOf(now) + hotelClockOf(now)},
                               {"createTimestamp", now},
                               {"guestPOList", guests},
                               {"orderItemPOList", Json::array({item})}};
                    if (!addressPO.is_null()) order["deliveryAddressPOList"] = Json::array({addressPO});
                    book.put(TravelKind::Hotel, ctx.userId, order);
                    // Pay-at-hotel orders get no ledger entry, as nothing is collected through the
                    // cashier.
                    if (q->prepaid) {
                        PayableOrder payable;
                        payable.memberId = ctx.userId;
                        payable.cashierType = cashier::kHotel;
                        // Cashier type and order id together are the key by which the order routes
                        // find or cancel this entry, so the id must equal the one stored in the
                        // order.
                        payable.orderId = orderId;
                        payable.orderCode = code;
                        payable.amountCents = total;
                        // The ledger's points are in hundredths, unlike the order item's: 50
                        // points a stay for 2 rooms are 10000 here and "100" there.
                        payable.points = q->stayPoints * rooms * 100;
                        ctx.server.ledger().add(payable);
                    }
                    Json head{{"orderId", orderId},
                              {"orderCode", code},
                              {"status", std::to_string(status)},
                              {"productTypeCode", q->prepaid ? "3" : "1"},
                              {"orderTotalAmount", moneyText(total)},
                              {"orderCash", moneyText(total)},
                              {"buyerId", ctx.userId}};
                    // The answer is a list even though one booking makes one order.
                    return Context::ok(Json::array({head}));
                });
            });
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
