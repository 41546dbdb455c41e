#include "sandbox/lib/routes/FlightOrders.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "sandbox/lib/Money.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/StateDatabase.h"
#include "sandbox/lib/flight/FlightSchedule.h"
#include "sandbox/lib/payment/CardCheck.h"
#include "sandbox/lib/payment/Ledger.h"
#include "sandbox/lib/payment/TravelOrderStore.h"
#include "sandbox/lib/routes/Payment.h"

namespace sandbox {

namespace {

constexpr const char* kFlightBusiness = "02";

// Status texts of a flight order.
std::string flightStatusText(int status) {
    switch (status) {
        case 1:
            return "待付款";
        case 2:
            return "已付款待出票";
        case 4:
            return "出票处理中";
        case 8:
            return "出票成功";
        case 16:
            return "出票失败";
        case 32:
            return "改签处理中";
        case 512:
            return "已取消";
        case 1024:
            return "升舱处理中";
        case 8192:
            return "退款成功";
        default:
            return "处理中";
    }
}

// The payment the cashier confirms under the order's id and `code`: the ticket under the order's
// own code, an upgrade or a change fee under the code the app derives for it.
std::optional<PayableOrder> flightPayable(Server& server, const std::string& orderId, const std::string& code) {
    auto payable = server.ledger().find(cashier::kFlight, orderId);
    if (!payable || payable->orderCode != code) return std::nullopt;
    return payable;
}

// The trade codes of an order's upgrade ("_R_") and change ("_A_") fees, by the record holding each.
const std::pair<const char*, const char*> kFeeRecords[] = {{"ticketRiseCabinPO", "_R_"}, {"ticketAlertedPO", "_A_"}};

std::string feeCode(const Json& order, const char* record, const char* mark) {
    return order.value("orderCode", std::string()) + mark + order[record].value("id", std::string());
}

// The code the member's flight orders show for a payment's code: a fee's is its order's.
std::string shownFlightCode(const std::string& code) {
    for (const auto& [record, mark] : kFeeRecords)
        if (auto at = code.find(mark); at != std::string::npos) return code.substr(0, at);
    return code;
}

// The fee record an order's status waits on: the upgrade's while upgrading, the change's while changing.
const std::pair<const char*, const char*>* feeOfStatus(int status) {
    if (status == 1024) return &kFeeRecords[0];
    if (status == 32) return &kFeeRecords[1];
    return nullptr;
}

// A fee is only ever asked of an issued ticket.
constexpr int kIssued = 8;

// Whether the fee the order's status waits on was closed unpaid (its time ran out).
bool feeClosed(Server& server, const Json& order, int status) {
    const auto* fee = feeOfStatus(status);
    if (!fee) return false;
    const auto& [record, mark] = *fee;
    if (!order.contains(record) || !order[record].is_object() || order[record].value("status", std::string()) != "1")
        return false;
    auto payable = flightPayable(server, order.value("orderId", std::string()), feeCode(order, record, mark));
    return payable && payable->status == PayStatus::Closed;
}

// The order's status as the payment server has it: an unpaid order moves on when paid or closed,
// and an order whose fee closed unpaid is the ticket it was before.
int statusOf(Server& server, const Json& order) {
    int stored = std::stoi(order.value("status", std::string("0")));
    if (feeClosed(server, order, stored)) return kIssued;
    if (stored != 1) return stored;
    auto payable =
        flightPayable(server, order.value("orderId", std::string()), order.value("orderCode", std::string()));
    if (!payable) return stored;
    if (payable->status == PayStatus::Paid) return 2;
    if (payable->status == PayStatus::Closed) return 512;
    return 1;
}

// The cash back's state by the order's: given once the ticket is out, never for an order that
// did not fly.
std::string returnStatusText(int status) {
    switch (status) {
        case 8:
            return "已返现";
        case 16:
        case 512:
        case 8192:
            return "不返现";
        default:
            return "待返现";
    }
}

std::string timeOf(double seconds, const char* clock) { return FlightSchedule::dayOf(seconds) + " " + clock; }

// The Beijing day and clock of a moment, to the second.
std::string momentOf(double seconds) {
    const auto local = static_cast<long long>(std::floor(seconds)) + 8 * 3600;
    const long long s = ((local % 86400) + 86400) % 86400;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return timeOf(seconds, clock);
}

// The order as the app reads it: what is still to pay in cash is the total less what was paid.
Json shownOrder(Server& server, const Json& stored) {
    Json o = stored;
    o.erase("deleted");
    int status = statusOf(server, stored);
    o["status"] = std::to_string(status);
    o["orderShowStatus"] = flightStatusText(status);
    if (auto back = centsOfText(o.value("returnAmount", std::string())); back && *back != 0)
        o["returnStatusName"] = returnStatusText(status);
    const std::string orderId = stored.value("orderId", std::string());
    if (status == 1)
        if (auto p = flightPayable(server, orderId, stored.value("orderCode", std::string()));
            p && p->status == PayStatus::Unpaid)
            o["orderCash"] = centsText(p->dueCents());
    for (const auto& [record, mark] : kFeeRecords) {
        if (!o.contains(record) || !o[record].is_object() || o[record].value("status", std::string()) != "1") continue;
        auto p = flightPayable(server, orderId, feeCode(stored, record, mark));
        if (!p) continue;
        if (p->status == PayStatus::Paid) o[record]["status"] = "2";
        if (p->status == PayStatus::Unpaid) o[record]["orderCash"] = centsText(p->dueCents());
        if (p->status == PayStatus::Closed) o[record]["status"] = "16";  // cancelled, nothing more to pay
    }
    if (!o.contains("creationTime")) {
        double at = std::stod(o.value("createTimestamp", std::string("0")));
        o["creationTime"] = momentOf(at);
    }
    return o;
}

// Registers a fee awaiting payment (an upgrade's or a change's price difference) under the order's
// id and the trade code the app pays it with.
void addFeePayable(Server& server, const std::string& memberId, const Json& order, const char* record,
                   const char* mark) {
    const Json& fee = order[record];
    auto cents = centsOfText(fee.value("payTotal", std::string()));
    if (!cents) return;
    PayableOrder payable;
    payable.memberId = memberId;
    payable.cashierType = cashier::kFlight;
    payable.orderId = order.value("orderId", std::string());
    payable.orderCode = feeCode(order, record, mark);
    payable.amountCents = *cents;
    payable.points = std::atoll(fee.value("points", std::string("0")).c_str()) * 100;
    server.ledger().add(payable);
}

void creditFlightGift(Server& server, const PayableOrder& paid);

// A payment of the order's ticket, upgrade or change (also one settled after a restart) moves the
// kept order on: the ticket to "paid, awaiting the ticket", the fee's record to "in progress".
void moveFlightOrderOn(Server& server, const PayableOrder& paid) {
    // The ticket, or the upgrade's or change's fee, the payment names: one the member does not keep
    // refuses the payment.
    const bool known = server.travelOrders().change([&](TravelOrderBook& book) {
        auto o = book.order(TravelKind::Flight, paid.memberId, paid.orderId);
        if (!o) return false;
        bool found = paid.orderCode == o->value("orderCode", std::string());
        if (found && o->value("status", std::string()) == "1") (*o)["status"] = "2";
        for (const auto& [record, mark] : kFeeRecords)
            if (o->contains(record) && (*o)[record].is_object() && paid.orderCode == feeCode(*o, record, mark)) {
                found = true;
                if ((*o)[record].value("status", std::string()) == "1") (*o)[record]["status"] = "2";
            }
        if (found) book.put(TravelKind::Flight, paid.memberId, *o);
        return found;
    });
    if (!known) throw paidOrderUnknown();
    creditFlightGift(server, paid);
}

// The coupons what was paid gives ("赠送现金券"): once per ticket, change or upgrade paid.
void creditFlightGift(Server& server, const PayableOrder& paid) {
    std::int64_t gift = 0;
    server.travelOrders().change([&](TravelOrderBook& book) {
        auto o = book.order(TravelKind::Flight, paid.memberId, paid.orderId);
        if (!o) return;
        if (paid.orderCode == o->value("orderCode", std::string()))
            gift = std::atoll(o->value("orderTbAmount", std::string("0")).c_str());
        for (const auto& [record, mark] : kFeeRecords)
            if (o->contains(record) && (*o)[record].is_object() && paid.orderCode == feeCode(*o, record, mark))
                gift = std::atoll((*o)[record].value("points", std::string("0")).c_str());
    });
    const std::string shown = shownFlightCode(paid.orderCode);
    if (gift > 0)
        server.ledger().creditCouponsOnce(paid.memberId, gift, orderGiftKey("flight", paid.orderCode),
                                          MoveNote{"机票", "机票订单赠送现金券 " + shown, shown});
}

struct SeedRoute {
    const char *from, *fromPort, *fromTerminal, *to, *toPort, *toTerminal, *airline, *flightNo, *takeOff, *arrival;
    Cents price, airportTax, fuelTax;
};

// Routes the flight search sells (each pair of the schedule flies both ways).
const SeedRoute kSeedRoutes[] = {
    {"深圳", "宝安国际机场", "T3", "北京", "首都国际机场", "T3", "中国国际航空", "CA1304", "08:30", "11:50", 173000,
     5000, 2000},
    {"深圳", "宝安国际机场", "T3", "成都", "双流国际机场", "T2", "深圳航空", "ZH9401", "09:10", "11:40", 128050, 5000,
     2000},
    {"杭州", "萧山国际机场", "T3", "深圳", "宝安国际机场", "T3", "南方航空", "CZ3527", "13:20", "15:40", 86000, 5000,
     0},
    {"北京", "首都国际机场", "T3", "三亚", "凤凰国际机场", "", "海南航空", "HU7381", "07:45", "11:40", 215000, 5000,
     2000},
    {"西安", "咸阳国际机场", "T3", "上海", "虹桥国际机场", "T2", "东方航空", "MU2157", "18:40", "21:00", 99900, 5000,
     2000},
};

const char* const kSeedGuests[][2] = {{"张伟", "110101198805120018"},
                                      {"李娜", "440301199203154526"},
                                      {"王芳", "310104198911023021"},
                                      {"刘洋", "510107199307186613"}};

// The statuses the seeded orders run through; 1 are unpaid, payable at the cashier.
constexpr int kSeedStatuses[] = {1, 8, 512, 8192, 1024, 32, 2, 8, 16, 8};

// What a member's list holds before the member orders anything: enough to page through.
void seedTicketOrders(Server& server, TravelOrderBook& book, const std::string& memberId, const std::string& buyerNick,
                      int count) {
    if (!book.markSeeded(TravelKind::Flight, memberId)) return;
    const double now = server.now();
    for (int i = 0; i < count; ++i) {
        const SeedRoute& r = kSeedRoutes[static_cast<size_t>(i) % std::size(kSeedRoutes)];
        int status = kSeedStatuses[static_cast<size_t>(i) % std::size(kSeedStatuses)];
        char id[48], code[48];
        std::snprintf(id, sizeof id, "77%s%02d", memberId.c_str(), i);
        std::snprintf(code, sizeof code, "JP%s%02d", memberId.c_str(), i);
        double created = now - 86400.0 * (i * 2 + 1);
        double flies = status == 1 ? now + 86400.0 * (7 + i % 5) : created + 86400.0 * 5;
        int guests = i % 3 == 0 ? 2 : 1;
        Cents fare = r.price + r.airportTax + r.fuelTax;
        Cents total = fare * guests;
        bool journey = i % 4 == 1;
        if (journey) total += 2000;
        Json guestList = Json::array();
        for (int g = 0; g < guests; ++g) {
            const auto* guest = kSeedGuests[static_cast<size_t>(i + g) % std::size(kSeedGuests)];
            guestList.push_back(Json{{"guestId", std::to_string(5000 + g)},
                                     {"name", guest[0]},
                                     {"certificateCode", "01"},
                                     {"certificateName", "身份证"},
                                     {"certificateNumber", guest[1]}});
        }
        Json order{{"orderId", id},
                   {"orderCode", code},
                   {"user_id", memberId},
                   {"status", std::to_string(status)},
                   {"orderType", "0"},
                   {"source", i % 2 == 0 ? "1" : "0"},
                   {"isNeenJourney", journey ? "1" : "0"},
                   {"buyerId", memberId},
                   {"buyerNick", buyerNick},
                   {"userName", buyerNick},
                   {"buyerMobile", "13800138000"},
                   {"orderTotalAmount", moneyText(total)},
                   {"orderPayAmount", moneyText(total)},
                   {"orderCash", moneyText(total)},
                   {"orderTbAmount", std::to_string(r.price / 10000 * 2 * guests)},
                   {"returnAmount", moneyText(i % 3 == 1 ? 3000 : 0)},
                   {"createTimestamp", std::to_string(static_cast<long long>(created))},
                   {"creationTime", timeOf(created, "10:24:36")},
                   {"orderItemPOList", Json::array({{{"flightNo", r.flightNo},
                                                     {"flightDate", timeOf(flies, r.takeOff) + ":00"},
                                                     {"takeOffTime", r.takeOff},
                                                     {"arrivalTime", r.arrival},
                                                     {"airlineName", r.airline},
                                                     {"orgCityName", r.from},
                                                     {"dstCityName", r.to},
                                                     {"orgAirportName", r.fromPort},
                                                     {"dstAirportName", r.toPort},
                                                     {"orgAirportTerminal", r.fromTerminal},
                                                     {"dstAirportTerminal", r.toTerminal},
                                                     {"cabinName", "经济舱"},
                                                     {"price", moneyText(r.price)},
                                                     {"parPrice", moneyText(r.price)},
                                                     {"fuelTax", moneyText(r.fuelTax)},
                                                     {"airportTax", moneyText(r.airportTax)},
                                                     {"quantity", std::to_string(guests)}}})},
                   {"guestPOList", guestList}};
        if (journey)
            order["ticketJourneyPO"] = Json{{"contact", guestList[0]["name"]},
                                            {"tel", "13800138000"},
                                            {"shipment", status == 8 ? "顺丰速运" : ""},
                                            {"expressNo", status == 8 ? "SF1029384756" : ""},
                                            {"payTotal", "20.00"},
                                            {"orderCash", "20.00"},
                                            {"status", status == 8 ? "8" : "0"}};
        if (status == 1024)
            order["ticketRiseCabinPO"] = Json{{"id", "77"},
                                              {"passengers", guestList[0]["name"]},
                                              {"toCabinType", "头等舱"},
                                              {"payTotal", "680.00"},
                                              {"orderCash", "680.00"},
                                              {"points", "30"},
                                              {"status", "1"}};
        if (status == 32)
            order["ticketAlertedPO"] = Json{{"id", "5"},
                                            {"passengers", guestList[0]["name"]},
                                            {"flightNo", r.flightNo},
                                            {"flightDate", timeOf(flies + 86400, r.takeOff) + ":00"},
                                            {"payTotal", "120.00"},
                                            {"orderCash", "120.00"},
                                            {"points", "30"},
                                            {"status", "1"}};
        book.put(TravelKind::Flight, memberId, order);
        if (server.ledger().find(cashier::kFlight, id)) continue;
        if (status == 1) {
            PayableOrder payable;
            payable.memberId = memberId;
            payable.cashierType = cashier::kFlight;
            payable.orderId = id;
            payable.orderCode = code;
            payable.amountCents = total;
            payable.points = r.price / 10000 * 2 * guests * 100;
            server.ledger().add(payable);
        }
        // The upgrade's and the change's price differences are paid at the cashier like a ticket.
        for (const auto& [record, mark] : kFeeRecords)
            if (order.contains(record)) addFeePayable(server, memberId, order, record, mark);
    }
}

Json readEmployees(const Server& server) {
    std::ifstream in(server.dataDir() / "employees.json");
    Json all = Json::parse(in, nullptr, false);
    return all.is_discarded() ? Json::object() : all;
}

// The employees' ids and names of an enterprise account (nothing for any other member).
std::vector<std::pair<std::string, std::string>> employeesOf(const Context& ctx) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!ctx.member || ctx.member->value("userType", std::string()) != "2") return out;
    Json all = readEmployees(ctx.server);
    if (!all.contains(ctx.userId) || !all[ctx.userId].is_array()) return out;
    for (const auto& e : all[ctx.userId]) {
        std::string name = e.value("real_name", Json()).is_string() ? e["real_name"].get<std::string>() : "";
        out.emplace_back(e.value("user_id", std::string()), name.empty() ? e.value("phone_mob", std::string()) : name);
    }
    return out;
}

