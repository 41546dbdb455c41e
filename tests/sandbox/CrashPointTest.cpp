// Crash points of the money roads: each road runs in a child process whose sandbox ends itself right
// after its Nth commit (the setting "crashAfterCommit"), for N = 1, 2, ... until a child runs the
// road to its end. After each stop a sandbox started over the same folder must show the member the
// state before the step that was cut short or after it, whole: every order reads the same in its
// business, its list and at the cashier, the wallet, the coupons and the card add up to what went in,
// and the member goes on from there to the road's end.
#include "TravelSandbox.h"
#include "sandbox/lib/Money.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/routes/Account.h"

#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace sandboxtest {

namespace {

constexpr int kCrashExit = 86;  // how the sandbox ends itself at its crash point
constexpr const char* kRoadVar = "VT_CRASH_ROAD";
constexpr const char* kAtVar = "VT_CRASH_AT";
constexpr const char* kDirVar = "VT_CRASH_DIR";
constexpr const char* kLogVar = "VT_CRASH_LOG";
constexpr const char* kTokenVar = "VT_CRASH_TOKEN";  // the session the parent signed the member in with
constexpr const char* kDataVar = "VT_CRASH_DATA";    // the fixtures the parent cut down

// The sandbox's fixtures with the mall's catalogue cut to the goods the roads buy and the fixtures'
// carts hold, and the local merchants without their comments: reading the whole catalogue took most
// of each child's time, and the merchants' comments most of the first local request of each sandbox.
std::filesystem::path smallFixtures() {
    namespace fs = std::filesystem;
    static const testsupport::TempDir folder;
    static const fs::path made = [] {
        const fs::path data = sandbox::defaultDataDir(testsupport::sourceDir()), to = folder.path() / "data";
        const std::set<std::string> cut = {"mall", "local"};
        fs::create_directories(to);
        for (const auto& e : fs::directory_iterator(data))
            if (!cut.count(e.path().filename().string())) fs::create_symlink(e.path(), to / e.path().filename());
        auto linkBut = [&](const char* area, const char* kept) {
            fs::create_directories(to / area);
            for (const auto& e : fs::directory_iterator(data / area))
                if (e.path().filename() != kept) fs::create_symlink(e.path(), to / area / e.path().filename());
            std::ifstream in(data / area / kept);
            return Json::parse(in);
        };
        const Json goods = linkBut("mall", "goods.json");
        const std::set<std::string> kept = {"100336", "100343", "100001", "100003", "100005", "100007",
                                            "100008", "100011", "100013", "100019", "100036"};
        Json small = Json::array();
        for (const auto& g : goods)
            if (kept.count(g.value("productId", ""))) small.push_back(g);
        std::ofstream(to / "mall" / "goods.json") << small.dump();
        Json merchants = linkBut("local", "merchants.json");
        merchants["comments"] = Json::array();
        std::ofstream(to / "local" / "merchants.json") << merchants.dump();
        return to;
    }();
    return made;
}

// What a stopped sandbox's folder holds, as one text: every row of every table, in an order of its
// own. The sessions a start signs in with are left out: their tokens are new at each start and no
// step reads them.
std::string stateHeld(const std::filesystem::path& folder) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((folder / "sandbox.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "no state database";
    }
    std::vector<std::string> tables;
    std::string held;
    auto each = [db](const std::string& sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) != SQLITE_OK) return;
        while (sqlite3_step(q) == SQLITE_ROW) row(q);
        sqlite3_finalize(q);
    };
    each("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
         [&](sqlite3_stmt* q) { tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))); });
    for (const auto& table : tables) {
        std::vector<std::string> rows;
        each("SELECT * FROM \"" + table + "\"", [&](sqlite3_stmt* q) {
            std::string row, first;
            for (int c = 0; c < sqlite3_column_count(q); ++c) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(q, c));
                std::string value(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(q, c)));
                if (c == 0) first = value;
                if (table == "docs" && c == 1 && first == "members") {
                    Json members = Json::from_cbor(value.begin(), value.end(), true, false);
                    if (members.is_object()) members.erase("sessions");
                    value = members.dump();
                }
                row += std::to_string(sqlite3_column_type(q, c)) + ":" + std::to_string(value.size()) + ":" + value;
            }
            rows.push_back(std::move(row));
        });
        std::sort(rows.begin(), rows.end());
        held += table + "\n";
        for (const auto& row : rows) held += row + "\n";
    }
    sqlite3_close(db);
    return held;
}

// A copy of a state folder a running sandbox holds, taken between its requests: the database
// through SQLite's backup (a copy of its files could meet the log half moved back into the file).
void copyLive(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("sandbox.sqlite", 0) != 0 && name != "sandbox.lock")
            fs::copy(e.path(), to / name, fs::copy_options::recursive);
    }
    sqlite3 *source = nullptr, *copy = nullptr;
    if (sqlite3_open_v2((from / "sandbox.sqlite").c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_open((to / "sandbox.sqlite").c_str(), &copy) == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(copy, "main", source, "main");
        const int stepped = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
        if (b) sqlite3_backup_finish(b);
        EXPECT_EQ(stepped, SQLITE_DONE) << "the copy of " << from << ": " << sqlite3_errmsg(copy);
    } else {
        ADD_FAILURE() << "no copy of " << from;
    }
    sqlite3_close(copy);
    sqlite3_close(source);
}

// Cents of an amount as the member reads it ("59.80"); the test's own reading, not the sandbox's.
std::int64_t centsOf(const std::string& text) {
    const auto dot = text.find('.');
    std::int64_t whole = std::atoll(text.substr(0, dot).c_str()) * 100;
    if (dot == std::string::npos) return whole;
    std::string fraction = text.substr(dot + 1) + "00";
    return whole + std::atoll(fraction.substr(0, 2).c_str());
}

std::string yuan(std::int64_t cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return text;
}

}  // namespace

class CrashPoints : public TravelSandboxTest {
public:
    using Vars = std::map<std::string, std::string>;
    // One request (or a tool path) of a road; answers "" when it went through, else what went wrong.
    using Run = std::function<std::string(CrashPoints&, Sandbox&)>;
    struct Step {
        const char* name;
        double at;  // seconds after the morning the road starts
        Run run;
        // A value only this step's answer tells (a card transaction): a stop before the answer loses
        // it, and the member asks again from this step.
        const char* gives = nullptr;
        const char* needs = nullptr;
    };
    struct Road {
        std::string name;
        std::function<void(CrashPoints&, Sandbox&)> prepare;  // before the road, not a crash point
        std::vector<Step> steps;
        Run read;                         // what the member reads: balances and the order's views
        std::vector<std::string> shown;   // before the first step, then after each
        Run couponsIn = {};               // what went into the coupon account; "1250" unless told
        bool placesAnew = true;           // the road's first step goes through again at its end
        std::string walletIn = "326.50";  // what went into the wallet
        Run cardElsewhere = {};  // what a card paid outside the card stand-in (as the booking went); none unless told
        Run anew = {};           // what the member does placing anew; the first step unless told
        std::string anewShown = {};  // what reads after placing anew; not read unless told
    };
    static const std::vector<Road>& roads();

protected:
    void SetUp() override {
        settings = sandbox::loadSettings(testsupport::sourceDir() / "config" / "development.json");
        settings["sandbox"]["passwordIterations"] = 1000;
        if (const char* data = std::getenv(kDataVar)) fixtures = data;
    }
    void TearDown() override {}

    void at(const Road& road, std::size_t step) {
        if (road.steps.empty()) return;
        clockAt = kNewYearMorning + road.steps[std::min(step, road.steps.size() - 1)].at;
    }

