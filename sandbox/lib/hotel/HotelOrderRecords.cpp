/*
 * Builds and reads the JSON records of hotel orders: it seeds a member's sample orders, works out
 * an order's present status, counts the rooms left for a rate and moves a paid order on. Records
 * live in the TravelOrderBook, while payment state lives in the ledger, so an order waiting at
 * status 32 has to be read together with its ledger entry. hotelRoomsLeft relies on
 * hotelOrderStatus for that, and moveHotelOrderOn ends by crediting the coupons through
 * creditHotelGift.
 */
#include "sandbox/lib/hotel/HotelOrderRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "sandbox/lib/Context.h"
#include "sandbox/lib/Money.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/flight/FlightSchedule.h"
#include "sandbox/lib/hotel/HotelRates.h"
#include "sandbox/lib/payment/Ledger.h"
#include "sandbox/lib/payment/TravelOrderStore.h"
#include "sandbox/lib/routes/Payment.h"

namespace sandbox {

namespace {

// Gives "" for a city that is not in the list.
std::string hotelCityNameOf(const Server& server, const std::string& cityId) {
    const Json& list = HotelData::of(server.dataDir()).cityList();
    for (const auto& province : list.value("provinceList", Json::array()))
        for (const auto& city : province.value("cityList", Json::array()))
            if (city.value("id", std::string()) == cityId) return city.value("name", std::string());
    return "";
}

// The hotel's switchboard: the city's area code and a number made from the hotel's id.
std::string hotelTelephoneOf(const HotelRecord& h) {
    // Any city not named here gets 021.
    std::string area = h.cityId == "103" ? "0755" : h.cityId == "104" ? "020" : h.cityId == "101" ? "010" : "021";
    // Takes the last six characters, or the whole id if shorter: id 300001 in city 103 gives
    // "0755-83000018".
    std::string digits = h.id.size() >= 6 ? h.id.substr(h.id.size() - 6) : h.id;
    return area + "-8" + digits + "8";
}

std::string hotelCoordinate(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// "yyyy-MM-dd HH:mm:ss" of a moment, in Beijing time.
std::string hotelMoment(double seconds) {
    // Shifts by eight hours before taking the second of the day: moment 0 gives 28800, printed as
    // 08:00:00.
    long s = static_cast<long>(seconds + 8 * 3600) % 86400;
    char clock[16];
    std::snprintf(clock, sizeof clock, " %02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return FlightSchedule::dayOf(seconds) + clock;
}

}  // namespace

// Holds just the fields that follow from the hotel itself; seedHotelOrders adds room, quantity and
// points afterwards.
Json hotelOrderItem(const Server& server, const HotelRecord& h) {
    std::string pic = server.baseUrl() + "/hotel/img/" + h.id;
    return Json{{"productId", h.id},
                {"productName", h.name},
                {"cityId", h.cityId},
                {"cityName", hotelCityNameOf(server, h.cityId)},
                {"address", h.address},
                {"telephone", hotelTelephoneOf(h)},
                {"lat", hotelCoordinate(h.latitude)},
                {"lon", hotelCoordinate(h.longitude)},
                {"hotelLogo", pic + "_240X240.jpg"},
                {"pictureSmallUrl", pic + "_120X120.png"}};
}

// Only a stored 32 is checked against the ledger: paid gives 64, closed gives 8, and otherwise it
// stays 32. The record is not rewritten here, so code that reads "status" directly may still see
// 32.
int hotelOrderStatus(Server& server, const Json& order) {
    int stored = std::stoi(order.value("status", std::string("0")));
    if (stored != 32) return stored;
    auto payable = server.ledger().find(cashier::kHotel, order.value("orderId", std::string()));
    if (!payable) return stored;
    if (payable->status == PayStatus::Paid) return 64;
    if (payable->status == PayStatus::Closed) return 8;
    return 32;
}

// Each rate has five rooms a night, and the busiest night of the stay decides. A closed quote or
// an unreadable start date gives 0.
int hotelRoomsLeft(Server& server, TravelOrderBook& book, const HotelRateQuote& quote) {
    constexpr int kRoomsARate = 5;
    if (!quote.open) return 0;
    auto first = FlightSchedule::dayNumber(quote.startDate);
    if (!first) return 0;
    // The rate is the part of the skuId before the first '-'.
    const std::string rate = quote.skuId.substr(0, quote.skuId.find('-'));
    std::vector<int> taken(static_cast<std::size_t>(quote.nights), 0);
    // Only stays that end after the first night can overlap it.
    for (const auto& order : book.staysOfRate(rate, quote.startDate)) {
        const Json& items = order.value("orderItemPOList", Json::array());
        if (!items.is_array() || items.empty() || !items[0].is_object()) continue;
        const std::string sku = items[0].value("productSKUId", std::string());
        // Orders whose item has no productSKUId are passed over here. The ones made by
        // seedHotelOrders carry none, so they take no rooms.
        if (sku.find('-') == std::string::npos || sku.substr(0, sku.find('-')) != rate) continue;
        int status = hotelOrderStatus(server, order);
        // Orders at 8 or -1 hold no rooms. Since the status comes from hotelOrderStatus, an unpaid
        // order closed in the ledger frees its rooms even while its record still says 32.
        if (status == 8 || status == -1) continue;
        auto from = FlightSchedule::dayNumber(order.value("startTimeSpan", std::string()).substr(0, 10));
        auto to = FlightSchedule::dayNumber(order.value("endTimeSpan", std::string()).substr(0, 10));
        if (!from || !to) continue;
        const int rooms = std::atoi(items[0].value("quantity", std::string("0")).c_str());
        // The departure day is not a night, so it is left out. For a quote of 3 nights from day
        // 100, a stay of 2 rooms from day 101 to 104 fills days 101 and 102; taken becomes {0, 2,
        // 2} and 3 rooms are left.
        for (std::int64_t day = std::max(*from, *first); day < std::min(*to, *first + quote.nights); ++day)
            taken[static_cast<std::size_t>(day - *first)] += rooms;
    }
    int most = taken.empty() ? 0 : *std::max_element(taken.begin(), taken.end());
    // Bookings may add up to more than five rooms, so the result is held at 0.
    return std::max(0, kRoomsARate - most);
}

// Returns whether the member has this order, not whether it moved. A repeated call finds 64,
// writes nothing and still returns true.
bool moveHotelOrderOn(Server& server, const std::string& memberId, const std::string& orderId) {
    const bool known = server.travelOrders().change([&](TravelOrderBook& book) {
        auto o = book.order(TravelKind::Hotel, memberId, orderId);
        if (!o) return false;
        if (o->value("status", std::string()) != "32") return true;
        (*o)["status"] = "64";
        book.put(TravelKind::Hotel, memberId, *o);
        return true;
    });
    // Runs after change has returned, because creditHotelGift calls change itself.
    if (known) creditHotelGift(server, memberId, orderId);
    return known;
}

// Reads the gift from the first item's points. If the order, its items or the points are missing,
// gift stays 0 and the ledger is not touched. The key is built from the order id, so it is the
// same each time this runs for one order.
void creditHotelGift(Server& server, const std::string& memberId, const std::string& orderId) {
    std::int64_t gift = 0;  // the coupons the stay gives ("赠送现金券")
    std::string code = orderId;
    server.travelOrders().change([&](TravelOrderBook& book) {
        auto o = book.order(TravelKind::Hotel, memberId, orderId);
        if (!o) return;
        // Falls back to the order id for the ledger note when the record has no code.
        code = o->value("orderCode", orderId);
        const Json items = o->value("orderItemPOList", Json::array());
        if (items.is_array() && !items.empty() && items[0].is_object())
            gift = std::atoll(items[0].value("points", std::string("0")).c_str());
    });
    if (gift > 0)
        server.ledger().creditCouponsOnce(memberId, gift, orderGiftKey("hotel", orderId),
                                          MoveNote{"酒店", "酒店订单赠送现金券 " + code, code});
}

// Gives pairs of user id and display name, for members of userType "2" only. A missing or
// unreadable employees.json, or no entry for this user, gives an empty list.
std::vector<std::pair<std::string, std::string>> hotelEmployeesOf(const Context& ctx) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!ctx.member || ctx.member->value("userType", std::string()) != "2") return out;
    std::ifstream in(ctx.server.dataDir() / "employees.json");
    Json all = Json::parse(in, nullptr, false);
    if (all.is_discarded() || !all.contains(ctx.userId) || !all[ctx.userId].is_array()) return out;
    for (const auto& e : all[ctx.userId]) {
        // real_name may be null, and asking for it as a string would then throw, so its type is
        // checked first. Without a name the phone number is shown.
        std::string name = e.value("real_name", Json()).is_string() ? e["real_name"].get<std::string>() : "";
        out.emplace_back(e.value("user_id", std::string()), name.empty() ? e.value("phone_mob", std::string()) : name);
    }
    return out;
}

void seedHotelOrders(Server& server, TravelOrderBook& book, const std::string& memberId, const std::string& nick,
                     int count) {
    // Marks the member before making anything, so later calls return here and add no second set.
    if (!book.markSeeded(TravelKind::Hotel, memberId)) return;
    static const char* const kHotels[] = {"300001", "300003", "300002", "300101", "300005", "300004", "300102",
                                          "300007", "300006", "300103", "300009", "300008", "300010"};
    static const char* const kRooms[] = {"高级大床房", "豪华双床房", "商务大床房", "行政套房"};
    static const char* const kGuests[] = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨帆", "赵磊", "黄敏"};
    // As long as kHotels, so each hotel always comes with the same status; rooms and guests cycle
    // at their own lengths.
    static const int kStatuses[] = {32, 1, 16, 8, 64, 2, 4, -1, 16, 0, 8, 64, 16};
    const HotelData& data = HotelData::of(server.dataDir());
    auto member = server.member(memberId);
    std::string mobile = member ? member->value("mobilePhone", std::string()) : std::string();
    double now = server.now();
    for (int i = 0; i < count; ++i) {
        const HotelRecord* h = data.hotel(kHotels[i % std::size(kHotels)]);
        // Skipped before a number is taken, so a hotel missing from the data leaves no gap in the
        // numbering.
        if (!h) continue;
        int status = kStatuses[i % std::size(kStatuses)];
        bool prepaid = status == 32 || status == 64 || i % 5 == 0;
        int nights = 1 + i % 3;
        int rooms = i % 4 == 3 ? 2 : 1;
        // For i = 7 this is 2 nights and 2 rooms, so four times the nightly price.
        std::int64_t total = h->priceCents * nights * rooms;
        // Each order is about five days older than the one before. With the stay set 7 days after
        // creation, orders 0 and 1 start after now and the later ones before it.
        double created = now - (i * 5 + 1) * 86400.0 - 3600.0 * (i % 7);
        double start = created + 7 * 86400.0;
        int n = static_cast<int>(book.takeNumber(TravelKind::Hotel));
        // Number 12 gives order id 660012 and a code of "JD", the year and 00012.
        std::string orderId = std::to_string(660000 + n);
        char code[32];
        std::snprintf(code, sizeof code, "JD%s%05d", FlightSchedule::dayOf(created).substr(0, 4).c_str(), n);
        std::string guest = kGuests[i % std::size(kGuests)];
        Json item = hotelOrderItem(server, *h);
        item["roomName"] = kRooms[i % std::size(kRooms)];
        item["ratePlanCategory"] = prepaid ? "501" : "500";
        item["guaranteeType"] = prepaid ? "预付订单，无需担保" : (i % 3 == 0 ? "信用卡担保" : "无需担保");
        // Whole division: 32850 cents give 16 points.
        item["points"] = std::to_string(total / 2000);
        item["quantity"] = std::to_string(rooms);
        // Status and amounts are stored as text, which the readers above expect: moveHotelOrderOn
        // compares with "32" and hotelOrderStatus parses a string.
        Json order{{"orderId", orderId},
                   {"orderCode", code},
                   {"status", std::to_string(status)},
                   {"productTypeCode", prepaid ? "3" : "1"},
                   {"orderTotalAmount", moneyText(total)},
                   {"orderPayAmount", moneyText(total)},
                   {"orderCash", moneyText(total)},
                   {"buyerId", memberId},
                   {"buyerNick", nick},
                   {"startTimeSpan", FlightSchedule::dayOf(start) + " 00:00:00"},
                   {"endTimeSpan", FlightSchedule::dayOf(start + nights * 86400.0) + " 00:00:00"},
                   {"latestArrivalTime", FlightSchedule::dayOf(start) + (i % 2 ? " 22:00:00" : " 18:00:00")},
                   {"contactName", guest},
                   {"contactMobile", mobile},
                   {"remark", i % 4 == 1 ? "请安排高楼层无烟房" : ""},
                   {"payType", prepaid ? "P" : "C"},
                   {"invoiceTitle", ""},
                   {"deliveryFee", "0.00"},
                   {"creationTime", hotelMoment(created)},
                   {"createTimestamp", created},
                   {"guestPOList", Json::array({{{"name", guest}, {"certificateCode", ""}, {"gender", "1"}}})},
                   {"orderItemPOList", Json::array({item})}};
        book.put(TravelKind::Hotel, memberId, order);
        // An order at 32 needs a ledger entry, or hotelOrderStatus could never see it paid or
        // closed. The find avoids adding a second entry for the same id.
        if (status == 32 && !server.ledger().find(cashier::kHotel, orderId)) {
            PayableOrder payable;
            payable.memberId = memberId;
            payable.cashierType = cashier::kHotel;
            payable.orderId = orderId;
            payable.orderCode = code;
            payable.amountCents = total;
            // Rounded down before scaling so that it matches the item's points: 32850 cents give
            // 16 there and 1600 here.
            payable.points = total / 2000 * 100;
            server.ledger().add(payable);
        }
    }
}

}  // namespace sandbox