void seedFor(const Context& ctx, TravelOrderBook& book) {
    std::string nick = ctx.member ? ctx.member->value("nickName", std::string()) : std::string();
    seedTicketOrders(ctx.server, book, ctx.userId, nick, 45);
    for (const auto& [id, name] : employeesOf(ctx)) seedTicketOrders(ctx.server, book, id, name, 6);
}

bool ownMember(const Context& ctx) {
    std::string named = ctx.field("userId");
    return named.empty() || named == ctx.userId;
}

// The order with the code (or id) among the member's own, or an employee's when the enterprise
// account asks for it; nothing when the member may not read it.
std::optional<Json> findOrder(const Context& ctx, TravelOrderBook& book, const std::string& key,
                              const std::string& value, bool& employees) {
    employees = false;
    std::vector<std::string> whose{ctx.userId};
    std::string employee = ctx.field("employeeId");
    if (!employee.empty()) {
        whose.clear();
        for (const auto& [id, name] : employeesOf(ctx))
            if (id == employee) whose.push_back(id);
        employees = true;
    }
    for (const auto& who : whose) {
        auto o = key == "orderId" ? book.order(TravelKind::Flight, who, value)
                                  : book.orderByCode(TravelKind::Flight, who, value);
        if (o && !o->value("deleted", false)) return o;
    }
    return std::nullopt;
}

