// What a request costs once the member has a history, over a state folder of 10,000 paid orders
// (3,000 of them flower orders), 3,000 of the member's orders of the flight the run books (each in
// the ledger: cancelled, or left unpaid until it closed) and 2,000 membership renewals, beside the
// same over a folder holding the fixtures alone: a flight booking, its payment from the wallet, a
// page of the coupon statement, a page of the flower orders and the address list. Goal for each:
// the first at most 1.5 times the second. The folders are written once, before anything is timed.
// A booking or a payment is timed over a sandbox started for the iteration, funded and warmed up
// alike on both sides: the fixtures' side over a new copy of its folder, so no timed request meets
// an earlier iteration's booking; the history's side over its folder, whose history they join.
#include "SandboxFolders.h"

#include <optional>

#include "sandbox/lib/payment/TravelOrderStore.h"

namespace {

using namespace benchsandbox;

constexpr int kFlightOrders = 3000, kRenewals = 2000;

// The flight every booking of the run takes: the day after tomorrow's first, economy.
const std::string& bookedSku() {
    static const std::string sku = "FL" + dayInChina(2, "%Y%m%d") + "-SZXBJS-0-Y";
    return sku;
}
constexpr const char* kTraveller = "7001";

Json book(Running& s) {
    Json placed = s.signedPost("/order/addTicketOrder.action",
                               {{"contactPhone", "13800138000"},
                                {"orderItemPOList", Json::array({{{"productSKUCode", bookedSku()}}}).dump()},
                                {"guestIdList", Json::array({kTraveller}).dump()}},
                               "02");
    expect(placed.value("status", "") == "200", placed);
    return placed["data"][0];
}

void cancel(Running& s, const Json& order) {
    Json cancelled = s.signedPost("/order/cancelOrder.action", {{"orderCode", order.value("orderCode", "")}}, "02");
    expect(cancelled.value("status", "") == "200", cancelled);
}

// The member's earlier orders of the booked flight, each in the ledger too: every other one
// cancelled, the rest left unpaid until the ledger closed them. Copies of one booking made through
// the route, so each names the flight as a booking does.
void addFlightHistory(Running& s) {
    s.token = s.server->createSession(kMember, kImei);
    const Json first = book(s);
    cancel(s, first);
    auto& travel = s.server->travelOrders();
    const auto record = travel.change([&](sandbox::TravelOrderBook& b) {
        return b.order(sandbox::TravelKind::Flight, kMember, first.value("orderId", ""));
    });
    expect(record.has_value(), first);
    auto& ledger = s.server->ledger();
    const auto payable = ledger.find(sandbox::cashier::kFlight, first.value("orderId", ""));
    expect(payable.has_value(), first);
    sandbox::StateUnit unit(s.server->stateDatabase());
    for (int i = 1; i < kFlightOrders; ++i) {
        const std::string id = std::to_string(ledger.nextOrderNumber());
        const bool cancelled = i % 2 == 0;
        Json order = *record;
        order["orderId"] = id;
        order["orderCode"] = "JP" + id;
        order["status"] = cancelled ? "512" : "1";
        sandbox::PayableOrder p = *payable;
        p.orderId = id;
        p.orderCode = "JP" + id;
        p.status = sandbox::PayStatus::Unpaid;
        p.placedAt = 0;
        ledger.add(p);
        expect(ledger.close(sandbox::cashier::kFlight, id,
                            cancelled ? sandbox::CloseReason::Cancelled : sandbox::CloseReason::TimedOut),
               order);
        travel.change([&](sandbox::TravelOrderBook& b) { b.put(sandbox::TravelKind::Flight, kMember, order); });
    }
}

// Renewals placed from the membership page, each replacing the one before it.
void addRenewals(Running& s) {
    for (int i = 0; i < kRenewals; ++i) {
        Json placed = s.signedPost("/order/memberUpgrade.action",
                                   {{"orderType", "5"},
                                    {"policyType", "GIFT01"},
                                    {"isBuyPolicy", "1"},
                                    {"certificateCode", "01"},
                                    {"certificateNumber", "440304198503123214"},
                                    {"realName", "张伟"},
                                    {"sex", "1"},
                                    {"birthday", "1985-03-12"},
                                    {"mobilephone", "13800138000"}},
                                   "");
        expect(placed.value("status", "") == "200", placed);
    }
}

const fs::path& historyFolder() {
    static const Folder folder("history");
    static const bool made = [] {
        Running s(folder.dir);
        fillPaidOrders(s);
        addFlightHistory(s);
        addRenewals(s);
        return true;
    }();
    (void)made;
    return folder.dir;
}

// A sandbox for one iteration, its member signed in, the wallet funded and the booked flight's
// seats read once.
class Side {
public:
    Side(const fs::path& folder, bool history) : folder_(folder), history_(history) {
        if (!history_) work_.emplace("fixtures-run");
    }
    Running& open() {
        s_.reset();
        fs::path dir = folder_;
        if (work_) {
            fs::remove_all(work_->dir);
            fs::copy(folder_, work_->dir, fs::copy_options::recursive);
            dir = work_->dir;
        }
        s_ = std::make_unique<Running>(dir);
        s_->token = s_->server->createSession(kMember, kImei);
        s_->server->ledger().setWallet(kMember, 100000000);
        s_->firstRequest();
        Json stock = s_->signedPost("/product/getProductSKUStock.action", {{"productSKUId", bookedSku()}}, "02");
        expect(stock.value("status", "") == "200", stock);
        return *s_;
    }
    bool history() const { return history_; }

private:
    fs::path folder_;
    bool history_;
    std::optional<Folder> work_;
    std::unique_ptr<Running> s_;
};

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void booking(benchmark::State& state, const fs::path& dir, bool history) {
    Side side(dir, history);
    for (auto _ : state) {
        Running& s = side.open();
        const auto begun = std::chrono::steady_clock::now();
        const Json order = book(s);
        state.SetIterationTime(seconds(begun));
        // The traveller flies once: cancelled, the booking frees the flight for the next.
        if (side.history()) cancel(s, order);
    }
}

void payment(benchmark::State& state, const fs::path& dir, bool history) {
    Side side(dir, history);
    for (auto _ : state) {
        Running& s = side.open();
        const Json order = book(s);
        const std::string id = order.value("orderId", "");
        const std::string amount = order.value("orderTotalAmount", "") + "0000";
        const Json data{{"orderId", id},
                        {"orderCode", order.value("orderCode", "")},
                        {"channelCode", "vtr_wallet"},
                        {"userId", kMember},
                        {"walletAmount", amount},
                        {"orderAmount", amount}};
        const auto begun = std::chrono::steady_clock::now();
        Json paid = s.signedPost("/pay/payConfirm.action", {}, "02", data.dump());
        state.SetIterationTime(seconds(begun));
        expect(paid.value("status", "") == "200", paid);
        if (!side.history()) continue;
        // The ticket refunded, so the traveller may book the flight again.
        expect(s.server->ledger().refund(sandbox::cashier::kFlight, id, kMember).has_value(), paid);
        s.server->travelOrders().change([&](sandbox::TravelOrderBook& b) {
            auto kept = b.order(sandbox::TravelKind::Flight, kMember, id);
            expect(kept.has_value(), paid);
            (*kept)["status"] = "8192";
            b.put(sandbox::TravelKind::Flight, kMember, *kept);
        });
    }
}

// A sandbox over the folder, its member signed in, for requests that change nothing.
struct Open {
    Running s;
    explicit Open(const fs::path& dir) : s(dir) { s.token = s.server->createSession(kMember, kImei); }
};

void timedReads(benchmark::State& state, const fs::path& dir, const std::string& path, const std::string& business,
                const sandboxclient::Fields& fields, const std::string& data = "{}") {
    Open open(dir);
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        Json page = open.s.signedPost(path, fields, business, data);
        state.SetIterationTime(seconds(begun));
        expect(page.value("status", "") == "200", page);
    }
}