    // ----- what the steps share
    Vars vars;
    std::string var(const std::string& name) const {
        auto it = vars.find(name);
        return it == vars.end() ? std::string() : it->second;
    }
    static std::string failed(const Json& reply) { return reply.dump(); }
    // A reply's field as the app reads it: a number whether it comes as one or as its text (a busy
    // reply's "code" is "500" where a local service answers 0), `otherwise` when it is neither.
    static long long numberIn(const Json& reply, const char* key, long long otherwise) {
        if (!reply.is_object() || !reply.contains(key)) return otherwise;
        const Json& v = reply[key];
        if (v.is_number_integer()) return v.get<long long>();
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) return otherwise;
        char* end = nullptr;
        const std::string& text = v.get_ref<const std::string&>();
        const long long n = std::strtoll(text.c_str(), &end, 10);
        return *end == '\0' ? n : otherwise;
    }
    // A text field of a reply's part ("data"), "" when the reply has no such part.
    static std::string textIn(const Json& reply, const char* part, const char* key) {
        if (!reply.is_object() || !reply.contains(part) || !reply[part].is_object()) return "";
        const Json& v = reply[part].value(key, Json());
        return v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : "";
    }
    // The business's order list, as a step reads it: "" when answered, else the answer.
    Json orderList(Sandbox& s, const std::string& business) {
        return call(s, "/order/orderList.action", business, {{"pageNo", "1"}, {"pageSize", "50"}});
    }
    std::string listed(Sandbox& s, const std::string& business) {
        Json reply = orderList(s, business);
        return reply["status"] == "200" ? std::string() : failed(reply);
    }
    // A placing's answer: its order (the first of "data") kept as the road's, else what went wrong.
    std::string keepPlaced(const Json& reply) {
        if (!reply.is_object()) return "no answer of the business";  // the server's error page
        if (reply["status"] != "200" || !reply.contains("data")) return failed(reply);
        const Json& o = reply["data"].is_array() ? reply["data"][0] : reply["data"];
        vars["orderId"] = o.value("orderId", "");
        vars["orderCode"] = o.value("orderCode", "");
        return var("orderId").empty() ? failed(reply) : std::string();
    }
    // The road's order as the register holds it: the newest the member placed in this road, read
    // back when the stop took its answer away.
    std::optional<sandbox::PayableOrder> order(Sandbox& s, int cashierType) {
        if (!var("orderId").empty()) return s.server->ledger().find(cashierType, var("orderId"));
        std::optional<sandbox::PayableOrder> newest;
        for (const auto& o : s.server->ledger().ordersOf(kMember, cashierType))
            if (!seeded(o) && (!newest || std::stoll(o.orderId) > std::stoll(newest->orderId))) newest = o;
        if (newest) vars["orderId"] = newest->orderId, vars["orderCode"] = newest->orderCode;
        return newest;
    }
    // The member's travel history the fixtures seed (flights "77...", hotels "66..."), apart from the
    // road's orders.
    static bool seeded(const sandbox::PayableOrder& o) {
        return o.orderId.rfind("77", 0) == 0 || o.orderId.rfind("66", 0) == 0;
    }
    std::string payStatus(Sandbox& s, const std::string& business) {
        Json reply = call(s, "/pay/queryOrderPayStatus.action", business, {},
                          Json{{"orderId", var("orderId")}, {"orderCode", var("orderCode")}}.dump());
        const Json data = reply.value("data", Json::object());
        return data.is_object() ? data.value("payStatus", messageOf(reply)) : messageOf(reply);
    }
    using TravelSandboxTest::call;
    Json call(Sandbox& s, const std::string& path, const std::string& business, const Fields& extra,
              const std::string& data) {
        return send(s, path, sign(s, business, extra, data));
    }
    // The cashier's confirmation of what is due: `walletPart` from the wallet (never more than is
    // due less a cent), the rest by `channel`. A card transaction's number is kept in "tn".
    std::string payAtCashier(Sandbox& s, int cashierType, const std::string& business, std::int64_t walletPart,
                             const std::string& channel) {
        auto o = order(s, cashierType);
        if (!o) return "no order";
        const std::int64_t due = o->dueCents();
        // A part paid before a stop is not asked for again.
        walletPart = std::max<std::int64_t>(0, walletPart - o->walletCents);
        if (channel != "vtr_wallet") walletPart = std::min(walletPart, due - 1);
        Json reply = confirm(s, business, o->orderId, o->orderCode, yuan(o->amountCents) + "0000",
                             yuan(channel == "vtr_wallet" ? due : walletPart) + "0000", channel);
        if (reply["status"] != "200") return failed(reply);
        if (reply["data"].contains("prepayNo")) {
            vars["tn"] = reply["data"].value("prepayNo", "");
            vars["tns"] += vars["tn"] + " ";
        }
        return "";
    }
    std::string payByCard(Sandbox& s) {
        Json paid = parse(s.client->Post("/sandbox/bankcard/pay", formBody({{"tn", var("tn")}, {"mode", "00"}}),
                                         "application/x-www-form-urlencoded"));
        return paid.value("result", "") == "success" ? "" : failed(paid);
    }
    // What the card stand-in took from the member's card, less what it gave back.
    std::int64_t cardCharged(Sandbox& s) {
        std::int64_t cents = 0;
        std::istringstream tns(var("tns"));
        for (std::string tn; tns >> tn;) {
            auto trade = s.server->ledger().tradeByPrepayNo(tn);
            if (trade && trade->state == sandbox::PayTrade::State::Paid) cents += trade->cashCents;
            cents -= centsOf(cardRefunded(s, tn));
        }
        return cents;
    }
    std::string balances(Sandbox& s) {
        return "wallet " + wallet(s) + " coupons " + coupons(s) + " card " + yuan(cardCharged(s));
    }
    Json tool(Sandbox& s, const std::string& path) { return parse(s.client->Post(path, "", "text/plain")); }

    // How many orders the business's own list holds for the member: an order the business placed and
    // the ledger lacks (or the reverse) reads apart from the state before the placing.
    static std::string counted(const Json& listed) {
        return "orders " + std::to_string(listed.is_array() ? listed.size() : 0);
    }
    // The order's views: its business's detail, its list and the cashier.
    std::string mallViews(Sandbox& s) {
        const Json* listed = mallListed(s);
        const std::string orders = counted(mallOrders["data"]);
        if (!order(s, sandbox::cashier::kMall)) return orders + " | no order";
        if (!listed) listed = mallListed(s);
        Json d = call(s, "/order/getOrderDetail.action", "01", {{"orderCode", var("orderCode")}})["data"];
        return orders + " | detail " + d.value("status", "") + " " + d.value("orderShowStatus", "") + " due " +
               d.value("orderPayAmount", "") + " | list " +
               (listed ? listed->value("status", "") + " " + listed->value("orderShowStatus", "") + " due " +
                             listed->value("orderPayAmount", "")
                       : std::string("<not listed>")) +
               " | cashier " + payStatus(s, "01");
    }
    Json mallOrders;
    Json taxiRides;  // the member's rides as last listed
    const Json* mallListed(Sandbox& s) {
        mallOrders = call(s, "/order/orderList.action", "01", {{"pageNo", "1"}, {"pageSize", "50"}, {"type", "0"}});
        for (const auto& o : mallOrders["data"])
            if (o.value("orderCode", "") == var("orderCode")) return &o;
        return nullptr;
    }
    std::string travelViews(Sandbox& s, int cashierType, const std::string& business) {
        // The register first: the list's first read seeds the member's history, whose numbers follow.
        const bool registered = order(s, cashierType).has_value();
        const Json orders = list(s, business);
        if (!registered) return counted(orders) + " | no order";
        Json d =
            call(s, "/order/getOrderDetail.action", business,
                 {{business == "03" ? "orderId" : "orderCode", business == "03" ? var("orderId") : var("orderCode")}});
        const Json* o = orderIn(orders, var("orderId"));
        return counted(orders) + " | detail " + d["data"].value("status", "") + " cash " +
               d["data"].value("orderCash", "") + " | list " +
               (o ? o->value("status", "") + " cash " + o->value("orderCash", "") : std::string("<not listed>")) +
               " | cashier " + payStatus(s, business);
    }
    std::string flowerViews(Sandbox& s) {
        const Json orders = list(s, "04");
        // The list's first read makes the member's earlier orders, one of them unpaid: the road's is
        // the newest placed on the road's day.
        if (var("orderId").empty())
            for (const auto& o : orders)
                if (o.value("creationTime", "").rfind("2026-01-01", 0) == 0) {
                    vars["orderId"] = o.value("orderId", "");
                    vars["orderCode"] = o.value("orderCode", "");
                    break;
                }
        if (var("orderId").empty()) return counted(orders) + " | no order";
        Json recheck = call(s, "/flower/v2/api/orders/GetOrderInfoWithProducts", "04", {{"OrderNo", var("orderId")}});
        const Json* o = orderIn(orders, var("orderId"));
        std::string shop = recheck.contains("data") ? recheck["data"][0].value("status", "") : messageOf(recheck);
        return counted(orders) + " | shop " + shop + " | list " +
               (o ? o->value("status", "") + " cash " + o->value("orderCash", "") : std::string("<not listed>")) +
               " | cashier " + payStatus(s, "04");
    }
    // The road's ride: the newest of the member's list when a stop took the call's answer away.
    // `failure` gets the list's failure; the list read stays in `taxiRides`.
    std::string rideCode(Sandbox& s, Json* listed = nullptr, std::string* failure = nullptr) {
        const Json rides = taxi(s, "/order/queryOrderList.action", {{"pageNo", "1"}, {"pageSize", "50"}});
        if (failure && numberIn(rides, "status", 0) != 200) *failure = failed(rides);
        taxiRides = rides.value("data", Json::object()).value("items", Json::array());
        const Json& items = taxiRides;
        for (const auto& r : items)  // the fixtures' rides were called before the road's day
            if (var("orderCode").empty() && r.value("orderCode", "").rfind("TX20260101", 0) == 0) {
                vars["orderCode"] = r.value("orderCode", "");
                vars["orderId"] = r.value("orderId", "");
            }
        for (const auto& r : items)
            if (listed && r.value("orderCode", "") == var("orderCode")) *listed = r;
        return var("orderCode");
    }
    // The ride's calls carry the member in their data, as the taxi screens send them.
    Json taxi(Sandbox& s, const std::string& path, Json data) {
        data["userId"] = kMember;
        return call(s, path, "22", {}, data.dump());
    }
    std::string rideViews(Sandbox& s) {
        Json listed = Json::object();
        const std::string code = rideCode(s, &listed);
        const std::string orders = counted(taxiRides);
        if (code.empty()) return orders + " | no ride";
        const Json info =
            taxi(s, "/order/getOrderInfo.action", {{"orderCode", var("orderCode")}}).value("data", Json::object());
        return orders + " | ride " + info.value("status", "") + " due " + info.value("orderPayAmount", "") +
               " | list " + listed.value("status", "<not listed>") + " due " + listed.value("orderPayAmount", "") +
               " | cashier " + payStatus(s, "22");
    }
    // A local cashier order (a bill, a table): the order centre's lists (unpaid, paid, closed) and the
    // cashier.
    std::string localViews(Sandbox& s) {
        std::string listed = "bills";
        for (const char* status : {"0", "1", "2"}) {
            Json bills =
                orderCentre(s, "vtrorder/OrderList", {{"Status", status}, {"PageIndex", "1"}, {"PageSize", "50"}});
            listed += " " + std::to_string(bills["Data"]["Details"].size());
        }
        listed += " tables" + tableOrders(s);
        if (!order(s, sandbox::cashier::kLocal)) return listed + " | no order";
        return listed + " | cashier " + payStatus(s, "08");
    }
    // The table's cashier orders of the member (unpaid, paid, closed), as the local services keep
    // them: no list of the member's shows them, so a placing that left one twice reads apart only here.
    std::string tableOrders(Sandbox& s) {
        auto& state = s.server->stateDatabase();
        std::lock_guard lock(state.mutex());
        std::int64_t counts[3] = {};
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(state.handle(),
                               "SELECT status, COUNT(*) FROM local_orders WHERE user_id = ? AND kind = 'billiards' "
                               "GROUP BY status",
                               -1, &q, nullptr) == SQLITE_OK) {  // no table yet: none
            sqlite3_bind_text(q, 1, kMember, -1, SQLITE_TRANSIENT);
            while (sqlite3_step(q) == SQLITE_ROW)
                if (const auto status = sqlite3_column_int64(q, 0); status >= 0 && status < 3)
                    counts[status] = sqlite3_column_int64(q, 1);
        }
        sqlite3_finalize(q);
        return " " + std::to_string(counts[0]) + " " + std::to_string(counts[1]) + " " + std::to_string(counts[2]);
    }
    // The membership orders: the member's level and cover, the club's own orders of the kind (by
    // status) and the cashier.
    std::string membershipViews(Sandbox& s, int cashierType) {
        auto record = s.server->member(kMember);
        std::string member = "level " + record->value("userLevel", std::string()) + " cover " +
                             (*record)["policy"].value("expiredDay", std::string());
        const char* kind = cashierType == sandbox::cashier::kUpgrade ? "upgrade" : "renewal";
        std::map<std::string, int> kept;
        for (const auto& o : sandbox::accountOrders(*s.server))
            if (o.value("kind", "") == kind) ++kept[o.value("status", "open")];
        std::string orders = "orders";
        for (const auto& [status, n] : kept) orders += " " + status + " " + std::to_string(n);
        if (!order(s, cashierType)) return member + " | " + orders + " | no order";
        return member + " | " + orders + " | cashier " + payStatus(s, "01");
    }
    // The after-sale case of the road's order, the member's only one: their list tells its code when
    // a stop took the answer away.
    std::string caseCode(Sandbox& s, std::string* wrong = nullptr) {
        if (!var("caseCode").empty()) return var("caseCode");
        Json cases = call(s, "/afterSeller/getReturnFlowList.action", "01",
                          {{"pageNo", "1"}, {"pageSize", "10"}, {"operationType", "2"}});
        if (cases["status"] != "200") {
            if (wrong) *wrong = failed(cases);
            return "";
        }
        const Json& items = cases["data"]["items"];
        if (!items.empty()) vars["caseCode"] = items[0].value("returnFlowCode", "");
        return var("caseCode");
    }
    // ----- the older return form, through the portal
    std::string portalPath(Sandbox& s, const std::string& api) const {
        return proxyPath(s.server->setting("mallPortalBase") + "/api/order/" + api);
    }
    // The wine's line of the road's order and its child order.
    std::pair<std::string, std::string> wineLine(Sandbox& s) {
        const Json* listed = mallListed(s);
        if (!listed) return {};
        const Json child = (*listed)["childOrderPOList"][0];
        return {child.value("orderId", ""), lineOf(child, "100336001")};
    }
    Json returnDetail(Sandbox& s, const std::string& id) {
        return call(s, portalPath(s, "order_return_detail"), "", {{"return_id", id}});
    }
    // The return of the wine: when a stop took the answer away, the member's returns are read back
    // by number until the wine's.
    std::string returnId(Sandbox& s) {
        if (!var("returnId").empty() || var("orderCode").empty()) return var("returnId");
        const std::string line = wineLine(s).second;
        for (int id = 1; id <= 40; ++id) {
            Json d = returnDetail(s, std::to_string(id));
            if (numberIn(d, "status", 0) != 200) continue;
            if (d["data"].dump().find("\"rec_id\":\"" + line + "\"") != std::string::npos)
                return vars["returnId"] = std::to_string(id);
        }
        return "";
    }
    std::string returnViews(Sandbox& s) {
        if (returnId(s).empty()) return "no return";
        const Json d = returnDetail(s, var("returnId")).value("data", Json::object());
        std::string shown = "return " + std::to_string(d.value("refund_status", -1));
        if (d.contains("refund_amount"))
            shown += " " + d.value("refund_amount", "") + " " + std::to_string(d.value("refund_points", -1LL));
        return shown;
    }
    std::string caseViews(Sandbox& s) {
        if (var("orderCode").empty() || caseCode(s).empty()) return "no case";
        Json d = caseDetail(s, var("caseCode"));
        std::string shown = "case " + d.value("statusShowName", "");
        if (!d.value("refundWalletAmount", "").empty())
            shown += " " + d.value("refundWalletAmount", "") + " " + d.value("refundCardAmount", "") + " " +
                     d["mallReturnFlowDetailDTOList"][0].value("point", "");
        return shown;
    }
    // The table's own order, as the table's page shows it while it runs or waits for payment.
    std::string tableOrderId(Sandbox& s, std::string* wrong = nullptr) {
        if (var("table").empty()) {
            Json table = billiards(s, "GetBilliardInfo", Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}});
            if (numberIn(table, "code", -1) != 0 && wrong) *wrong = failed(table);
            vars["table"] = textIn(table, "data", "OrderId");
        }
        return var("table");
    }
    // ----- red packets, through the portal
    std::string portal(const Sandbox& s, const std::string& op) const {
        return proxyPath(s.server->setting("mallPortalBase") + "/api/red_packet/" + op);
    }
    // As 李娜 (100864, 825 coupons free: 35 held by her starter bills), whose session the road keeps beside the
    // member's.
    template <class F>
    auto asLiNa(Sandbox& s, F&& fn) {
        if (var("liNa").empty()) vars["liNa"] = s.server->createSession("100864");
        const std::string mine = s.token;
        s.token = var("liNa");
        auto out = fn();
        s.token = mine;
        return out;
    }
    // The code of the newest packet waiting for 李娜.
    std::string packetForLiNa(Sandbox& s, std::string* wrong = nullptr) {
        Json waiting = asLiNa(s, [&] {
            return call(s, portal(s, "red_packet_list"), "", {{"page", "1"}, {"num_per_page", "50"}});
        });
        for (const auto& item : waiting["data"]["items"])
            if (numberIn(item, "status", -9) == 0 && item.value("greetings", "") == "新年快乐")
                return item.value("receive_code", "");
        if (wrong) *wrong = "no packet for 李娜: " + waiting.dump();
        return "";
    }
    // ----- a fee of a seeded ticket: the change of the member's ticket awaiting its fee
    std::string changeFee(Sandbox& s, Json* listed = nullptr) { return changeFeeIn(list(s, "02"), listed); }
    std::string changeFeeIn(const Json& orders, Json* listed = nullptr) {
        for (const auto& o : orders)
            if (o.contains("ticketAlertedPO") && o["ticketAlertedPO"].is_object() &&
                (var("orderId").empty() || o.value("orderId", "") == var("orderId"))) {
                vars["orderId"] = o.value("orderId", "");
                vars["orderCode"] = o.value("orderCode", "") + "_A_" + o["ticketAlertedPO"].value("id", "");
                if (listed) *listed = o;
                break;
            }
        if (listed) (*listed)["counted"] = counted(orders);
        return var("orderCode");
    }
    std::string feeViews(Sandbox& s) {
        Json listed;
        if (changeFee(s, &listed).empty()) return "no fee";
        const Json& fee = listed["ticketAlertedPO"];
        return listed.value("counted", "") + " | ticket " + listed.value("status", "") + " fee " +
               fee.value("status", "") + " cash " + fee.value("orderCash", "") + " | cashier " + payStatus(s, "02");
    }
    // ----- tickets of 世界之窗: the newest purchase is the road's, whichever replaced which
    std::string ticketViews(Sandbox& s) {
        vars.erase("orderId");
        vars.erase("orderCode");
        const Json listed = travelOrders(s).value("data", Json::array());
        std::string shown = counted(listed);
        for (const auto& o : listed)
            shown += " " + o.value("tId", "") + " " + o.value("price", "") + " " + o.value("coupon", "") + " " +
                     o.value("payWay", "");
        if (!order(s, sandbox::cashier::kLocal)) return shown + " | no order";
        return shown + " | cashier " + payStatus(s, "08");
    }
    // ----- the one-request card booking: the partner's discounted cabin of the second morning flight
    Signed cardBooking(Sandbox& s) {
        Signed request = flightBooking(s, "7001", "FL20260102-SZXBJS-3-B");
        for (const auto& [k, v] : creditCardForm(settings["desKey"].get<std::string>())) setField(request.fields, k, v);
        return request;
    }
    // ----- car insurance: the insurer's own orders (the seeded history's sessions are "CIH...")
    Json carOrders(Sandbox& s, const char* status) {
        Json reply = call(s, "/order/queryOrderList.action", "06", {},
                          Json{{"orderStatus", status}, {"userId", kMember}, {"pageNo", 1}, {"pageSize", 50}}.dump());
        return reply.value("data", Json::object()).value("items", Json::array());
    }
    // The road's car order, the newest not of the history, by its code once known.
    std::optional<Json> carOrder(Sandbox& s) {
        for (const char* status : {"10", "30"})
            for (const auto& o : carOrders(s, status))
                if (var("orderCode").empty() ? o.value("sessionId", "").rfind("CIH", 0) != 0
                                             : o.value("orderCode", "") == var("orderCode")) {
                    vars["orderCode"] = o.value("orderCode", "");
                    vars["policy"] = o["insuranceInfo"].value("bizPolicyNo", "");
                    return o;
                }
        return std::nullopt;
    }
    std::string carViews(Sandbox& s) {
        const std::string listed = "unpaid " + std::to_string(carOrders(s, "10").size()) + " paid " +
                                   std::to_string(carOrders(s, "30").size());
        auto o = carOrder(s);
        if (!o) return listed + " | no order";
        return listed + " | " + o->value("orderStatus", "") + " " + o->value("orderTotalAmount", "");
    }
    // 张伟's car quoted with the "大众热门" package and the order placed on the quotation.
    std::string placeCarOrder(Sandbox& s) {
        auto ci = [&](const char* path, const Json& data, const char* business = "") {
            return call(s, path, business, {}, data.dump());
        };
        Json opened = ci("/insurance/car/getCarInfoInputList.action", carOpening());
        if (opened["status"] != "200") return failed(opened);
        const std::string session = opened["data"].value("sessionId", "");
        Json quoted = ci("/insurance/car/queryInsuranceTypeInputList.action", carQuotation(session));
        if (quoted["status"] != "200") return failed(quoted);
        Json placed = ci("/order/addOrder.action", carOrderForm(session, kMember), "06");
        if (placed["status"] != "200") return failed(placed);
        const Json& o = placed["data"]["orderList"][0];
        vars["orderCode"] = o.value("orderCode", "");
        vars["policy"] = o["insuranceInfo"].value("bizPolicyNo", "");
        return "";
    }
    // ----- the member's own mall placing, as the app submits it
    // The goods (SKU and pieces) in their stores' lines at the server's prices, each store with its
    // usual delivery, to the member's first address; the placed order kept as the road's.
    std::string placeByApp(Sandbox& s, const std::vector<std::pair<std::string, std::int64_t>>& goods) {
        Json book = call(s, "/user/queryAddresses.action", "", {});
        if (!book.contains("data") || !book["data"].is_array() || book["data"].empty()) return failed(book);
        const sandbox::Catalogue& catalogue = s.server->catalogue();
        Json stores = Json::array();
        std::vector<sandbox::Cents> amounts;
        std::int64_t points = 0;
        for (const auto& [skuId, pieces] : goods) {
            const sandbox::MallSku* sku = catalogue.skuById(skuId);
            const auto price = sku ? sandbox::Catalogue::quantityPrice(*sku, pieces) : std::nullopt;
            if (!price) return "no price of " + skuId;
            std::size_t at = 0;
            while (at < stores.size() && stores[at]["storeId"] != sku->goods->storeId) ++at;
            if (at == stores.size()) {
                stores.push_back({{"storeId", sku->goods->storeId},
                                  {"storeDeliveryId", catalogue.store(sku->goods->storeId)->majorOption()->id},
                                  {"orderItemList", Json::array()}});
                amounts.push_back(0);
            }
            stores[at]["orderItemList"].push_back({{"productSKUCode", skuId},
                                                   {"quantity", std::to_string(pieces)},
                                                   {"price", sandbox::moneyText(price->unitAmount)},
                                                   {"points", std::to_string(price->unitPoints)}});
            amounts[at] += price->totalAmount;
            points += price->totalPoints;
        }
        sandbox::Cents total = 0;
        for (std::size_t at = 0; at < stores.size(); ++at) {
            const auto fee = catalogue.deliveryFee(stores[at].value("storeId", ""),
                                                   stores[at].value("storeDeliveryId", ""), amounts[at]);
            if (!fee) return "no delivery";
            stores[at]["storeDeliveryFee"] = sandbox::moneyText(*fee);
            total += amounts[at] + *fee;
        }
        const std::string amount = sandbox::moneyText(total);
        return keepPlaced(send(s, "/order/addMallOrder.action",
                               sign(s, "01",
                                    {{"storeOrderItemPOList", stores.dump()},
                                     {"userAddressId", book["data"][0].value("addressId", "")},
                                     {"itemTotalAmount", amount},
                                     {"orderTotalAmount", amount},
                                     {"orderPayAmount", amount},
                                     {"discountAmount", "0.00"},
                                     {"orderTbAmount", std::to_string(points)}})));
    }
    // ----- two devices of the member at one order
    // Both confirm the whole due from the wallet at once, each over a connection and a session of its own:
    // one payment is kept, the other refused.
    std::string twoDevicesPay(Sandbox& s) {
        auto o = order(s, sandbox::cashier::kMall);
        if (!o) return "no order";
        Sandbox other;
        other.token = s.server->createSession(kMember, "0d9c8b7a6f5e4d3c2b1a09f8e7d6c5b4");
        other.client = std::make_unique<httplib::Client>("127.0.0.1", s.server->port());
        other.client->set_read_timeout(20, 0);
        const std::string amount = yuan(o->amountCents) + "0000", due = yuan(o->dueCents()) + "0000";
        std::array<Signed, 2> requests;
        for (int i = 0; i < 2; ++i) {
            Json data{{"orderId", o->orderId}, {"orderCode", o->orderCode}, {"channelCode", "vtr_wallet"},
                      {"userId", kMember},     {"walletAmount", due},       {"orderAmount", amount}};
            requests[i] = sign(i == 0 ? s : other, "01", {}, data.dump());
        }
        std::array<Json, 2> replies;
        std::atomic<int> ready{0};
        auto pay = [&](int i) {
            Sandbox& by = i == 0 ? s : other;
            ++ready;
            while (ready.load() < 2) std::this_thread::yield();
            replies[i] = send(by, "/pay/payConfirm.action", requests[i]);
        };
        std::thread second(pay, 1);
        pay(0);
        second.join();
        other.client.reset();
        std::multiset<std::string> outcomes;
        for (const auto& r : replies) outcomes.insert(r["status"] == "200" ? "paid" : messageOf(r));
        // Paid once; the other device is told so, or told the server was busy when its commit was refused.
        if (outcomes == std::multiset<std::string>{"paid", "订单已支付，请勿重复支付"} ||
            outcomes == std::multiset<std::string>{"paid", "服务器繁忙，请稍后重试"})
            return std::string();
        return replies[0].dump() + " " + replies[1].dump();
    }
};