// One-time keys of the partner's payment page: the member's detail of an unpaid order hands one
// out for each trade code still to pay; the page takes it once and hands the next step its own.
// A key handed out is held in memory (a detail read writes nothing); a key taken is kept as spent in
// the state database, inside the page's request, so a request rolled back leaves its key good.
class PayPageKeys {
public:
    explicit PayPageKeys(StateDatabase& state)
        : tables_(state,
                  "CREATE TABLE IF NOT EXISTS flight_spent_pay_keys (key TEXT PRIMARY KEY, expires_ms INTEGER NOT "
                  "NULL)",
                  "flight pay keys") {}
    std::string issue(const std::string& code, const std::string& memberId, double now) {
        std::lock_guard lock(mu_);
        std::erase_if(keys_, [now](const auto& k) { return k.second.expires <= now; });
        char key[40];
        std::snprintf(key, sizeof key, "%016llx%016llx", static_cast<unsigned long long>(rng_()),
                      static_cast<unsigned long long>(rng_()));
        keys_[key] = Key{code, memberId, now + kLifetime};
        return key;
    }
    // The member the key was given to, when it was for this code and is still good; the key is spent.
    std::optional<std::string> take(StateDatabase& state, const std::string& key, const std::string& code, double now) {
        // The database's lock first, as every request holds it.
        StateUnit unit(state);
        std::lock_guard lock(mu_);
        auto it = keys_.find(key);
        if (it == keys_.end()) return std::nullopt;
        const Key k = it->second;
        tables_.ready(true);
        sqlite3* db = state.handle();
        auto ms = [](double seconds) { return static_cast<std::int64_t>(seconds * 1000); };
        SqlStatement(db, "DELETE FROM flight_spent_pay_keys WHERE expires_ms <= ?").bind(1, ms(now)).run();
        SqlStatement spent(db, "SELECT 1 FROM flight_spent_pay_keys WHERE key = ?");
        if (spent.bind(1, key).step()) return std::nullopt;
        SqlStatement(db, "INSERT INTO flight_spent_pay_keys (key, expires_ms) VALUES (?, ?)")
            .bind(1, key)
            .bind(2, ms(k.expires))
            .run();
        if (k.code != code || k.expires <= now) return std::nullopt;
        return k.memberId;
    }

private:
    static constexpr double kLifetime = 30 * 60;
    struct Key {
        std::string code, memberId;
        double expires = 0;
    };
    std::mutex mu_;
    TablesOnUse tables_;
    std::map<std::string, Key> keys_;
    std::mt19937_64 rng_{std::random_device{}()};
};

