#pragma once
// Sandboxes over one state folder, for the hotel and flight orders, travellers and addresses: each
// request is signed as the app signs it, with a time stamp of its own unless a test sends one
// request twice on purpose.
#include "MemberForms.h"
#include "SandboxTestSupport.h"
#include "sandbox/lib/mall/PictureDrawing.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace sandboxtest {

// The travel orders' table as the first versions kept it, records alone, made from the current one.
inline constexpr const char* kTravelRecordsAlone =
    "DROP INDEX travel_orders_code; DROP INDEX travel_orders_seats_held; DROP INDEX travel_orders_stays; "
    "DROP INDEX travel_orders_trips_held; DROP INDEX travel_orders_listed; "
    "ALTER TABLE travel_orders DROP COLUMN order_code; ALTER TABLE travel_orders DROP COLUMN sku; "
    "ALTER TABLE travel_orders DROP COLUMN rate; ALTER TABLE travel_orders DROP COLUMN status; "
    "ALTER TABLE travel_orders DROP COLUMN seats; ALTER TABLE travel_orders DROP COLUMN created_ms; "
    "ALTER TABLE travel_orders DROP COLUMN deleted; ALTER TABLE travel_orders DROP COLUMN trip; "
    "ALTER TABLE travel_orders DROP COLUMN stay_end";

class TravelSandboxTest : public SandboxTest {
protected:
    static constexpr double kNewYearMorning = 1767225600;  // 2026-01-01 08:00 Beijing time
    static constexpr const char* kImei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39";
    static constexpr const char* kMember = "100861";  // wallet 326.50

    using Sandbox = StateSandbox;
    // A request ready to send: the same one sent twice is a replay.
    struct Signed {
        Fields fields;
        httplib::Headers headers;
    };

    testsupport::TempDir state;  // outlives the sandboxes below
    long long sent = 0;          // requests signed so far: each gets its own millisecond
    // The sandbox's clock and the requests' time stamps; a test moves it to let time pass.
    std::atomic<double> clockAt{kNewYearMorning};
    std::filesystem::path fixtures;   // the sandbox's own when empty
    std::string appMember = kMember;  // the member the app is signed in as

    Sandbox openSandbox(int port = 0) { return openSandboxOver(state.path(), port); }
    Sandbox openSandboxOver(const std::filesystem::path& folder, int port = 0) {
        Sandbox s = openOver(
            settings, folder, [this] { return clockAt.load(); }, port, fixtures);
        s.token = s.server->createSession(appMember);
        return s;
    }
    // The same with the member's device signed in too: the local services know the member by it.
    Sandbox openOnDevice(const std::filesystem::path& folder) {
        Sandbox s = openSandboxOver(folder);
        s.server->createSession(kMember, kImei);
        return s;
    }
    Sandbox openOnDevice() { return openOnDevice(state.path()); }
    // A signed request of the business ("02" flights, "03" hotels, "" none) with its fields.
    Signed sign(const Sandbox& s, const std::string& business, const Fields& extra, const std::string& data = "") {
        std::string stamp = std::to_string(static_cast<long long>(std::llround(clockAt.load() * 1000)) + ++sent);
        Fields f = signedEnvelope(settings, s.token, data.empty() ? "{}" : data, kImei, stamp);
        if (data.empty())
            f.erase(std::remove_if(f.begin(), f.end(), [](const auto& p) { return p.first == "data"; }), f.end());
        if (!business.empty()) setField(f, "businessType", business);
        setField(f, "userId", appMember);  // the app names its own member
        for (const auto& [k, v] : extra) setField(f, k, v);
        return {f, installationHeaders(settings, kImei, stamp)};
    }
    Json send(Sandbox& s, const std::string& path, const Signed& request) {
        return parse(
            s.client->Post(path, request.headers, formBody(request.fields), "application/x-www-form-urlencoded"));
    }
    Json call(Sandbox& s, const std::string& path, const std::string& business, const Fields& extra) {
        return send(s, path, sign(s, business, extra));
    }
    static std::string messageOf(const Json& reply) {
        return reply.contains("error_msg") ? reply["error_msg"].value("msg", std::string()) : std::string();
    }