const std::vector<CrashPoints::Road>& CrashPoints::roads() {
    using S = Sandbox;
    using C = CrashPoints;
    // 266.70 and 10 coupons: a sparkling wine (150.00, 7) and three bottles of water (38.90, 1 each).
    auto placeMallWith = [](std::string skus) -> Run {
        return [skus](C& t, S& s) {
            Json placed = t.tool(s, "/sandbox/mall/orders/place?member=100861&skus=" + skus);
            if (placed["status"] != "200") return failed(placed);
            t.vars["orderId"] = placed["data"].value("orderId", "");
            t.vars["orderCode"] = placed["data"].value("orderCode", "");
            return std::string();
        };
    };
    const Run placeMall = placeMallWith("100336001:1,100343001:3");
    auto mallRead = [](C& t, S& s) { return t.balances(s) + " | " + t.mallViews(s); };
    // The sparkling wine of the road's order back after sale, its case approved and refunded.
    const Step wineBack{"the wine back", 3600, [](C& t, S& s) {
                            // The list the member picks the line from: its failure is the step's.
                            const Json* listed = t.mallListed(s);
                            if (t.mallOrders["status"] != "200") return failed(t.mallOrders);
                            if (!listed) return std::string("not listed");
                            const Json child = (*listed)["childOrderPOList"][0];
                            Json applied =
                                t.applyQuickRefund(s, child.value("orderCode", ""), lineOf(child, "100336001"));
                            if (applied["status"] != "200") return failed(applied);
                            t.vars["caseCode"] = applied["data"].value("returnFlowCode", "");
                            return std::string();
                        }};
    auto moveCase = [](const char* name, double at, std::string step) {
        return Step{name, at, [step](C& t, S& s) {
                        std::string wrong;
                        const std::string code = t.caseCode(s, &wrong);
                        if (!wrong.empty()) return wrong;
                        Json moved = t.tool(s, "/sandbox/aftersale/move?step=" + step + "&returnFlowCode=" + code);
                        return moved["status"] == "200" ? std::string() : failed(moved);
                    }};
    };
    const Step caseApproved = moveCase("approved", 7200, "approve"),
               caseRefunded = moveCase("refunded", 10800, "refund");
    Run caseRead = [](C& t, S& s) { return t.balances(s) + " | " + t.mallViews(s) + " | " + t.caseViews(s); };
    auto payFrom = [](int type, const char* business, std::int64_t walletPart, const char* channel) -> Run {
        return [=](C& t, S& s) { return t.payAtCashier(s, type, business, walletPart, channel); };
    };
    Run byCard = [](C& t, S& s) { return t.payByCard(s); };
    auto travelRead = [](int type, const char* business) -> Run {
        return [=](C& t, S& s) { return t.balances(s) + " | " + t.travelViews(s, type, business); };
    };
    auto localRead = [](C& t, S& s) {
        return t.balances(s) + " | club card " + t.couponCard(s).value("card", "") + " | " + t.localViews(s);
    };
    using namespace sandbox::cashier;
    const Step openTable{"open the table", 0, [](C& t, S& s) {
                             Json opened = t.billiards(s, "OpenBallTable",
                                                       Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}});
                             return numberIn(opened, "code", -1) == 0 ? std::string() : failed(opened);
                         }};
    const Step closeTable{"close it an hour on", 3600, [](C& t, S& s) {
                              // The table's order as its page shows it: a failed read is the step's.
                              std::string wrong;
                              const std::string table = t.tableOrderId(s, &wrong);
                              if (!wrong.empty()) return wrong;
                              Json closed = t.billiards(
                                  s, "CloseBallTable",
                                  Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}, {"orId", table}});
                              return numberIn(closed, "code", -1) == 0 ? std::string() : failed(closed);
                          }};
    auto payTableByCard = [](C& t, S& s) {
        return t.billiards(
            s, "PaySettle",
            Json{{"payType", "0"}, {"cardNo", "8800100861"}, {"merId", "9001"}, {"orId", t.tableOrderId(s)}});
    };
    Run tableRead = [](C& t, S& s) {
        Json table = t.billiards(s, "GetBilliardInfo", Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}});
        return t.balances(s) + " | club card " + t.couponCard(s).value("card", "") + " | table " +
               table["data"].value("TableStatus", "") + " " + table["data"].value("OrderStatus", "") + " " +
               table["data"].value("OrderAmount", "") + " | " + t.localViews(s);
    };
    // A request the sandbox refuses with `message` (a local service's code 1): "" when it did.
    using Ask = std::function<Json(C&, S&)>;
    auto refusedWith = [](Ask ask, const char* message) -> Run {
        return [=](C& t, S& s) {
            Json reply = ask(t, s);
            return numberIn(reply, "code", -1) == 1 && reply.value("msg", "") == message ? std::string()
                                                                                         : failed(reply);
        };
    };
    // An order that earns its coupons once paid.
    auto earnedWhenPaid = [](int type, const char* business, const char* paid) -> Run {
        return [=](C& t, S& s) {
            return std::string(t.order(s, type) && t.payStatus(s, business) == "1" ? paid : "1250");
        };
    };
    // The member back to an experience member, who may upgrade.
    auto experienceMember = [](C&, S& s) {
        auto record = s.server->member(kMember);
        (*record)["userLevel"] = "0";
        s.server->members().put(std::move(*record));
    };
    const Step orderUpgrade{"order the upgrade", 0, [](C& t, S& s) {
                                return t.keepPlaced(t.call(s, "/order/memberUpgrade.action", "",
                                                           {{"orderType", "4"}, {"isBuyPolicy", "0"}}));
                            }};
    // A mall order placed, 100.00 of it paid from the wallet, then closed: all goes back.
    const std::vector<std::string> partPaidThenClosed = {
        "wallet 326.50 coupons 1250 card 0.00 | orders 0 | no order",
        "wallet 326.50 coupons 1240 card 0.00 | orders 1 | detail 10 待付款 due 266.70 | list 10 待付款 due 266.70 | "
        "cashier 0",
        "wallet 226.50 coupons 1240 card 0.00 | orders 1 | detail 10 待付款 due 166.70 | list 10 待付款 due 166.70 | "
        "cashier 0",
        "wallet 326.50 coupons 1250 card 0.00 | orders 1 | detail -20 已取消 due 0.00 | list -20 已取消 due 0.00 | "
        "cashier 2"};
    const Run sendPacket = [](C& t, S& s) {
        Json sent = t.call(s, t.portal(s, "red_packet_add"), "", packetToLiNaForm());
        return sent["status"] == 200 ? std::string() : failed(sent);
    };
    static const std::vector<Road> table = {
        {"MallByWallet",
         {},
         {{"place", 0, placeMall}, {"pay from the wallet", 60, payFrom(kMall, "01", 0, "vtr_wallet")}},
         mallRead,
         {"wallet 326.50 coupons 1250 card 0.00 | orders 0 | no order",
          "wallet 326.50 coupons 1240 card 0.00 | orders 1 | detail 10 待付款 due 266.70 | list 10 待付款 due 266.70 | "
          "cashier 0",
          "wallet 59.80 coupons 1240 card 0.00 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | "
          "cashier 1"}},
        {"MallByCard",
         {},
         {{"place", 0, placeMall},
          {"the card at the cashier", 60, payFrom(kMall, "01", 0, "ZGYL_APP"), "tn"},
          {"the card pays", 90, byCard, nullptr, "tn"}},
         mallRead,
         {"wallet 326.50 coupons 1250 card 0.00 | orders 0 | no order",
          "wallet 326.50 coupons 1240 card 0.00 | orders 1 | detail 10 待付款 due 266.70 | list 10 待付款 due 266.70 | "
          "cashier 0",
          "wallet 326.50 coupons 1240 card 0.00 | orders 1 | detail 10 待付款 due 266.70 | list 10 待付款 due 266.70 | "
          "cashier 0",
          "wallet 326.50 coupons 1240 card 266.70 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | "
          "cashier 1"}},
        {"CouponsOnly",
         {},
         {{"30 coupons to a merchant", 0,
           [](C& t, S& s) {
               Json made = t.orderCentre(s, "vtrorder/Create",
                                         {{"UserId", kMember},
                                          {"Coupon", "30"},
                                          {"Amount", "0"},
                                          {"UserName", "张伟"},
                                          {"CardNo", "8800100861"},
                                          {"Mobile", "13800138000"},
                                          {"MerId", "1001"}});
               return numberIn(made, "Result", 0) == 1 ? std::string() : failed(made);
           }}},
         localRead,
         {"wallet 326.50 coupons 1250 card 0.00 | club card 500.00 | bills 0 0 0 tables 0 0 0 | no order",
          "wallet 326.50 coupons 1220 card 0.00 | club card 500.00 | bills 0 1 0 tables 0 0 0 | cashier 1"}},
        {"MallCancel",
         {},
         {{"place", 0, placeMall},
          {"100.00 from the wallet", 60, payFrom(kMall, "01", 10000, "ZFB_APP")},
          {"cancel", 120,
           [](C& t, S& s) {
               Json reply = t.call(s, "/order/cancelOrder.action", "01", {{"orderCode", t.var("orderCode")}});
               return reply["status"] == "200" ? std::string() : failed(reply);
           }}},
         mallRead,
         partPaidThenClosed},
        {"FlowersCloseOnTime",
         {},
         {{"place", 0,
           [](C& t, S& s) { return t.keepPlaced(t.send(s, "/order/addFlowerOrder.action", t.flowerOrder(s))); }},
          {"100.00 from the wallet", 60, payFrom(kFlower, "04", 10000, "ZFB_APP")},
          {"two hours on, the list", 121 * 60,
           [](C& t, S& s) { return t.listed(s, "04"); }}},
         [](C& t, S& s) { return t.balances(s) + " | " + t.flowerViews(s); },
         {"wallet 326.50 coupons 1250 card 0.00 | orders 12 | no order",
          "wallet 326.50 coupons 1250 card 0.00 | orders 13 | shop 1 | list 1 cash 476.00 | cashier 0",
          "wallet 226.50 coupons 1250 card 0.00 | orders 13 | shop 1 | list 1 cash 376.00 | cashier 0",
          "wallet 326.50 coupons 1250 card 0.00 | orders 13 | shop 6 | list 6 cash 0.00 | cashier 2"}},
        {"AfterSaleRefund",
         {},
         {{"place", 0, placeMall},
          {"100.00 from the wallet, the rest by card", 60, payFrom(kMall, "01", 10000, "ZGYL_APP"), "tn"},
          {"the card pays", 90, byCard, nullptr, "tn"},
          wineBack,
          caseApproved,
          caseRefunded},
         caseRead,
         {"wallet 326.50 coupons 1250 card 0.00 | orders 0 | no order | no case",
          "wallet 326.50 coupons 1240 card 0.00 | orders 1 | detail 10 待付款 due 266.70 | list 10 待付款 due 266.70 | "
          "cashier 0 | no case",
          "wallet 226.50 coupons 1240 card 0.00 | orders 1 | detail 10 待付款 due 166.70 | list 10 待付款 due 166.70 | "
          "cashier 0 | no case",
          "wallet 226.50 coupons 1240 card 166.70 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | "
          "cashier 1 | no case",
          "wallet 226.50 coupons 1240 card 166.70 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | "
          "cashier 1 | case 待审核",
          "wallet 226.50 coupons 1240 card 166.70 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | "
          "cashier 1 | case 审核通过",
          "wallet 282.74 coupons 1247 card 72.94 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | "
          "cashier 1 | case 已退款 56.24 93.76 7"}},
        {"ReturnRefund",
         {},
         {{"place", 0, placeMall},
          {"pay from the wallet", 60, payFrom(kMall, "01", 0, "vtr_wallet")},
          {"shipped", 3600,
           [](C& t, S& s) {
               Json shipped = t.tool(s, "/sandbox/mall/orders/ship?orderCode=" + t.var("orderCode"));
               return shipped["status"] == "200" ? std::string() : failed(shipped);
           }},
          {"the wine back by the older form", 7200,
           [](C& t, S& s) {
               const auto [childId, line] = t.wineLine(s);
               if (t.mallOrders["status"] != "200") return failed(t.mallOrders);
               Json applied = t.call(s, t.portalPath(s, "return_request"), "",
                                     {{"order_id", childId},
                                      {"refund_type", "1"},
                                      {"goods[" + line + "]", "1"},
                                      {"refund_desc", "酒瓶破损"}});
               if (numberIn(applied, "status", 0) != 200) return failed(applied);
               t.vars["returnId"] = applied["data"].value("return_id", "");
               return std::string();
           }},
          {"refunded", 10800,
           [](C& t, S& s) {
               Json moved = t.tool(s, "/sandbox/returns/move?return_id=" + t.returnId(s) + "&status=8");
               return numberIn(moved, "status", 0) == 200 ? std::string() : failed(moved);
           }}},
         [](C& t, S& s) { return t.balances(s) + " | " + t.mallViews(s) + " | " + t.returnViews(s); },
         {"wallet 326.50 coupons 1250 card 0.00 | orders 0 | no order | no return",
          "wallet 326.50 coupons 1240 card 0.00 | orders 1 | detail 10 待付款 due 266.70 | list 10 待付款 due 266.70 | "
          "cashier 0 | no return",
          "wallet 59.80 coupons 1240 card 0.00 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | "
          "cashier 1 | no return",
          "wallet 59.80 coupons 1240 card 0.00 | orders 1 | detail 40 待收货 due 0.00 | list 40 待收货 due 0.00 | "
          "cashier 1 | no return",
          "wallet 59.80 coupons 1240 card 0.00 | orders 1 | detail 40 待收货 due 0.00 | list 40 待收货 due 0.00 | "
          "cashier 1 | return 0",
          "wallet 209.80 coupons 1247 card 0.00 | orders 1 | detail 40 待收货 due 0.00 | list 40 待收货 due 0.00 | "
          "cashier 1 | return 8 150.00 7"}},
        {"TaxiFare",
         {},
         {{"call", 0,
           [](C& t, S& s) {
               Json placed = t.taxi(s, "/order/addOrder.action", taxiCallData());
               if (placed["status"] != "200") return failed(placed);
               t.vars["orderId"] = placed["data"]["parentOrder"].value("orderId", "");
               t.vars["orderCode"] = placed["data"]["parentOrder"].value("orderCode", "");
               return std::string();
           }},
          {"the trip ends", 110,
           [](C& t, S& s) {
               // Listed only when a stop took the call's answer away: a list read now ends the trip in
               // a request of its own, which the member, told the read after it failed, never sees.
               if (t.var("orderCode").empty()) {
                   std::string failure;
                   t.rideCode(s, nullptr, &failure);
                   if (!failure.empty()) return failure;
               }
               Json info = t.taxi(s, "/order/getOrderInfo.action", {{"orderCode", t.var("orderCode")}});
               return info.value("data", Json::object()).value("status", "") == "20" ? std::string() : failed(info);
           }},
          {"the fare from the wallet", 170, payFrom(kTaxi, "22", 0, "vtr_wallet")}},
         [](C& t, S& s) { return t.balances(s) + " | " + t.rideViews(s); },
         {"wallet 326.50 coupons 1250 card 0.00 | orders 45 | no ride",
          "wallet 326.50 coupons 1250 card 0.00 | orders 46 | ride 10 due 0.00 | list 10 due 0.00 | cashier 订单不存在",
          "wallet 326.50 coupons 1250 card 0.00 | orders 46 | ride 20 due 35.35 | list 20 due 35.35 | cashier 0",
          "wallet 291.15 coupons 1253 card 0.00 | orders 46 | ride 30 due 0.00 | list 30 due 0.00 | cashier 1"},
         // A paid ride of 35.35 earns 3 coupons.
         [](C&, S& s) {
             int paid = 0;
             for (const auto& o : s.server->ledger().ordersOf(kMember, kTaxi))
                 if (o.status == sandbox::PayStatus::Paid) ++paid;
             return std::to_string(1250 + 3 * paid);
         }},
        {"FlightByCard",
         {},
         {{"book", 0,
           [](C& t, S& s) { return t.keepPlaced(t.send(s, "/order/addTicketOrder.action", t.flightBooking(s))); }},
          {"the card at the cashier", 60, payFrom(kFlight, "02", 0, "ZGYL_APP"), "tn"},
          {"the card pays", 90, byCard, nullptr, "tn"}},
         travelRead(kFlight, "02"),
         {"wallet 326.50 coupons 1250 card 0.00 | orders 45 | no order",
          "wallet 326.50 coupons 1250 card 0.00 | orders 46 | detail 1 cash 2020.00 | list 1 cash 2020.00 | cashier 0",
          "wallet 326.50 coupons 1250 card 0.00 | orders 46 | detail 1 cash 2020.00 | list 1 cash 2020.00 | cashier 0",
          "wallet 326.50 coupons 1288 card 2020.00 | orders 46 | detail 2 cash 2020.00 | list 2 cash 2020.00 | cashier "
          "1"},
         earnedWhenPaid(kFlight, "02", "1288"),
         false},  // the traveller has the flight: another booking of it is refused
        {"HotelByCard",
         {},
         {{"book", 0,
           [](C& t, S& s) {
               // The room's price first, as the booking form reads it, and the booking at that price.
               Json stock = t.roomStock(s, kRoomSku, 1);
               if (stock["status"] != "200") return failed(stock);
               return t.keepPlaced(t.send(s, "/order/addHotelOrder.action", t.hotelBookingAt(s, stock)));
           }},
          {"the card at the cashier", 60, payFrom(kHotel, "03", 0, "ZGYL_APP"), "tn"},
          {"the card pays", 90, byCard, nullptr, "tn"}},
         travelRead(kHotel, "03"),
         {"wallet 326.50 coupons 1250 card 0.00 | orders 26 | no order",
          "wallet 326.50 coupons 1250 card 0.00 | orders 27 | detail 32 cash 1601.00 | list 32 cash 1601.00 | cashier "
          "0",
          "wallet 326.50 coupons 1250 card 0.00 | orders 27 | detail 32 cash 1601.00 | list 32 cash 1601.00 | cashier "
          "0",
          "wallet 326.50 coupons 1330 card 1601.00 | orders 27 | detail 64 cash 1601.00 | list 64 cash 1601.00 | "
          "cashier 1"},
         earnedWhenPaid(kHotel, "03", "1330")},
        {"TableByCardThenTheCashier",
         {},
         {openTable,
          closeTable,
          {"the cashier's order with coupons", 3660,
           [](C& t, S& s) {
               Json made = t.tableOrder(s, t.tableOrderId(s));
               return numberIn(made, "code", -1) == 0 ? std::string() : failed(made);
           }},
          {"the club card pays", 3720,
           [=](C& t, S& s) {
               Json paid = payTableByCard(t, s);
               return numberIn(paid, "code", -1) == 0 ? std::string() : failed(paid);
           }}},
         tableRead,
         {"wallet 326.50 coupons 1250 card 0.00 | club card 500.00 | table 1   | bills 0 0 0 tables 0 0 0 | no order",
          "wallet 326.50 coupons 1250 card 0.00 | club card 500.00 | table 2 1 0.00 | bills 0 0 0 tables 0 0 0 | no "
          "order",
          "wallet 326.50 coupons 1250 card 0.00 | club card 500.00 | table 1 0 45.00 | bills 0 0 0 tables 0 0 0 | no "
          "order",
          "wallet 326.50 coupons 1235 card 0.00 | club card 500.00 | table 1 0 45.00 | bills 0 0 0 tables 1 0 0 | "
          "cashier 0",
          "wallet 326.50 coupons 1235 card 0.00 | club card 455.00 | table 1   | bills 0 0 0 tables 0 0 1 | cashier 2"},
         [](C& t, S& s) { return std::string(t.couponCard(s).value("card", "") == "455.00" ? "1235" : "1250"); }},
        {"Upgrade",
         experienceMember,
         {orderUpgrade,
          {"pay from the wallet", 60, payFrom(kUpgrade, "01", 0, "vtr_wallet")}},
         [](C& t, S& s) { return t.balances(s) + " | " + t.membershipViews(s, kUpgrade); },
         {"wallet 326.50 coupons 1250 card 0.00 | level 0 cover 2027-06-30 | orders | no order",
          "wallet 326.50 coupons 1250 card 0.00 | level 0 cover 2027-06-30 | orders open 1 | cashier 0",
          "wallet 226.50 coupons 2250 card 0.00 | level 1 cover 2027-06-30 | orders paid 1 | cashier 1"},
         [](C&, S& s) {
             return std::string(s.server->member(kMember)->value("userLevel", std::string()) == "1" ? "2250" : "1250");
         },
         false},
        {"Renewal",
         {},
         {{"order the renewal", 0,
           [](C& t, S& s) { return t.keepPlaced(t.send(s, "/order/memberUpgrade.action", t.renewalOrder(s))); }},
          {"pay from the wallet", 60, payFrom(kRenewal, "01", 0, "vtr_wallet")}},
         [](C& t, S& s) { return t.balances(s) + " | " + t.membershipViews(s, kRenewal); },
         {"wallet 326.50 coupons 1250 card 0.00 | level 1 cover 2027-06-30 | orders | no order",
          "wallet 326.50 coupons 1050 card 0.00 | level 1 cover 2027-06-30 | orders open 1 | cashier 0",
          "wallet 227.50 coupons 1050 card 0.00 | level 1 cover 2028-06-30 | orders paid 1 | cashier 1"},
         {},
         true,
         "326.50",
         {},
         // Renewed again on two devices: the second order replaces the first, which gives back its
         // coupons and reads closed in the club's record as in the register.
         [](C& t, S& s) {
             for (int device = 0; device < 2; ++device)
                 if (auto wrong = t.keepPlaced(t.send(s, "/order/memberUpgrade.action", t.renewalOrder(s)));
                     !wrong.empty())
                     return wrong;
             return std::string();
         },
         "wallet 227.50 coupons 850 card 0.00 | level 1 cover 2028-06-30 | orders closed 1 open 1 paid 1 | cashier 0"},
        {"RedPacket",
         {},
         {{"20 coupons to 李娜", 0,
sendPacket},
          {"李娜 opens it", 600,
           [](C& t, S& s) {
               std::string wrong;
               const std::string code = t.packetForLiNa(s, &wrong);
               if (code.empty()) return wrong;
               Json got = t.asLiNa(s, [&] {
                   return t.call(s, t.portal(s, "receive_red_packet"), "", {{"code", code}});
               });
               return got["status"] == 200 ? std::string() : failed(got);
           }}},
         [](C& t, S& s) {
             Json sent = t.call(s, t.portal(s, "send_red_packet_list"), "", {{"page", "1"}, {"num_per_page", "1"}});
             const Json& newest = sent["data"]["items"][0];
             return t.balances(s) + " | 李娜 " + t.asLiNa(s, [&] { return t.coupons(s); }) + " | sent " +
                    std::to_string(sent["data"].value("total", -1)) + ", the newest " +
                    std::to_string(newest.value("total_amount", -1)) + " " + newest.value("greetings", "");
         },
         {"wallet 326.50 coupons 1250 card 0.00 | 李娜 825 | sent 24, the newest 10 生日快乐，天天开心！",
          "wallet 326.50 coupons 1230 card 0.00 | 李娜 825 | sent 25, the newest 20 新年快乐",
          "wallet 326.50 coupons 1230 card 0.00 | 李娜 845 | sent 25, the newest 20 新年快乐"},
         [](C& t, S& s) {
             Json sent = t.call(s, t.portal(s, "send_red_packet_list"), "", {{"page", "1"}, {"num_per_page", "1"}});
             // Each packet sent after the member's 24 took 20.
             return std::to_string(1250 - 20 * (sent["data"].value("total", 24) - 24));
         }},
        {"MallClosesOnTime",
         {},
         {{"place", 0, placeMall},
          {"100.00 from the wallet", 60, payFrom(kMall, "01", 10000, "ZFB_APP")},
          {"two hours on, the list", 121 * 60,
           [](C& t, S& s) {
               t.mallListed(s);
               return std::string();
           }}},
         mallRead,
         partPaidThenClosed},
        {"HotelClosesOnTime",
         {},
         {{"book", 0,
           [](C& t, S& s) {
               // The room's price first, as the booking form reads it, and the booking at that price.
               Json stock = t.roomStock(s, kRoomSku, 1);
               if (stock["status"] != "200") return failed(stock);
               return t.keepPlaced(t.send(s, "/order/addHotelOrder.action", t.hotelBookingAt(s, stock)));
           }},
          {"100.00 from the wallet", 60, payFrom(kHotel, "03", 10000, "ZFB_APP")},
          {"half an hour on, the list", 31 * 60,
           [](C& t, S& s) { return t.listed(s, "03"); }}},
         travelRead(kHotel, "03"),
         {"wallet 326.50 coupons 1250 card 0.00 | orders 26 | no order",
          "wallet 326.50 coupons 1250 card 0.00 | orders 27 | detail 32 cash 1601.00 | list 32 cash 1601.00 | cashier "
          "0",
          "wallet 226.50 coupons 1250 card 0.00 | orders 27 | detail 32 cash 1501.00 | list 32 cash 1501.00 | cashier "
          "0",
          "wallet 326.50 coupons 1250 card 0.00 | orders 27 | detail 8 cash 1601.00 | list 8 cash 1601.00 | cashier "
          "2"}},
        {"FlightFeeClosesOnTime",
         [](C& t, S& s) { t.list(s, "02"); },  // the member's tickets, one of them changing
         {{"50.00 of the change fee from the wallet", 60,
           [](C& t, S& s) {
               // The fee as the list the member pays it from shows it.
               Json listed = t.orderList(s, "02");
               if (listed["status"] != "200") return failed(listed);
               if (t.changeFeeIn(listed["data"]).empty()) return std::string("no fee");
               return t.payAtCashier(s, kFlight, "02", 5000, "ZFB_APP");
           }},
          {"two hours on, the list", 121 * 60,
           [](C& t, S& s) { return t.listed(s, "02"); }}},
         [](C& t, S& s) { return t.balances(s) + " | " + t.feeViews(s); },
         {"wallet 326.50 coupons 1250 card 0.00 | orders 45 | ticket 32 fee 1 cash 120.00 | cashier 0",
          "wallet 276.50 coupons 1250 card 0.00 | orders 45 | ticket 32 fee 1 cash 70.00 | cashier 0",
          "wallet 326.50 coupons 1250 card 0.00 | orders 45 | ticket 8 fee 16 cash 120.00 | cashier 2"},
         {},
         false},
        {"LocalBillClosesOnTime",
         {},
         {{"the merchant's bill", 0,
           [](C& t, S& s) {
               Json made = t.orderCentre(s, "vtrorder/Create", merchantBillForm());
               if (numberIn(made, "Result", 0) != 1) return failed(made);
               t.vars["orderId"] = made["Data"].value("C2B_Order_ID", "");
               return std::string();
           }},
          {"50.00 from the wallet", 60, payFrom(kLocal, "08", 5000, "ZFB_APP")},
          {"two hours on, the bills", 121 * 60,
           [](C& t, S& s) {
               t.orderCentre(s, "vtrorder/OrderList", {{"Status", "0"}, {"PageIndex", "1"}, {"PageSize", "20"}});
               return std::string();
           }}},
         localRead,
         {"wallet 326.50 coupons 1250 card 0.00 | club card 500.00 | bills 0 0 0 tables 0 0 0 | no order",
          "wallet 326.50 coupons 1220 card 0.00 | club card 500.00 | bills 1 0 0 tables 0 0 0 | cashier 0",
          "wallet 276.50 coupons 1220 card 0.00 | club card 500.00 | bills 1 0 0 tables 0 0 0 | cashier 0",
          "wallet 326.50 coupons 1250 card 0.00 | club card 500.00 | bills 0 0 1 tables 0 0 0 | cashier 2"}},
        {"UpgradeClosesOnTime",
         experienceMember,
         {orderUpgrade,
          {"50.00 from the wallet", 60, payFrom(kUpgrade, "01", 5000, "ZFB_APP")},
          {"two hours on, the balances", 121 * 60,
           [](C& t, S& s) {
               t.wallet(s);
               return std::string();
           }}},
         [](C& t, S& s) { return t.balances(s) + " | " + t.membershipViews(s, kUpgrade); },
         {"wallet 326.50 coupons 1250 card 0.00 | level 0 cover 2027-06-30 | orders | no order",
          "wallet 326.50 coupons 1250 card 0.00 | level 0 cover 2027-06-30 | orders open 1 | cashier 0",
          "wallet 276.50 coupons 1250 card 0.00 | level 0 cover 2027-06-30 | orders open 1 | cashier 0",
          "wallet 326.50 coupons 1250 card 0.00 | level 0 cover 2027-06-30 | orders closed 1 | cashier 2"}},
        {"FlightByCardInOneRequest",
         {},
         {{"book and pay with the card", 0,
           [](C& t, S& s) {
               Json placed = t.send(s, "/order/addTicketOrder.action", t.cardBooking(s));
               if (placed["status"] != "200") return failed(placed);
               t.vars["orderId"] = placed["data"][0].value("orderId", "");
               t.vars["orderCode"] = placed["data"][0].value("orderCode", "");
               return std::string();
           }}},
         travelRead(kFlight, "02"),
         {"wallet 326.50 coupons 1250 card 0.00 | orders 45 | no order",
          "wallet 326.50 coupons 1320 card 0.00 | orders 46 | detail 2 cash 1532.60 | list 2 cash 1532.60 | cashier 1"},
         earnedWhenPaid(kFlight, "02", "1320"),
         false,
         "326.50",
         [](C& t, S& s) {
             auto o = t.order(s, kFlight);
             return std::string(o && o->status == sandbox::PayStatus::Paid ? "1532.60" : "0.00");
         }},
        {"TicketReplaced",
         {},
         {{"two adults for the day", 0,
           [](C& t, S& s) {
               Json bought = t.buyTickets(s, 2);
               return numberIn(bought, "code", -1) == 0 ? std::string() : failed(bought);
           }},
          {"50.00 from the wallet", 60, payFrom(kLocal, "08", 5000, "ZFB_APP")},
          {"one adult instead", 120,
           [](C& t, S& s) {
               Json bought = t.buyTickets(s, 1);
               if (numberIn(bought, "code", -1) != 0) return failed(bought);
               t.vars["orderId"] = bought["data"].value("c2b_order_id", "");
               t.vars.erase("orderCode");
               return std::string();
           }},
          {"pay from the wallet", 180, payFrom(kLocal, "08", 0, "vtr_wallet")}},
         [](C& t, S& s) { return t.balances(s) + " | " + t.ticketViews(s); },
         {"wallet 326.50 coupons 1250 card 0.00 | orders 0 | no order",
          "wallet 326.50 coupons 1210 card 0.00 | orders 1 TO2O202600000001 360.00 40 待支付 | cashier 0",
          "wallet 276.50 coupons 1210 card 0.00 | orders 1 TO2O202600000001 360.00 40 待支付 | cashier 0",
          "wallet 326.50 coupons 1230 card 0.00 | orders 1 TO2O202600000003 180.00 20 待支付 | cashier 0",
          "wallet 146.50 coupons 1230 card 0.00 | orders 1 TO2O202600000003 180.00 20 钱包支付 | cashier 1"}},
        {"RedPacketExpires",
         {},
         {{"20 coupons to 李娜", 0,
sendPacket},
          {"a week on, the packets sent", 7 * 86400 + 60,
           [](C& t, S& s) {
               t.call(s, t.portal(s, "send_red_packet_list"), "", {{"page", "1"}, {"num_per_page", "1"}});
               return std::string();
           }}},
         [](C& t, S& s) {
             Json sent = t.call(s, t.portal(s, "send_red_packet_list"), "", {{"page", "1"}, {"num_per_page", "1"}});
             const Json& newest = sent["data"]["items"][0];
             // 李娜 never opens it (what she reads a week on tells of her own bills, not of the packet).
             return t.balances(s) + " | sent " + std::to_string(sent["data"].value("total", -1)) + ", the newest " +
                    std::to_string(newest.value("total_amount", -1)) + " " + newest.value("greetings", "") + " " +
                    std::to_string(newest.value("status", -9));
         },
         {"wallet 326.50 coupons 1250 card 0.00 | sent 24, the newest 10 生日快乐，天天开心！ 1",
          "wallet 326.50 coupons 1230 card 0.00 | sent 25, the newest 20 新年快乐 0",
          "wallet 326.50 coupons 1250 card 0.00 | sent 25, the newest 20 新年快乐 -1"},
         [](C& t, S& s) {
             Json sent = t.call(s, t.portal(s, "send_red_packet_list"), "", {{"page", "1"}, {"num_per_page", "50"}});
             // Each packet sent after the member's 24 took 20 until it went back.
             int held = 0;
             const int mine = sent["data"].value("total", 24) - 24;
             for (int i = 0; i < mine && i < static_cast<int>(sent["data"]["items"].size()); ++i)
                 if (sent["data"]["items"][i].value("status", 0) != -1) ++held;
             return std::to_string(1250 - 20 * held);
         }},
        {"TicketsRefusedForCoupons",
         [](C&, S& s) { s.server->ledger().setCoupons(kMember, 30); },
         {{"one adult", 0,
           [](C& t, S& s) {
               Json bought = t.buyTickets(s, 1);
               return numberIn(bought, "code", -1) == 0 ? std::string() : failed(bought);
           }},
          {"two adults, refused", 60, refusedWith([](C& t, S& s) { return t.buyTickets(s, 2); }, "现金券不足")},
          {"pay the first from the wallet", 120, payFrom(kLocal, "08", 0, "vtr_wallet")}},
         [](C& t, S& s) { return t.balances(s) + " | " + t.ticketViews(s); },
         {"wallet 326.50 coupons 30 card 0.00 | orders 0 | no order",
          "wallet 326.50 coupons 10 card 0.00 | orders 1 TO2O202600000001 180.00 20 待支付 | cashier 0",
          "wallet 326.50 coupons 10 card 0.00 | orders 1 TO2O202600000001 180.00 20 待支付 | cashier 0",
          "wallet 146.50 coupons 10 card 0.00 | orders 1 TO2O202600000001 180.00 20 钱包支付 | cashier 1"},
         [](C&, S&) { return std::string("30"); },
         false},  // ten coupons buy no other ticket
        // An hour's table: 45.00 and 15 coupons, or 60.00 without coupons; ten coupons are too few.
        {"TableRefusedForCoupons",
         [](C&, S& s) { s.server->ledger().setCoupons(kMember, 10); },
         {openTable,
          closeTable,
          {"the cashier's order without coupons", 3660,
           [](C& t, S& s) {
               Json made = t.tableOrder(s, t.tableOrderId(s), false);
               return numberIn(made, "code", -1) == 0 ? std::string() : failed(made);
           }},
          {"an order with coupons, refused", 3690,
           refusedWith([](C& t, S& s) { return t.tableOrder(s, t.tableOrderId(s)); }, "现金券不足")},
          {"the club card, refused", 3720, refusedWith(payTableByCard, "现金券不足")},
          {"the cashier's order from the wallet", 3780, payFrom(kLocal, "08", 0, "vtr_wallet")}},
         tableRead,
         {"wallet 326.50 coupons 10 card 0.00 | club card 500.00 | table 1   | bills 0 0 0 tables 0 0 0 | no order",
          "wallet 326.50 coupons 10 card 0.00 | club card 500.00 | table 2 1 0.00 | bills 0 0 0 tables 0 0 0 | no order",
          "wallet 326.50 coupons 10 card 0.00 | club card 500.00 | table 1 0 45.00 | bills 0 0 0 tables 0 0 0 | no "
          "order",
          "wallet 326.50 coupons 10 card 0.00 | club card 500.00 | table 1 0 45.00 | bills 0 0 0 tables 1 0 0 | "
          "cashier 0",
          "wallet 326.50 coupons 10 card 0.00 | club card 500.00 | table 1 0 45.00 | bills 0 0 0 tables 1 0 0 | "
          "cashier 0",
          "wallet 326.50 coupons 10 card 0.00 | club card 500.00 | table 1 0 45.00 | bills 0 0 0 tables 1 0 0 | "
          "cashier 0",
          "wallet 266.50 coupons 10 card 0.00 | club card 500.00 | table 1   | bills 0 0 0 tables 0 1 0 | cashier 1"},
         [](C&, S&) { return std::string("10"); }},
        {"TwoDevicesPayOneOrder",
         [](C&, S& s) { s.server->ledger().setWallet(kMember, 100000); },
         {{"place", 0, placeMall}, {"two devices pay it at once", 60, [](C& t, S& s) { return t.twoDevicesPay(s); }}},
         mallRead,
         {"wallet 1000.00 coupons 1250 card 0.00 | orders 0 | no order",
          "wallet 1000.00 coupons 1240 card 0.00 | orders 1 | detail 10 待付款 due 266.70 | list 10 待付款 due 266.70 "
          "| cashier 0",
          "wallet 733.30 coupons 1240 card 0.00 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | "
          "cashier 1"},
         {},
         true,
         "1000.00"},
        // The member's own placing, signed as the app sends it: nothing a refused placing claimed holds
        // the member's retry back.
        {"MallThroughTheApp",
         {},
         {{"place through the app", 0,
           [](C& t, S& s) { return t.placeByApp(s, {{"100336001", 1}, {"100343001", 3}}); }},
          {"pay from the wallet", 60, payFrom(kMall, "01", 0, "vtr_wallet")}},
         mallRead,
         {"wallet 326.50 coupons 1250 card 0.00 | orders 0 | no order",
          "wallet 326.50 coupons 1240 card 0.00 | orders 1 | detail 10 待付款 due 266.70 | list 10 待付款 due 266.70 | "
          "cashier 0",
          "wallet 59.80 coupons 1240 card 0.00 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | "
          "cashier 1"},
         {},
         true,
         "326.50"},
        {"CarInsurance",
         [](C& t, S& s) { t.carOrders(s, "10"); },  // the member's history of car orders, seeded once
         {{"quote and place", 0, [](C& t, S& s) { return t.placeCarOrder(s); }},
          {"the insurer's payment address", 60,
           [](C& t, S& s) {
               if (t.var("policy").empty()) t.carOrder(s);
               Json address = t.call(s, "/insurance/car/getInsurancePaymentUrl.action", "", {},
                                     Json{{"bizPolicyNo", t.var("policy")}}.dump());
               if (address["status"] != "200") return failed(address);
               t.vars["payUrl"] = address["data"].value("paymentUrl", "");
               return std::string();
           },
           "payUrl"},
          {"paid on the insurer's page", 120,
           [](C& t, S& s) {
               const std::string url = t.var("payUrl");
               auto page = s.client->Get("/insurer/pay/confirm?" + url.substr(url.find("token=")));
               return page && page->body.find("支付成功") != std::string::npos
                          ? std::string()
                          : std::string(page ? page->body : "no answer");
           },
           nullptr, "payUrl"}},
         [](C& t, S& s) { return t.balances(s) + " | " + t.carViews(s); },
         {"wallet 326.50 coupons 1250 card 0.00 | unpaid 25 paid 45 | no order",
          "wallet 326.50 coupons 1250 card 0.00 | unpaid 26 paid 45 | 10 6439.44",
          "wallet 326.50 coupons 1250 card 0.00 | unpaid 26 paid 45 | 10 6439.44",
          "wallet 326.50 coupons 1768 card 0.00 | unpaid 25 paid 46 | 30 6439.44"},
         [](C& t, S& s) {
             auto o = t.carOrder(s);
             return std::string(o && o->value("orderStatus", "") == "30" ? "1768" : "1250");
         }},
        {"MallRefundedWhole",
         {},
         {{"place", 0, placeMallWith("100336001:1")},  // the sparkling wine alone (150.00, 7 coupons)
          {"pay from the wallet", 60, payFrom(kMall, "01", 0, "vtr_wallet")},
          wineBack,
          caseApproved,
          caseRefunded},
         caseRead,
         {"wallet 326.50 coupons 1250 card 0.00 | orders 0 | no order | no case",
          "wallet 326.50 coupons 1243 card 0.00 | orders 1 | detail 10 待付款 due 165.00 | list 10 待付款 due 165.00 | cashier 0 | no case",
          "wallet 161.50 coupons 1243 card 0.00 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | cashier 1 | no case",
          "wallet 161.50 coupons 1243 card 0.00 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | cashier 1 | case 待审核",
          "wallet 161.50 coupons 1243 card 0.00 | orders 1 | detail 30 待发货 due 0.00 | list 30 待发货 due 0.00 | cashier 1 | case 审核通过",
          // Every piece back before shipment: the order closes and its freight goes back too.
          "wallet 326.50 coupons 1250 card 0.00 | orders 1 | detail -20 已退款 due 0.00 | list -20 已退款 due 0.00 | cashier 1 | case 已退款 150.00 0.00 7"}},
    };
    return table;
}