// The keys of the trade codes of an order that still wait for their money.
Json payPageKeys(Server& server, PayPageKeys& keys, const Json& stored, const std::string& memberId) {
    Json out = Json::object();
    const std::string orderId = stored.value("orderId", std::string());
    auto offer = [&](const std::string& code) {
        if (auto p = flightPayable(server, orderId, code); p && p->status == PayStatus::Unpaid)
            out[code] = keys.issue(code, memberId, server.now());
    };
    offer(stored.value("orderCode", std::string()));
    for (const auto& [record, mark] : kFeeRecords)
        if (stored.contains(record) && stored[record].is_object()) offer(feeCode(stored, record, mark));
    return out;
}

std::string page(const std::string& title, const std::string& body, const std::string& next = "", int seconds = 0) {
    std::string refresh;
    if (!next.empty())
        refresh = "<meta http-equiv=\"refresh\" content=\"" + std::to_string(seconds) + "; url=" + next + "\">";
    return "<html><head><meta charset=\"utf-8\">" + refresh + "<title>" + title + "</title></head><body>" + body +
           "</body></html>";
}

}  // namespace

std::optional<std::string> flightCardRefusal(const Context& ctx) {
    return cardRefusal(ctx, CardForm{CardForm::Expiry::YearMonth, false});
}