void statementPage(benchmark::State& state, const fs::path& dir) {
    const Json data{{"pageNo", "1"}, {"pageSize", "20"}, {"accountType", "100"}, {"userId", kMember}};
    timedReads(state, dir, "/user/queryUserVirtualAccountTradeStream.action", "", {}, data.dump());
}

void flowerPage(benchmark::State& state, const fs::path& dir) {
    timedReads(state, dir, "/order/orderList.action", "04", {{"pageNo", "1"}, {"pageSize", "10"}});
}

void addressList(benchmark::State& state, const fs::path& dir) {
    timedReads(state, dir, "/user/queryAddresses.action", "", {});
}

void BM_BookingOverTheFixtures(benchmark::State& state) { booking(state, fixturesFolder(), false); }
void BM_BookingOverAHistory(benchmark::State& state) { booking(state, historyFolder(), true); }
void BM_PaymentOverTheFixtures(benchmark::State& state) { payment(state, fixturesFolder(), false); }
void BM_PaymentOverAHistory(benchmark::State& state) { payment(state, historyFolder(), true); }
void BM_StatementPageOverTheFixtures(benchmark::State& state) { statementPage(state, fixturesFolder()); }
void BM_StatementPageOverAHistory(benchmark::State& state) { statementPage(state, historyFolder()); }
void BM_FlowerPageOverTheFixtures(benchmark::State& state) { flowerPage(state, fixturesFolder()); }
void BM_FlowerPageOverAHistory(benchmark::State& state) { flowerPage(state, historyFolder()); }
void BM_AddressListOverTheFixtures(benchmark::State& state) { addressList(state, fixturesFolder()); }
void BM_AddressListOverAHistory(benchmark::State& state) { addressList(state, historyFolder()); }
BENCHMARK(BM_BookingOverTheFixtures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookingOverAHistory)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaymentOverTheFixtures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaymentOverAHistory)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementPageOverTheFixtures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementPageOverAHistory)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowerPageOverTheFixtures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowerPageOverAHistory)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressListOverTheFixtures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddressListOverAHistory)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Each time per request is the median over --benchmark_repetitions (the shared machine is
    // noisy), else the one run.
    auto times = benchsandbox::runBenchmarks(argc, argv);
    if (!times) return 1;
    const std::pair<const char*, const char*> goals[] = {{"Booking", "a flight booking"},
                                                         {"Payment", "its payment"},
                                                         {"StatementPage", "a coupon statement page"},
                                                         {"FlowerPage", "a page of the flower orders"},
                                                         {"AddressList", "the address list"}};
    for (const auto& [name, what] : goals) {
        const double history = (*times)["BM_" + std::string(name) + "OverAHistory"];
        const double fixtures = (*times)["BM_" + std::string(name) + "OverTheFixtures"];
        if (history <= 0 || fixtures <= 0) continue;
        const double ratio = history / fixtures;
        std::printf(
            "%s over a history (10,000 paid orders, 3,000 flight orders of the flight, 2,000 renewals): %.2f ms, "
            "over the fixtures: %.2f ms, %.2f times (goal: at most 1.5)\n",
            what, history * 1000, fixtures * 1000, ratio);
        if (ratio > 1.5) std::printf("GOAL MISSED: %s over a history takes more than 1.5 times\n", what);
    }
    return 0;
}