// Runs one road in a child process of this program, whose sandbox ends itself at the named commit.
class CrashPointChild : public CrashPoints {};

TEST_F(CrashPointChild, RunsTheRoadItIsNamed) {
    const char* name = std::getenv(kRoadVar);
    if (!name) return;  // only as a child
    const Road* road = nullptr;
    for (const auto& r : roads())
        if (r.name == name) road = &r;
    ASSERT_TRUE(road) << name;
    const int crashAt = std::atoi(std::getenv(kAtVar));
    if (crashAt > 0) settings["sandbox"]["crashAfterCommit"] = crashAt;
    std::FILE* log = std::fopen(std::getenv(kLogVar), "w");
    ASSERT_TRUE(log);
    at(*road, 0);
    // Signed in before the road, so the child's commits are the road's and its start's.
    Sandbox s = openOver(
        settings, std::getenv(kDirVar), [this] { return clockAt.load(); }, 0, fixtures);
    s.token = std::getenv(kTokenVar);
    for (std::size_t i = 0; i < road->steps.size(); ++i) {
        std::fprintf(log, "step %zu\n", i);
        std::fflush(log);
        at(*road, i);
        const std::string wrong = road->steps[i].run(*this, s);
        ASSERT_EQ(wrong, "") << road->steps[i].name;
        for (const auto& [k, v] : vars) std::fprintf(log, "var %s %s\n", k.c_str(), v.c_str());
        std::fflush(log);
    }
    close(s);
    std::fclose(log);
}