namespace {
bool freedBy(const std::vector<std::string>& freeing, int status) {
    return std::find(freeing.begin(), freeing.end(), std::to_string(status)) != freeing.end();
}
}  // namespace

namespace {
int flightSeatsHeld(Server& server, const TravelOrderBook::SkuHolds& holds) {
    // One awaiting payment holds its seats until the ledger closes it.
    auto taken = static_cast<int>(holds.settledSeats);
    for (const auto& order : holds.awaiting) {
        if (freedBy(kFlightSeatsFreed, statusOf(server, order))) continue;
        taken += std::atoi(order["orderItemPOList"][0].value("seats", std::string("0")).c_str());
    }
    return taken;
}
}  // namespace

int flightSeatsTaken(Server& server, TravelOrderBook& book, const std::string& sku) {
    return flightSeatsHeld(server, book.flightSeats(sku));
}

std::map<std::string, int> flightSeatsTakenUnder(Server& server, TravelOrderBook& book, const std::string& prefix) {
    std::map<std::string, int> taken;
    for (const auto& [sku, holds] : book.flightSeatsUnder(prefix)) taken[sku] = flightSeatsHeld(server, holds);
    return taken;
}

int flightSeatsLeft(Server& server, TravelOrderBook& book, const std::string& sku, int stock) {
    return std::max(0, stock - flightSeatsTaken(server, book, sku));
}