    // ----- hotels
    // A prepaid room of the hotel 300001 for the night of 2026-01-08.
    static constexpr const char* kRoomSku = "30000101B-20260108-1";
    Json roomStock(Sandbox& s, const std::string& sku = kRoomSku, int rooms = 1) {
        const std::string arrival = sku.substr(sku.find('-') + 1, 4) + "-" + sku.substr(sku.find('-') + 5, 2) + "-" +
                                    sku.substr(sku.find('-') + 7, 2) + " 18:00:00";
        return call(s, "/product/getProductSKUStock.action", "03",
                    {{"productSKUId", sku},
                     {"expandedRequest", Json{{"latestArrivalTime", arrival}, {"roomNumber", rooms}}.dump()}});
    }
    // The booking of a one-night rate as the form sends it, for the traveller 7001 (张伟), with the
    // total the stock check answered.
    Signed hotelBooking(Sandbox& s, int rooms = 1, const std::string& sku = kRoomSku) {
        return hotelBookingAt(s, roomStock(s, sku, rooms), rooms, sku);
    }
    // The same at the total of a stock check already answered.
    Signed hotelBookingAt(Sandbox& s, const Json& stock, int rooms = 1, const std::string& sku = kRoomSku) {
        const std::string day = sku.substr(sku.find('-') + 1, 8);
        const std::string start = day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6, 2);
        std::tm t{};
        t.tm_year = std::stoi(day.substr(0, 4)) - 1900;
        t.tm_mon = std::stoi(day.substr(4, 2)) - 1;
        t.tm_mday = std::stoi(day.substr(6, 2)) + 1;
        std::time_t next = timegm(&t);
        char end[16];
        std::strftime(end, sizeof end, "%Y-%m-%d", std::gmtime(&next));
        const std::string total =
            stock.contains("data") ? stock["data"].value("totalAmount", std::string()) : std::string();
        return sign(
            s, "03",
            {{"orderItemList", Json::array({{{"productSKUCode", sku}, {"quantity", std::to_string(rooms)}}}).dump()},
             {"startTimeSpan", start},
             {"endTimeSpan", std::string(end)},
             {"latestArrivalTime", start + " 18:00:00"},
             {"contactName", "张伟"},
             {"contactPhone", "13800138000"},
             {"guestPOList", Json::array({{{"guestId", "7001"}}}).dump()},
             {"orderTotalAmount", total}});
    }
    Json bookHotel(Sandbox& s, int rooms = 1, const std::string& sku = kRoomSku) {
        Json placed = send(s, "/order/addHotelOrder.action", hotelBooking(s, rooms, sku));
        EXPECT_EQ(placed["status"], "200") << placed.dump();
        return placed.contains("data") ? placed["data"][0] : Json();
    }

    // ----- flights
    // Economy on the morning flight from Shenzhen to Beijing of 2026-01-02 for the traveller 7001
    // (张伟; 7002 王芳, 7003 张乐乐, 7004 陈思远 are the member's too).
    Signed flightBooking(const Sandbox& s, const std::string& guest = "7001",
                         const std::string& sku = "FL20260102-SZXBJS-1-Y") {
        return sign(s, "02",
                    {{"contactPhone", "13800138000"},
                     {"orderItemPOList", Json::array({{{"productSKUCode", sku}}}).dump()},
                     {"guestIdList", Json::array({guest}).dump()}});
    }
    Json bookFlight(Sandbox& s, const std::string& guest = "7001", const std::string& sku = "FL20260102-SZXBJS-1-Y") {
        Json placed = send(s, "/order/addTicketOrder.action", flightBooking(s, guest, sku));
        EXPECT_EQ(placed["status"], "200") << placed.dump();
        return placed.contains("data") ? placed["data"][0] : Json();
    }

    // A traveller of the member with a passport of its own: its contact id.
    std::string addTraveller(Sandbox& s, const std::string& name, const std::string& passport) {
        Json added = call(s, "/user/addContact.action", "",
                          {{"realName", name}, {"certificateCode", "02"}, {"certificateNumber", passport}});
        EXPECT_EQ(added["status"], "200") << added.dump();
        return added["data"].value("contactId", std::string());
    }

    // ----- orders and the cashier
    Json list(Sandbox& s, const std::string& business) {
        Json reply = call(s, "/order/orderList.action", business, {{"pageNo", "1"}, {"pageSize", "50"}});
        EXPECT_EQ(reply["status"], "200") << reply.dump();
        return reply["data"];
    }
    static const Json* orderIn(const Json& orders, const std::string& orderId) {
        for (const auto& o : orders)
            if (o.value("orderId", "") == orderId) return &o;
        return nullptr;
    }
    // The payment confirmation as the cashier sends it (amounts "%lf").
    Json confirm(Sandbox& s, const std::string& business, const std::string& orderId, const std::string& code,
                 const std::string& amount, const std::string& wallet, const std::string& channel) {
        Json data{{"orderId", orderId},  {"orderCode", code},      {"channelCode", channel},
                  {"userId", appMember}, {"walletAmount", wallet}, {"orderAmount", amount}};
        return send(s, "/pay/payConfirm.action", sign(s, business, {}, data.dump()));
    }
    // A tool path of the sandbox (standing in for a merchant, a courier or a back office).
    Json tool(Sandbox& s, const std::string& path) { return parse(s.client->Post(path, "", "text/plain")); }
    // What the bank-card service gave back to the card that paid transaction `tn`.
    std::string cardRefunded(Sandbox& s, const std::string& tn) {
        return parse(s.client->Post("/sandbox/bankcard/refunds", formBody({{"tn", tn}}),
                                    "application/x-www-form-urlencoded"))
            .value("refunded", "<none>");
    }
    // ----- membership
    // The member's renewal as the renewal form orders it: 99.00 and 200 coupons.
    Signed renewalOrder(const Sandbox& s) { return sign(s, "", renewalForm()); }
    Json renewal(Sandbox& s) { return send(s, "/order/memberUpgrade.action", renewalOrder(s))["data"]; }
    // ----- mall after-sale cases
    // The id of the line of `sku` in a child order.
    static std::string lineOf(const Json& child, const std::string& sku) {
        for (const auto& line : child["orderItemPOList"])
            if (line.value("productSKUCode", "") == sku) return line.value("orderItemId", "");
        return {};
    }
    // A quick refund of one piece of a line, as the application form sends it.
    Json applyQuickRefund(Sandbox& s, const std::string& childCode, const std::string& lineId) {
        const Signed envelope = sign(
            s, "01",
            {{"orderCode", childCode},
             {"operationType", "2"},
             {"contactName", "张伟"},
             {"contactMobile", "13800138000"},
             {"contactProvinceCode", "110000"},
             {"contactCityCode", "110100"},
             {"contactRegionCode", "110101"},
             {"contactAddress", "东长安街1号"},
             {"mallReturnFlowDetailPOList",
              Json::array({{{"orderItemId", lineId}, {"quantity", "1"}, {"remark", "不想要了，未拆封"}}}).dump()}});
        return parse(s.client->Post("/afterSeller/applyReturnFlow.action", envelope.headers,
                                    withPhoto(envelope, "uploadfile", "未拆封", "proof.jpg")));
    }
    // A form's fields with one photo (a small drawn box and its title) sent under `part`.
    static httplib::MultipartFormDataItems withPhoto(const Signed& envelope, const std::string& part,
                                                     const std::string& title, const std::string& file) {
        httplib::MultipartFormDataItems items;
        for (const auto& [name, value] : envelope.fields) items.push_back({name, value, "", ""});
        sandbox::PictureJob photo;
        photo.kind = "p";
        photo.width = 120;
        photo.height = 90;
        photo.title = title;
        photo.shape = "box";
        items.push_back({part, sandbox::drawPicture(photo), file, "image/jpeg"});
        return items;
    }
    Json caseDetail(Sandbox& s, const std::string& code) {
        return call(s, "/afterSeller/getReturnFlowDetail.action", "01", {{"returnFlowCode", code}})["data"];
    }
    // The wallet balance the cashier reads.
    std::string wallet(Sandbox& s) {
        Json reply = send(s, "/user/queryUserCashAccountInfo.action", sign(s, "", {}, "{}"));
        const Json& balances = reply["data"]["balanceList"];
        return balances.empty() ? std::string() : balances[0].value("balance", std::string());
    }
    // The coupons as the cashier and the mine tab read them.
    std::string coupons(Sandbox& s) {
        Json reply = send(s, "/user/queryUserVirtualAccountInfo.action", sign(s, "", {}, "{}"));
        const Json& balances = reply["data"]["balanceList"];
        return balances.empty() ? std::string() : balances[0].value("balance", std::string());
    }

    // Runs `sql` on the state database of the folder (a sandbox over it stopped): a stop
    // imitated.
    void onLedgerFile(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((state.path() / "sandbox.sqlite").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // The texts of the folder's state database (its sandbox stopped) that hold `needle`, as
    // "table.column: ...the text around it..." (the first of a column): every table and column, the JSON and CBOR
    // bodies read as their bytes.
    static std::vector<std::string> textsHolding(const std::filesystem::path& folder, const std::string& needle) {
        std::vector<std::string> found;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((folder / "sandbox.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return {"no state database in " + folder.string()};
        }
        auto rows = [db](const std::string& sql, int column) {
            std::vector<std::string> out;
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) != SQLITE_OK) return out;
            while (sqlite3_step(q) == SQLITE_ROW) {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(q, column));
                out.emplace_back(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(q, column)));
            }
            sqlite3_finalize(q);
            return out;
        };
        for (const auto& table : rows("SELECT name FROM sqlite_master WHERE type = 'table'", 0))
            for (const auto& column : rows("PRAGMA table_info(\"" + table + "\")", 1))
                for (const auto& value : rows("SELECT \"" + column + "\" FROM \"" + table + "\"", 0))
                    if (auto at = value.find(needle); at != std::string::npos) {
                        // The first of each column tells enough.
                        found.push_back(table + "." + column + ": ..." +
                                        value.substr(at < 60 ? 0 : at - 60, needle.size() + 120) + "...");
                        break;
                    }
        sqlite3_close(db);
        return found;
    }

    // ----- flowers
    // Two bunches of FS1001 (238.00 and 48 coupons each).
    Signed flowerOrder(const Sandbox& s) {
        return sign(s, "04",
                    {{"orderItemList", Json::array({{{"productSKUCode", "FS1001"}, {"quantity", 2}}}).dump()},
                     {"deliveryTime", "2026-01-02"},
                     {"provinceId", "440000"},
                     {"cityId", "440300"},
                     {"regionId", "440301"},
                     {"receiverName", "陈静"},
                     {"receiverPhone", "13701012346"},
                     {"receiverAddress", "福华三路88号"}});
    }
    Json orderFlowers(Sandbox& s) {
        Json placed = send(s, "/order/addFlowerOrder.action", flowerOrder(s));
        EXPECT_EQ(placed["status"], "200") << placed.dump();
        return placed.contains("data") ? placed["data"][0] : Json();
    }

    // ----- the local services' envelope and the order centre's form, from the member's device
    std::string stamp() { return std::to_string(std::llround(clockAt.load() * 1000) + ++sent); }
    std::string setting(const char* key) const { return settings.at(key).get<std::string>(); }
    Json local(Sandbox& s, const std::string& path, const char* keySetting, const char* secretSetting,
               const Json& data) {
        const std::string ts = stamp();
        const Json env =
            sandboxclient::localEnvelope(setting(keySetting), setting(secretSetting), "", data.dump(), ts, "iOS");
        httplib::Headers h{{"timestamp", ts}, {"signature", md5(setting("requestSigningSecret") + kImei + ts)}};
        return parse(s.client->Post(path, h, env.dump(), "application/json"));
    }
    Json orderCentre(Sandbox& s, const std::string& action, const Fields& fields, const std::string& member = kMember) {
        const std::string key = setting("memberSigningKey"), name = "zhangwei", ts = stamp();
        httplib::Headers h{{"Aid", member},
                           {"AName", name},
                           {"Sign", md5(key + member + name + key)},
                           {"timestamp", ts},
                           {"signature", md5(setting("requestSigningSecret") + kImei + ts)}};
        return parse(
            s.client->Post("/o2o/ordercentre/" + action, h, formBody(fields), "application/x-www-form-urlencoded"));
    }

    // ----- local services
    // A bill of 88.00 and 30 coupons at merchant 1001, paid after consumption: its cashier order's id
    // and its own number ("o2o").
    static Fields merchantBillForm() {
        return {{"UserId", kMember},      {"Coupon", "30"},          {"Amount", "88.00"}, {"UserName", "张伟"},
                {"CardNo", "8800100861"}, {"Mobile", "13800138000"}, {"MerId", "1001"}};
    }
    Json merchantBill(Sandbox& s) {
        Json made = orderCentre(s, "vtrorder/Create", merchantBillForm());
        EXPECT_EQ(made.value("Result", -1), 1) << made.dump();
        return Json{{"orderId", made["Data"].value("C2B_Order_ID", "")},
                    {"o2o", made["Data"].value("O2O_trade_no", "")}};
    }
    Json billiards(Sandbox& s, const std::string& action, const Json& data) {
        return local(s, "/o2o/billiards/Share/" + action, "localBilliardsAppKey", "localBilliardsSecret", data);
    }
    Json travelOrders(Sandbox& s) {
        return local(s, "/o2o/travel/v2/travel/GetTravelOrders", "localTravelAppKey", "localTravelSecret",
                     Json{{"userId", kMember}, {"orderType", 0}});
    }
    // Member-price tickets of 世界之窗 for the day: 180.00 and 20 coupons an adult.
    Json buyTickets(Sandbox& s, int adults, const std::string& day = "2026-01-01") {
        Json line{{"tId", "700101"}, {"adultTickets", std::to_string(adults)}, {"childTickets", "0"}};
        return local(s, "/o2o/travel/v2/travel/BuyTicket", "localTravelAppKey", "localTravelSecret",
                     Json{{"userId", kMember},
                          {"merId", "7001"},
                          {"cardNo", "8800100861"},
                          {"priceType", "1"},
                          {"userDate", day},
                          {"tickets", Json::array({line})}});
    }
    Json couponCard(Sandbox& s) {
        Json reply = local(s, "/o2o/billiards/share/GetCouponCard", "localBilliardsAppKey", "localBilliardsSecret",
                           Json{{"cardno", "8800100861"}});
        EXPECT_EQ(reply.value("code", -1), 0) << reply.dump();
        return reply.value("data", Json::object());
    }
    // Table 900101 (45.00 and 15 coupons an hour) opened and closed an hour later: its order id.
    std::string playAnHour(Sandbox& s) {
        const Json table{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}};
        Json opened = billiards(s, "OpenBallTable", table);
        EXPECT_EQ(opened.value("code", -1), 0) << opened.dump();
        const std::string orderId = billiards(s, "GetBilliardInfo", table)["data"].value("OrderId", "");
        clockAt = clockAt.load() + 3600;
        Json closed = billiards(s, "CloseBallTable",
                                Json{{"uId", kMember}, {"merId", "9001"}, {"btId", "900101"}, {"orId", orderId}});
        EXPECT_EQ(closed.value("code", -1), 0) << closed.dump();
        return orderId;
    }
    Json tableOrder(Sandbox& s, const std::string& orderId, bool withCoupons = true) {
        return billiards(s, "CreateOrder",
                         Json{{"uId", kMember},
                              {"cardNo", "8800100861"},
                              {"merId", "9001"},
                              {"orId", orderId},
                              {"isPayCoupon", withCoupons ? 1 : 0}});
    }
};

}  // namespace sandboxtest