// What the two kinds of cut share: the road prepared, the money that went in checked, and the road
// walked on to its end.
class RoadWalk : public CrashPoints {
public:
    explicit RoadWalk(std::size_t index) : road_(roads()[index]) {}
    void SetUp() override {
        CrashPoints::SetUp();
        fixtures = smallFixtures();
    }

protected:
    void prepare(const std::filesystem::path& folder) {
        at(road_, 0);
        Sandbox s = openOnDevice(folder);
        token_ = s.token;
        if (road_.prepare) road_.prepare(*this, s);
        start_ = statements(s);
        close(s);
    }
    // The member's wallet and coupon statements as the member centre shows them (their first page and
    // totals), with the balances.
    struct Statements {
        std::int64_t wallet = 0, coupons = 0;  // the balances, in cents and coupons
        std::int64_t walletTotal = 0, couponTotal = 0;
        std::vector<std::int64_t> walletRows, couponRows;  // the first page's amounts, newest first
    };
    Statements statements(Sandbox& s) {
        auto page = [&](const char* path, std::int64_t& total, std::vector<std::int64_t>& rows) {
            Json reply =
                send(s, path, sign(s, "", {}, Json{{"userId", kMember}, {"pageNo", "1"}, {"pageSize", "50"}}.dump()));
            const Json data = reply.value("data", Json::object());
            EXPECT_TRUE(data.contains("totalCount")) << path << " " << reply.dump();
            total = std::atoll(data.value("totalCount", std::string("0")).c_str());
            for (const auto& row : data.value("items", Json::array())) {
                const std::string amount = row.value("tradeAmount", "");
                const bool minus = !amount.empty() && amount[0] == '-';
                const std::string digits =
                    amount.empty() || (amount[0] != '-' && amount[0] != '+') ? amount : amount.substr(1);
                rows.push_back((minus ? -1 : 1) * centsOf(digits));
            }
        };
        Statements out;
        out.wallet = centsOf(wallet(s));
        out.coupons = std::atoll(coupons(s).c_str());
        page("/user/queryUserCashAccountTradeStream.action", out.walletTotal, out.walletRows);
        page("/user/queryUserVirtualAccountTradeStream.action", out.couponTotal, out.couponRows);
        return out;
    }
    // The rows the statements gained since the road's start (the newest of their first page) move
    // each balance from where it stood then to where it stands: a statement kept apart from its
    // balance (a row or a count a rollback left) reads apart.
    Statements statementsAgree(Sandbox& s) {
        const Statements now = statements(s);
        auto agree = [](const char* what, std::int64_t total, std::int64_t totalAtStart,
                        const std::vector<std::int64_t>& rows, std::int64_t balance, std::int64_t balanceAtStart,
                        std::int64_t unit) {
            const std::int64_t added = total - totalAtStart;
            ASSERT_TRUE(added >= 0 && added <= static_cast<std::int64_t>(rows.size()))
                << what << ": " << added << " rows since the start, " << rows.size() << " on the first page";
            std::int64_t moved = 0;
            for (std::int64_t k = 0; k < added; ++k) moved += rows[static_cast<std::size_t>(k)];
            EXPECT_EQ(moved / unit, balance - balanceAtStart)
                << what << ": the " << added << " rows since the start against the balance";
        };
        agree("the wallet statement", now.walletTotal, start_.walletTotal, now.walletRows, now.wallet, start_.wallet,
              1);
        // A coupon row's amount is read as coupons ("7"), not cents.
        agree("the coupon statement", now.couponTotal, start_.couponTotal, now.couponRows, now.coupons, start_.coupons,
              100);
        return now;
    }
    Statements start_;  // as the road starts
    // What went in stays: the wallet with the orders' wallet parts, the card's charges with the
    // orders' outside parts, the coupon account with what the orders hold.
    void conserved(Sandbox& s) {
        // The balances as the statements were read with them, in the same state.
        const Statements read = statementsAgree(s);
        std::int64_t walletParts = 0, outsideParts = 0, held = 0;
        auto& ledger = s.server->ledger();
        for (const auto& o : ledger.all()) {
            // The fixtures' history apart from the road's own order (a fee of a seeded ticket).
            if (o.memberId != kMember || (seeded(o) && o.orderId != var("orderId"))) continue;
            walletParts += o.walletCents;
            outsideParts += o.paidCents - o.walletCents;
            held += o.couponsHeld;
            for (const auto& r : ledger.refundsOf(o.cashierType, o.orderId)) {
                walletParts -= r.walletCents;
                outsideParts -= r.outsideCents;
            }
        }
        EXPECT_EQ(yuan(read.wallet + walletParts), road_.walletIn) << "the wallet and the orders' wallet parts";
        const std::int64_t elsewhere = road_.cardElsewhere ? centsOf(road_.cardElsewhere(*this, s)) : 0;
        EXPECT_EQ(yuan(cardCharged(s) + elsewhere), yuan(outsideParts))
            << "the card's charges and the orders' card parts";
        const std::string in = road_.couponsIn ? road_.couponsIn(*this, s) : "1250";
        EXPECT_EQ(std::to_string(read.coupons + held), in) << "the coupons and what orders hold";
    }
    // Runs the road's steps from `next` to its end, each read as the table says.
    void goOn(Sandbox& s, std::size_t next) {
        for (std::size_t k = next; k < road_.steps.size(); ++k) {
            SCOPED_TRACE(std::string("then: ") + road_.steps[k].name);
            at(road_, k);
            ASSERT_EQ(road_.steps[k].run(*this, s), "");
            EXPECT_EQ(road_.read(*this, s), road_.shown[k + 1]);
            conserved(s);
        }
        if (!road_.placesAnew) return;
        // Ten minutes on the member places anew.
        SCOPED_TRACE(std::string("anew: ") + road_.steps.front().name);
        clockAt = clockAt.load() + 600;
        for (const char* name : {"orderId", "orderCode", "tn", "caseCode", "returnId", "table"}) vars.erase(name);
        EXPECT_EQ((road_.anew ? road_.anew : road_.steps.front().run)(*this, s), "");
        if (!road_.anewShown.empty()) EXPECT_EQ(road_.read(*this, s), road_.anewShown);
    }