TravellerDocument travellerDocument(const Json& person) {
    std::string number;
    for (char c : person.value("certificateNumber", std::string()))
        if (!std::isspace(static_cast<unsigned char>(c)))
            number += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {person.value("certificateCode", std::string()), number};
}

std::optional<std::string> flightBookedFor(Server& server, TravelOrderBook& book, const std::string& memberId,
                                           const std::string& flightNo, const std::string& flightDate,
                                           const std::set<TravellerDocument>& documents) {
    // Those deleted, kept cancelled, refunded or failed, or closed by the ledger unpaid, are left out by
    // the store; the ledger may have moved one on since it was kept.
    for (const auto& order : book.flightOrdersOf(memberId, flightNo, flightDate)) {
        const int status = statusOf(server, order);
        if (freedBy(kFlightTravellerFreed, status)) continue;
        const Json& items = order.value("orderItemPOList", Json::array());
        if (!items.is_array() || items.empty() || !items[0].is_object()) continue;
        if (items[0].value("flightNo", std::string()) != flightNo ||
            items[0].value("flightDate", std::string()) != flightDate)
            continue;
        for (const auto& g : order.value("guestPOList", Json::array())) {
            if (!g.is_object()) continue;
            const TravellerDocument document = travellerDocument(g);
            if (document.second.empty() || !documents.count(document)) continue;
            return status == 1 ? "您已有该航班的未支付订单" : "您已购买该航班的机票";
        }
    }
    return std::nullopt;
}

