// What a request costs once the member has a history: a flight booking, its payment from the
// wallet and a page of the coupon statement, over a state folder of 10,000 paid orders and 3,000
// flight orders of the member, beside the same over a folder holding the fixtures alone. Goal for
// each: the first at most 1.5 times the second. The folders are written once, before anything is
// timed; each booking is of a flight (a day and a traveller) no earlier booking holds.
#include "SandboxFolders.h"

#include <map>

#include "sandbox/lib/payment/TravelOrderStore.h"

namespace {

using namespace benchsandbox;

constexpr int kFlightOrders = 3000;

// The member's flights of the last years, issued, as the booking keeps them: written straight
// into the order store, as thousands of bookings of past flights cannot be made now.
void addFlightHistory(Running& s) {
    auto& ledger = s.server->ledger();
    s.server->travelOrders().change([&](sandbox::TravelOrderBook& book) {
        for (int i = 0; i < kFlightOrders; ++i) {
            const std::string day = dayInChina(-1 - i / 3, "%Y%m%d");
            const std::string date = dayInChina(-1 - i / 3, "%Y-%m-%d");
            const std::string id = std::to_string(ledger.nextOrderNumber());
            const std::string sku = "FL" + day + "-SZXBJS-" + std::to_string(i % 3) + "-Y";
            Json order{{"orderId", id},
                       {"orderCode", "JP" + day.substr(0, 4) + id},
                       {"user_id", kMember},
                       {"status", "8"},
                       {"orderType", "0"},
                       {"source", "0"},
                       {"isNeenJourney", "0"},
                       {"buyerMobile", "13800138000"},
                       {"orderTotalAmount", "2020.00"},
                       {"orderPayAmount", "2020.00"},
                       {"orderCash", "2020.00"},
                       {"orderTbAmount", "34"},
                       {"returnAmount", "0.00"},
                       {"createTimestamp", std::to_string(std::time(nullptr) - 86400L * (1 + i / 3) - 3600)},
                       {"orderItemPOList", Json::array({{{"flightNo", "CA" + std::to_string(1304 + i % 3 * 2)},
                                                         {"flightDate", date + " 08:30:00"},
                                                         {"productSKUId", sku},
                                                         {"seats", "1"},
                                                         {"quantity", "1"}}})},
                       {"guestPOList", Json::array({{{"guestId", "7001"},
                                                     {"name", "张伟"},
                                                     {"certificateCode", "01"},
                                                     {"certificateNumber", "110101198805120018"}}})}};
            book.put(sandbox::TravelKind::Flight, kMember, order);
        }
    });
}

const fs::path& historyFolder() {
    static const Folder folder("history");
    static const bool made = [] {
        Running s(folder.dir);
        fillPaidOrders(s);
        addFlightHistory(s);
        return true;
    }();
    (void)made;
    return folder.dir;
}

// A sandbox over the folder, its member signed in with money in the wallet.
struct Open {
    Running s;
    explicit Open(const fs::path& dir) : s(dir) {
        s.token = s.server->createSession(kMember, kImei);
        s.server->ledger().setWallet(kMember, 100000000);
    }
};

// The next flight no booking of the folder holds: a day to come, one of the member's travellers.
struct FlightPicker {
    int next = 0;
    std::pair<std::string, std::string> take() {
        // 360 days, two flights a day, four travellers: 2,880 bookings before one repeats.
        const int n = next++;
        return {"FL" + dayInChina(2 + n % 360, "%Y%m%d") + "-SZXBJS-" + std::to_string(n / 360 % 2) + "-Y",
                std::to_string(7001 + n / 720 % 4)};
    }
};
std::map<std::string, FlightPicker> pickers;  // by folder

Json book(Running& s, const std::string& folder) {
    const auto [sku, traveller] = pickers[folder].take();
    Json placed = s.signedPost("/order/addTicketOrder.action",
                               {{"contactPhone", "13800138000"},
                                {"orderItemPOList", Json::array({{{"productSKUCode", sku}}}).dump()},
                                {"guestIdList", Json::array({traveller}).dump()}},
                               "02");
    expect(placed.value("status", "") == "200", placed);
    return placed["data"][0];
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void booking(benchmark::State& state, const fs::path& dir) {
    Open open(dir);
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        book(open.s, dir.string());
        state.SetIterationTime(seconds(begun));
    }
}

void payment(benchmark::State& state, const fs::path& dir) {
    Open open(dir);
    for (auto _ : state) {
        const Json order = book(open.s, dir.string());
        const std::string amount = order.value("orderTotalAmount", "") + "0000";
        const Json data{{"orderId", order.value("orderId", "")},
                        {"orderCode", order.value("orderCode", "")},
                        {"channelCode", "vtr_wallet"},
                        {"userId", kMember},
                        {"walletAmount", amount},
                        {"orderAmount", amount}};
        const auto begun = std::chrono::steady_clock::now();
        Json paid = open.s.signedPost("/pay/payConfirm.action", {}, "02", data.dump());
        state.SetIterationTime(seconds(begun));
        expect(paid.value("status", "") == "200", paid);
    }
}

void statementPage(benchmark::State& state, const fs::path& dir) {
    Open open(dir);
    const Json data{{"pageNo", "1"}, {"pageSize", "20"}, {"accountType", "100"}, {"userId", kMember}};
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        Json page = open.s.signedPost("/user/queryUserVirtualAccountTradeStream.action", {}, "", data.dump());
        state.SetIterationTime(seconds(begun));
        expect(page.value("status", "") == "200", page);
    }
}

void BM_BookingOverTheFixtures(benchmark::State& state) { booking(state, fixturesFolder()); }
void BM_BookingOverAHistory(benchmark::State& state) { booking(state, historyFolder()); }
void BM_PaymentOverTheFixtures(benchmark::State& state) { payment(state, fixturesFolder()); }
void BM_PaymentOverAHistory(benchmark::State& state) { payment(state, historyFolder()); }
void BM_StatementPageOverTheFixtures(benchmark::State& state) { statementPage(state, fixturesFolder()); }
void BM_StatementPageOverAHistory(benchmark::State& state) { statementPage(state, historyFolder()); }
BENCHMARK(BM_BookingOverTheFixtures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookingOverAHistory)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaymentOverTheFixtures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaymentOverAHistory)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementPageOverTheFixtures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementPageOverAHistory)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Each time per request is the median over --benchmark_repetitions (the shared machine is
    // noisy), else the one run.
    auto times = benchsandbox::runBenchmarks(argc, argv);
    if (!times) return 1;
    const std::pair<const char*, const char*> goals[] = {
        {"Booking", "a flight booking"}, {"Payment", "its payment"}, {"StatementPage", "a coupon statement page"}};
    for (const auto& [name, what] : goals) {
        const double history = (*times)["BM_" + std::string(name) + "OverAHistory"];
        const double fixtures = (*times)["BM_" + std::string(name) + "OverTheFixtures"];
        if (history <= 0 || fixtures <= 0) continue;
        const double ratio = history / fixtures;
        std::printf(
            "%s over 10,000 paid orders and 3,000 flight orders: %.2f ms, over the fixtures: %.2f ms, "
            "%.2f times (goal: at most 1.5)\n",
            what, history * 1000, fixtures * 1000, ratio);
        if (ratio > 1.5) std::printf("GOAL MISSED: %s over 10,000 paid orders takes more than 1.5 times\n", what);
    }
    return 0;
}