    const Road& road_;
    std::string token_;  // the member's session of the prepared folder
};

class CrashPointRoad : public RoadWalk {
public:
    using RoadWalk::RoadWalk;
    void TestBody() override;

private:
    // The child's exit code, its output in `out`.
    int runChild(int crashAt, const std::filesystem::path& folder, const std::filesystem::path& log,
                 const std::filesystem::path& out) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            // A report file named for the parent is the parent's alone.
            if (std::string(*e).rfind("VT_CRASH_", 0) != 0 && std::string(*e).rfind("GTEST_OUTPUT=", 0) != 0)
                env.emplace_back(*e);
        env.push_back(std::string(kRoadVar) + "=" + road_.name);
        env.push_back(std::string(kAtVar) + "=" + std::to_string(crashAt));
        env.push_back(std::string(kDirVar) + "=" + folder.string());
        env.push_back(std::string(kLogVar) + "=" + log.string());
        env.push_back(std::string(kTokenVar) + "=" + token_);
        env.push_back(std::string(kDataVar) + "=" + fixtures.string());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=CrashPointChild.*";
        std::string program = exe;
        char* argv[] = {program.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, exe.c_str(), &files, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) return -1;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The step the child was in when it stopped (-1: before the first), and what it had learnt.
    static int readLog(const std::filesystem::path& log, Vars& learnt) {
        std::ifstream in(log);
        int step = -1;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("step ", 0) == 0) step = std::stoi(line.substr(5));
            if (line.rfind("var ", 0) == 0) {
                const auto space = line.find(' ', 4);
                learnt[line.substr(4, space - 4)] = space == std::string::npos ? "" : line.substr(space + 1);
            }
        }
        return step;
    }
    // A sandbox over a stopped one's folder: it shows the state before the step the stop cut short
    // or after it, and the member goes on from there.
    void afterTheStop(const std::filesystem::path& folder, int step, bool ranWhole) {
        const std::size_t steps = road_.steps.size();
        at(road_, ranWhole ? steps : static_cast<std::size_t>(std::max(step, 0)));
        Sandbox s = openOnDevice(folder);
        const std::string now = road_.read(*this, s);
        std::size_t next = 0;
        if (ranWhole) {
            EXPECT_EQ(now, road_.shown.back());
            next = steps;
        } else if (step < 0) {
            EXPECT_EQ(now, road_.shown.front());
        } else {
            const std::size_t i = static_cast<std::size_t>(step);
            if (now == road_.shown[i + 1])
                next = i + 1;
            else if (now == road_.shown[i])
                next = i;
            else
                ADD_FAILURE() << "stopped in \"" << road_.steps[i].name << "\", it reads\n  " << now
                              << "\nneither as before it\n  " << road_.shown[i] << "\nnor as after it\n  "
                              << road_.shown[i + 1];
            // What the stop took away with a step's answer is asked for again from the step that tells it.
            if (next < steps && road_.steps[next].needs && var(road_.steps[next].needs).empty()) {
                const std::string needed = road_.steps[next].needs;
                while (next > 0 && !(road_.steps[next].gives && needed == road_.steps[next].gives)) --next;
            }
        }
        conserved(s);
        goOn(s, next);
        close(s);
    }
};