void registerFlightOrderRoutes(Server& server) {
    auto payKeys = std::make_shared<PayPageKeys>(server.stateDatabase());
    server.ledger().onPaid(cashier::kFlight, [&server](const PayableOrder& paid) { moveFlightOrderOn(server, paid); });
    // The statements name a fee by its order's code, as the flight orders list and detail show it.
    server.ledger().showCodes(cashier::kFlight, shownFlightCode);
    // The order reads closed, and its seats free, from the ledger alone.
    server.ledger().closeUnpaidAfter(cashier::kFlight,
                                     static_cast<double>(server.limit("flightUnpaidCloseMinutes", 120)) * 60);

    // A page of the member's flight orders, newest first; an enterprise account's list holds its
    // employees' orders too, and with employeeId only that employee's.
    server.routeForBusiness(
        "POST", "/order/orderList.action", kFlightBusiness,
        [](const Context& ctx) -> Reply {
            if (!ownMember(ctx)) return Context::fail("300", "用户信息不一致");
            auto staff = employeesOf(ctx);
            std::string employee = ctx.field("employeeId");
            bool enterprise = ctx.field("isEnterprise") == "1";
            if ((enterprise || !employee.empty()) && (!ctx.member || ctx.member->value("userType", "") != "2"))
                return Context::fail("300", "您不是企业账户");
            if (!employee.empty() &&
                std::none_of(staff.begin(), staff.end(), [&](const auto& e) { return e.first == employee; }))
                return Context::fail("300", "无权查看该员工的订单");
            long pageNo = std::max(1L, std::atol(ctx.field("pageNo").c_str()));
            long pageSize = std::atol(ctx.field("pageSize").c_str());
            if (pageSize < 1 || pageSize > 50) pageSize = 20;
            return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Reply {
                seedFor(ctx, book);
                std::vector<std::pair<std::string, bool>> whose;  // member, an employee's orders
                if (!employee.empty()) {
                    whose.emplace_back(employee, true);
                } else {
                    whose.emplace_back(ctx.userId, false);
                    if (enterprise)
                        for (const auto& e : staff) whose.emplace_back(e.first, true);
                }
                Json list = Json::array();
                for (const auto& row : book.page(TravelKind::Flight, whose, pageNo, pageSize)) {
                    Json o = shownOrder(ctx.server, row.order);
                    o["orderType"] = row.employeeOrder ? "1" : "0";
                    list.push_back(o);
                }
                return Context::ok(list);
            });
        },
        RouteOptions::memberOnly());

    // One order in full: the member's own, or an employee's for the enterprise account.
    server.routeForBusiness(
        "POST", "/order/getOrderDetail.action", kFlightBusiness,
        [payKeys](const Context& ctx) -> Reply {
            if (!ownMember(ctx)) return Context::fail("300", "用户信息不一致");
            std::string code = ctx.field("orderCode");
            if (code.empty()) return Context::fail("300", "订单不存在");
            return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Reply {
                seedFor(ctx, book);
                bool employees = false;
                auto order = findOrder(ctx, book, "orderCode", code, employees);
                // An order only the payment server knows (placed elsewhere) is answered from there.
                if (!order)
                    return employees ? Reply(Context::fail("300", "订单不存在")) : Reply(travelOrderDetail(ctx));
                Json o = shownOrder(ctx.server, *order);
                o["orderType"] = employees ? "1" : "0";
                if (!employees) o["payKeys"] = payPageKeys(ctx.server, *payKeys, *order, ctx.userId);
                return Context::ok(o);
            });
        },
        RouteOptions::memberOnly());

    // A cancel closes the unpaid order for payment first, then gives back what was taken towards it.
    server.routeForBusiness(
        "POST", "/order/cancelOrder.action", kFlightBusiness,
        [](const Context& ctx) -> Reply {
            if (!ownMember(ctx)) return Context::fail("300", "用户信息不一致");
            return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Reply {
                seedFor(ctx, book);
                bool employees = false;
                auto order = findOrder(ctx, book, "orderCode", ctx.field("orderCode"), employees);
                if (!order || employees) return Context::fail("300", "订单不存在");
                if (statusOf(ctx.server, *order) != 1) return Context::fail("300", "订单当前状态不能取消");
                auto closed =
                    ctx.server.ledger().cancel(cashier::kFlight, order->value("orderId", std::string()), ctx.userId);
                if (!closed) return Context::fail("300", "订单当前状态不能取消");
                (*order)["status"] = "512";
                book.put(TravelKind::Flight, ctx.userId, *order);
                return Context::ok("订单已取消");
            });
        },
        RouteOptions::memberOnly());

    // Only a cancelled or refunded order leaves the list.
    server.routeForBusiness(
        "POST", "/order/deleteOrder.action", kFlightBusiness,
        [](const Context& ctx) -> Reply {
            if (!ownMember(ctx)) return Context::fail("300", "用户信息不一致");
            return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Reply {
                seedFor(ctx, book);
                bool employees = false;
                auto order = findOrder(ctx, book, "orderId", ctx.field("orderId"), employees);
                if (!order || employees) return Context::fail("300", "订单不存在");
                int status = statusOf(ctx.server, *order);
                if (status != 512 && status != 8192) return Context::fail("300", "订单当前状态不能删除");
                (*order)["deleted"] = true;
                book.put(TravelKind::Flight, ctx.userId, *order);
                return Context::ok(Json{{"code", "200"}});
            });
        },
        RouteOptions::memberOnly());

    // A card pays an unpaid partner-issued order in full.
    server.routeForBusiness(
        "POST", "/order/creditCardPay.action", kFlightBusiness,
        [](const Context& ctx) -> Reply {
            if (!ownMember(ctx)) return Context::fail("300", "用户信息不一致");
            return ctx.server.travelOrders().change([&](TravelOrderBook& book) -> Reply {
                bool employees = false;
                auto order = findOrder(ctx, book, "orderCode", ctx.field("orderCode"), employees);
                if (!order || employees) return Context::fail("300", "订单不存在");
                if (order->value("source", std::string()) != "1") return Context::fail("300", "该订单不支持信用卡支付");
                if (statusOf(ctx.server, *order) != 1) return Context::fail("300", "订单当前状态不能支付");
                if (auto refusal = flightCardRefusal(ctx)) return Context::fail("300", *refusal);
                auto& payables = ctx.server.ledger();
                auto payable = payables.find(cashier::kFlight, order->value("orderId", std::string()));
                if (!payable || !payables.pay(cashier::kFlight, payable->orderId, payable->dueCents()))
                    return Context::fail("300", "订单当前状态不能支付");
                return Context::ok("支付成功");
            });
        },
        RouteOptions::memberOnly());

    // The partner's payment page: it takes the payment and goes on to the result address, which
    // names the order and whether it was paid. Only with a key the member's own detail handed out:
    // an order code alone shows nothing and pays nothing.
    server.routePrefix(
        "GET", "/flight/v3/Order/Pay/",
        [payKeys](const Context& ctx) -> Reply {
            std::string rest = ctx.path.substr(std::string("/flight/v3/Order/Pay/").size());
            bool settle = rest.size() > 5 && rest.compare(rest.size() - 5, 5, "/done") == 0;
            std::string code = settle ? rest.substr(0, rest.size() - 5) : rest;
            std::string base = ctx.server.baseUrl() + "/flight/v3";
            std::string result = base + "/Order/CtripPayResult?orderCode=" + code + "&status=";
            auto html = [](const std::string& text) { return Reply::text(text, "text/html; charset=UTF-8"); };
            auto member = payKeys->take(ctx.server.stateDatabase(), ctx.field("key"), code, ctx.server.now());
            if (!member) return html(page("携程支付", "<p>支付链接已失效，请重新支付</p>", result + "0", 1));
            auto& payables = ctx.server.ledger();
            auto payable = payables.findByCode(code);
            if (!payable || payable->cashierType != 2 || payable->memberId != *member)
                return html(page("携程支付", "<p>订单不存在</p>", result + "0", 1));
            if (!settle) {
                if (payable->status != PayStatus::Unpaid)
                    return html(page("携程支付", "<p>该订单无需支付</p>", result + "0", 1));
                const std::string next = payKeys->issue(code, *member, ctx.server.now());
                return html(page("携程支付",
                                 "<h3>携程安全支付</h3><p>订单号：" + code + "</p><p>应付金额：¥" +
                                     centsText(payable->dueCents()) + "</p><p>正在为您支付…</p>",
                                 base + "/Order/Pay/" + code + "/done?key=" + next, 2));
            }
            bool paid = payable->status == PayStatus::Unpaid &&
                        payables.pay(cashier::kFlight, payable->orderId, payable->dueCents());
            return html(page("携程支付", paid ? "<p>支付成功</p>" : "<p>支付失败</p>", result + (paid ? "1" : "0"), 0));
        },
        RouteOptions::webPage());

    server.route(
        "GET", "/flight/v3/Order/CtripPayResult",
        [](const Context&) { return Reply::text(page("携程支付", "<p>支付完成</p>"), "text/html; charset=UTF-8"); },
        RouteOptions::webPage());
}

}  // namespace sandbox