void CrashPointRoad::TestBody() {
    // A stop before the first step leaves the road's start, and the member walks it whole from there:
    // each step reads as the table says.
    for (int crashAt = 1;; ++crashAt) {
        SCOPED_TRACE("stopped after commit " + std::to_string(crashAt));
        testsupport::TempDir work;
        const auto folder = work.path() / "state", log = work.path() / "steps", out = work.path() / "output";
        std::filesystem::create_directories(folder);
        vars.clear();
        prepare(folder);
        const int code = runChild(crashAt, folder, log, out);
        if (code != kCrashExit && code != 0) {
            std::ifstream in(out);
            std::stringstream text;
            text << in.rdbuf();
            FAIL() << "the child ended with " << code << ":\n" << text.str();
        }
        vars.clear();
        const int step = readLog(log, vars);
        afterTheStop(folder, step, code == 0);
        if (code == 0 || HasFatalFailure()) {
            // Every road commits at least once: a first child that ran whole never stopped itself.
            EXPECT_GT(crashAt, 1) << "the sandbox never ended itself at a commit";
            RecordProperty("crashPoints", crashAt - 1);
            break;
        }
    }
}

// The road walked where one fault strikes the nth time it can within a step, for each step and
// n = 1, 2, ... until the step gives it fewer chances: the nth commit is refused (as a full disk
// refuses it), or the nth statement run inside the work of a request (or a store's own unit) fails
// as it steps. The step that met it tells the member the server is busy and leaves the state before
// it, or tells it went through and leaves the state after it; memory and the file read alike; and
// the member goes on from there.
// The faults strike twice. First in the sandbox that walks the road, where each step meets them with
// what the requests before it left in memory (orders, trades and members read, marks set by writes):
// told the server is busy, the member asks again at once and meets the next fault (every commit, the
// statements at doubling counts), until the step goes through, and that sandbox walks on to the
// road's end; after each fault a start over a copy of its folder reads what it answered, and goes
// no further (the walking sandbox goes on from there, and its rows are mostly a step's start). Then
// each fault from the step's own start, in a sandbox started over a copy of the folder as that walk
// began the step: nothing in its memory but what reading the road made, and a road of many statements
// is not walked again to reach each fault. Most faults of a step leave the same rows behind; the road
// from those is read after a restart and walked to its end once, not once for each fault.
class FaultedRoad : public RoadWalk {
public:
    enum class Fault { RefusedCommit, FailedStatement };
    FaultedRoad(std::size_t road, Fault fault) : RoadWalk(road), fault_(fault) {}
    void TestBody() override;

private:
    const Fault fault_;
    // The places the member went on from after a fault (the folder's rows, the time, the step and
    // what the member had learnt), with what a sandbox started there read: a start at the same place
    // reads the same and goes the same way, so each is walked once.
    std::map<std::size_t, std::string> wentOnFrom_;
    // The same of the walking sandbox's places, where that sandbox itself goes on: a start over one
    // is read, not walked on (its rows are a step's start, which the faults from there walk on from).
    std::map<std::size_t, std::string> readInWalk_;
    // Arms the nth fault from now; 0 disarms it.
    void strike(sandbox::StateDatabase& database, std::uint64_t n) const {
        if (fault_ == Fault::RefusedCommit)
            database.refuseCommit(n);
        else
            database.failStatement(n);
    }
    std::uint64_t struck(const sandbox::StateDatabase& database) const {
        return fault_ == Fault::RefusedCommit ? database.refusedCommits() : database.failedStatements();
    }
    // The state folder and what the member had learnt as a step begins.
    struct StepStart {
        std::filesystem::path folder;
        Vars learnt;
    };
    // Walks the road in one sandbox with the faults struck in it, keeping each step's start under `into`.
    std::vector<StepStart> walkStruck(const std::filesystem::path& into);
    std::vector<int> struckWalking_;  // faults each step met in the walking sandbox
    // The nth fault of step `i` in the walking sandbox over `folder`: false once the step went through.
    bool struckWalking(Sandbox& s, const std::filesystem::path& folder, std::size_t i, int n,
                       const std::filesystem::path& work);
    // A sandbox over a step's start as the member meets it: started when the step before ended, the
    // road read as it stood then (what a first request of the start makes is made), then the step's time.
    Sandbox openBefore(const std::filesystem::path& folder, std::size_t i) {
        at(road_, i == 0 ? 0 : i - 1);
        Sandbox s = openOnDevice(folder);
        EXPECT_EQ(road_.read(*this, s), road_.shown[i]) << "as " << road_.steps[i].name << " begins";
        at(road_, i);
        return s;
    }
    // Step `i` from its start with the nth fault of the step: false when the step gave it no nth
    // chance.
    bool struckIn(const StepStart& from, std::size_t i, int n, const std::filesystem::path& work);
    // Step `i` run with its nth fault armed: its answer ("" when it went through), and whether the
    // fault struck.
    std::pair<std::string, bool> runStruck(Sandbox& s, std::size_t i, int n);
    // What memory shows after a fault met in step `i`: the state before the step when the member was
    // told it failed (as the step before ended, since a running table's amount grows), after it when
    // told it went through; the money adds up.
    std::string readAfterFault(Sandbox& s, std::size_t i, const std::string& answer);
    // A start over `folder` reads what memory showed (`now`), and the first start at each place walks
    // on from step `next`. A folder the walking sandbox still holds is started over as a copy in
    // `copy`, once a place, and only read.
    void restartedAt(const std::filesystem::path& folder, const std::string& now, std::size_t next,
                     const std::filesystem::path& copy = {});
};

std::vector<FaultedRoad::StepStart> FaultedRoad::walkStruck(const std::filesystem::path& into) {
    std::vector<StepStart> starts;
    const auto folder = into / "walked";
    struckWalking_.assign(road_.steps.size(), 0);
    vars.clear();
    at(road_, 0);
    Sandbox s = openOnDevice(folder);
    if (road_.prepare) road_.prepare(*this, s);
    start_ = statements(s);
    for (std::size_t i = 0; i < road_.steps.size(); ++i) {
        starts.push_back({into / ("step" + std::to_string(i)), vars});
        copyLive(folder, starts.back().folder);
        at(road_, i == 0 ? 0 : i - 1);
        EXPECT_EQ(road_.read(*this, s), road_.shown[i]) << "as " << road_.steps[i].name << " begins";
        // Every commit of the step; of its statements the 1st, 2nd, 4th, 8th...: a step runs dozens, and
        // each from the step's own start meets its fault below.
        for (int n = 1;; n = fault_ == Fault::RefusedCommit ? n + 1 : 2 * n) {
            SCOPED_TRACE((fault_ == Fault::RefusedCommit ? "commit " : "statement ") + std::to_string(n) + " of \"" +
                         road_.steps[i].name + "\" struck in the sandbox that walked the road");
            testsupport::TempDir work;
            const bool again = struckWalking(s, folder, i, n, work.path());
            if (HasFatalFailure()) return {};
            if (!again) break;
        }
    }
    EXPECT_EQ(road_.read(*this, s), road_.shown.back()) << "walked to the end";
    goOn(s, road_.steps.size());
    close(s);
    return starts;
}

bool FaultedRoad::struckWalking(Sandbox& s, const std::filesystem::path& folder, std::size_t i, int n,
                                const std::filesystem::path& work) {
    at(road_, i);
    const auto [answer, hit] = runStruck(s, i, n);
    if (!hit) {
        EXPECT_EQ(answer, "") << road_.steps[i].name;
        return false;
    }
    ++struckWalking_[i];
    const std::string now = readAfterFault(s, i, answer);
    if (HasFatalFailure()) return false;
    // The member goes on in this sandbox; a start over a copy of its folder reads the same.
    const Vars learnt = vars;
    const double clock = clockAt.load();
    restartedAt(folder, now, answer.empty() ? i + 1 : i, work / "state");
    vars = learnt;
    clockAt = clock;
    return !answer.empty();
}

std::pair<std::string, bool> FaultedRoad::runStruck(Sandbox& s, std::size_t i, int n) {
    auto& database = s.server->stateDatabase();
    const std::uint64_t before = struck(database);
    strike(database, static_cast<std::uint64_t>(n));
    std::string answer;
    try {
        answer = road_.steps[i].run(*this, s);
    } catch (const Json::exception& e) {
        ADD_FAILURE() << road_.steps[i].name << ": its answer read wrong: " << e.what();
        answer = std::string("thrown: ") + e.what();
    } catch (const std::exception& e) {  // a store the test calls directly (a session made)
        answer = std::string("thrown: ") + e.what();
    }
    strike(database, 0);
    return {answer, struck(database) != before};
}

std::string FaultedRoad::readAfterFault(Sandbox& s, std::size_t i, const std::string& answer) {
    SCOPED_TRACE(std::string("struck in: ") + road_.steps[i].name);
    if (!answer.empty()) at(road_, i == 0 ? 0 : i - 1);
    const std::string now = road_.read(*this, s);
    if (answer.empty()) {
        EXPECT_EQ(now, road_.shown[i + 1]) << "told it went through";
    } else {
        if (answer.rfind("thrown: ", 0) != 0)
            EXPECT_NE(answer.find("服务器繁忙，请稍后重试"), std::string::npos) << answer;
        EXPECT_EQ(now, road_.shown[i]) << "told it failed: " << answer;
    }
    conserved(s);
    return now;
}

void FaultedRoad::restartedAt(const std::filesystem::path& folder, const std::string& now, std::size_t next,
                              const std::filesystem::path& copy) {
    std::string place = stateHeld(folder) + "\n" + std::to_string(clockAt.load()) + " " + std::to_string(next);
    for (const auto& [k, v] : vars) place += "\n" + k + "=" + v;
    const std::size_t placeKey = std::hash<std::string>{}(place);
    auto& known = copy.empty() ? wentOnFrom_ : readInWalk_;
    if (const auto read = known.find(placeKey); read != known.end()) {
        EXPECT_EQ(read->second, now) << "after a restart";
        return;
    }
    if (!copy.empty()) copyLive(folder, copy);
    Sandbox again = openOnDevice(copy.empty() ? folder : copy);
    const std::string restarted = road_.read(*this, again);
    EXPECT_EQ(restarted, now) << "after a restart";
    known.emplace(placeKey, restarted);
    if (copy.empty()) goOn(again, next);
    close(again);
}

bool FaultedRoad::struckIn(const StepStart& from, std::size_t i, int n, const std::filesystem::path& work) {
    const auto folder = work / "state";
    std::filesystem::copy(from.folder, folder, std::filesystem::copy_options::recursive);
    vars = from.learnt;
    Sandbox s = openBefore(folder, i);
    const auto [answer, hit] = runStruck(s, i, n);
    if (!hit) {
        close(s);
        EXPECT_EQ(answer, "") << road_.steps[i].name;
        return false;
    }
    std::string now = readAfterFault(s, i, answer);
    std::size_t next = answer.empty() ? i + 1 : i;
    if (fault_ == Fault::RefusedCommit && answer.find("服务器繁忙，请稍后重试") != std::string::npos) {
        // Nothing the refused request left in memory holds the member back.
        SCOPED_TRACE("tried again at once");
        at(road_, i);
        EXPECT_EQ(road_.steps[i].run(*this, s), "");
        now = road_.read(*this, s);
        EXPECT_EQ(now, road_.shown[i + 1]);
        conserved(s);
        next = i + 1;
    }
    close(s);
    if (HasFatalFailure()) return true;
    // The file holds what memory showed.
    restartedAt(folder, now, next);
    return true;
}

void FaultedRoad::TestBody() {
    const bool commits = fault_ == Fault::RefusedCommit;
    testsupport::TempDir kept;
    const auto starts = walkStruck(kept.path());
    ASSERT_EQ(starts.size(), road_.steps.size());
    int faults = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        int met = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE((commits ? "commit " : "statement ") + std::to_string(n) + " of \"" + road_.steps[i].name +
                         (commits ? "\" refused" : "\" failed"));
            testsupport::TempDir work;
            if (!struckIn(starts[i], i, n, work.path())) break;
            ++met;
            if (HasFatalFailure()) return;
        }
        // What a step meets from its start it meets with the memory of the road behind it too.
        if (met > 0)
            EXPECT_GT(struckWalking_[i], 0) << "no fault struck in the walking sandbox: " << road_.steps[i].name;
        faults += met;
    }
    EXPECT_GT(faults, 0) << (commits ? "the road never committed" : "the road ran no statement");
    RecordProperty(commits ? "commits" : "statements", faults);
    int walking = 0;
    for (int met : struckWalking_) walking += met;
    RecordProperty("struckWalking", walking);
    RecordProperty("wentOnFrom", static_cast<int>(wentOnFrom_.size()));
}

// The road walked whole in one sandbox and the member placing anew at its end: each start serves on a
// port of its own, so no text the state database keeps holds this start's address.
class AddressFreeRoad : public RoadWalk {
public:
    using RoadWalk::RoadWalk;
    void TestBody() override {
        testsupport::TempDir work;
        at(road_, 0);
        Sandbox s = openOnDevice(work.path());
        const std::string address = "127.0.0.1:" + std::to_string(s.server->port());
        if (road_.prepare) road_.prepare(*this, s);
        for (std::size_t i = 0; i < road_.steps.size(); ++i) {
            at(road_, i);
            ASSERT_EQ(road_.steps[i].run(*this, s), "") << road_.steps[i].name;
        }
        road_.read(*this, s);  // the lists, which fill the member's histories
        if (road_.placesAnew) {
            clockAt = clockAt.load() + 600;
            for (const char* name : {"orderId", "orderCode", "tn", "caseCode", "returnId", "table"}) vars.erase(name);
            ASSERT_EQ(road_.steps.front().run(*this, s), "") << "anew";
        }
        close(s);
        std::string held;
        for (const auto& text : textsHolding(work.path(), address)) held += "\n  " + text;
        EXPECT_EQ(held, "") << "texts holding " << address;
    }
};

namespace {
// One CTest entry per road, so the roads run side by side.
const bool crashPointRoadsRegistered = [] {
    for (std::size_t i = 0; i < CrashPoints::roads().size(); ++i)
        ::testing::RegisterTest(("CrashPoint" + CrashPoints::roads()[i].name).c_str(), "StopsAfterEachCommit", nullptr,
                                nullptr, __FILE__, __LINE__,
                                [i]() -> CrashPointRoad* { return new CrashPointRoad(i); });
    for (std::size_t i = 0; i < CrashPoints::roads().size(); ++i)
        ::testing::RegisterTest(("CommitRefused" + CrashPoints::roads()[i].name).c_str(), "AtEachCommitOfTheRoad",
                                nullptr, nullptr, __FILE__, __LINE__, [i]() -> FaultedRoad* {
                                    return new FaultedRoad(i, FaultedRoad::Fault::RefusedCommit);
                                });
    // Every road meets a statement failing inside its requests: a step that reads first and sends
    // what it read reports the read's failure as its own.
    for (std::size_t i = 0; i < CrashPoints::roads().size(); ++i)
        ::testing::RegisterTest(("StatementFailed" + CrashPoints::roads()[i].name).c_str(), "AtEachStatementOfTheRoad",
                                nullptr, nullptr, __FILE__, __LINE__, [i]() -> FaultedRoad* {
                                    return new FaultedRoad(i, FaultedRoad::Fault::FailedStatement);
                                });
    return true;
}();
const bool addressFreeRoadsRegistered = [] {
    for (std::size_t i = 0; i < CrashPoints::roads().size(); ++i)
        ::testing::RegisterTest(("AddressFree" + CrashPoints::roads()[i].name).c_str(), "WhenWalkedWhole", nullptr,
                                nullptr, __FILE__, __LINE__,
                                [i]() -> AddressFreeRoad* { return new AddressFreeRoad(i); });
    return true;
}();
}  // namespace

}  // namespace sandboxtest
