// The sandbox's start over a state folder of 10,000 paid orders spread over the mall, the flower shop
// and the local merchants, beside its start over a folder holding the fixtures alone: the server made,
// its state kept in the folder, started, and a member's first request answered (what a start leaves
// for later is paid then). Goal: the first at most 1.5 times the second. The folders are written once,
// through the sandbox's own routes, before anything is timed.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "sandbox/client/ClientRequests.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/payment/Ledger.h"

namespace {

namespace fs = std::filesystem;
using Json = sandboxclient::Json;

fs::path sourceDir() {
    if (const char* s = std::getenv("VT_SOURCE_DIR")) return s;
    return VT_SOURCE_DIR_DEFAULT;
}

constexpr const char* kMember = "100861";
constexpr const char* kImei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39";
constexpr int kMallOrders = 4000, kFlowerOrders = 3000, kBills = 3000;

Json settings() {
    static const Json s = [] {
        Json loaded = sandbox::loadSettings(sourceDir() / "config" / "development.json");
        loaded["sandbox"]["passwordIterations"] = 1000;
        return loaded;
    }();
    return s;
}

// A state folder of its own, gone at exit.
struct Folder {
    fs::path dir;
    explicit Folder(const char* name) {
        dir = fs::temp_directory_path() / ("vt-bench-start-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// A sandbox over `dir` and a client of it, the member signed in on the device.
struct Running {
    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<httplib::Client> client;
    std::string token;
    explicit Running(const fs::path& dir) {
        server = std::make_unique<sandbox::Server>(settings(), sandbox::defaultDataDir(sourceDir()));
        server->keepStateIn(dir);
        client = std::make_unique<httplib::Client>("127.0.0.1", server->start(0));
        client->set_read_timeout(30, 0);
    }
    ~Running() {
        client.reset();
        server->stop();
    }
    Json post(const std::string& path, const std::string& body = "", const httplib::Headers& headers = {},
              const char* type = "text/plain") {
        auto res = client->Post(path, headers, body, type);
        if (!res) throw std::runtime_error("no answer from " + path);
        return Json::parse(res->body, nullptr, false);
    }
    // A request signed as the app signs it, each with a time stamp of its own.
    Json signedPost(const std::string& path, const sandboxclient::Fields& extra, const std::string& business) {
        static long long sent = 0;
        const std::string stamp = std::to_string(std::stoll(sandboxclient::nowMillis()) + ++sent);
        auto fields = sandboxclient::signedEnvelope(settings(), token, "{}", kImei, stamp);
        sandboxclient::setField(fields, "businessType", business);
        for (const auto& [k, v] : extra) sandboxclient::setField(fields, k, v);
        httplib::Headers headers;
        for (const auto& [name, value] : sandboxclient::installationHeaders(settings(), kImei, stamp))
            headers.emplace(name, value);
        return post(path, sandboxclient::formBody(fields), headers, "application/x-www-form-urlencoded");
    }
    // The member's first request after a start: the wallet the cashier reads.
    void firstRequest() {
        Json wallet = signedPost("/user/queryUserCashAccountInfo.action", {}, "");
        if (wallet.value("status", "") != "200") throw std::runtime_error("wallet: " + wallet.dump());
    }
};

void expect(bool ok, const Json& reply) {
    if (!ok) throw std::runtime_error(reply.dump());
}

// "yyyy-MM-dd" of the day after today in China, where the sandbox's real clock delivers flowers.
std::string tomorrowInChina() {
    const std::time_t at = std::time(nullptr) + 8 * 3600 + 86400;
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", std::gmtime(&at));
    return day;
}

// SKUs for `orders` mall orders of one piece each, within the catalogue's stock.
std::vector<std::string> skusFor(const sandbox::Catalogue& catalogue, int orders) {
    std::vector<std::string> skus;
    for (const auto& goods : catalogue.goods())
        for (const auto& sku : goods.skus)
            for (std::int64_t piece = 0; piece + 1 < sku.stock / 4 && static_cast<int>(skus.size()) < orders; ++piece)
                skus.push_back(sku.productSKUId);
    if (static_cast<int>(skus.size()) < orders) throw std::runtime_error("too little stock in the catalogue");
    return skus;
}

const fs::path& fixturesFolder() {
    static const Folder folder("fixtures");
    static const bool made = [] {
        Running s(folder.dir);
        s.token = s.server->createSession(kMember, kImei);
        s.firstRequest();
        return true;
    }();
    (void)made;
    return folder.dir;
}

const fs::path& paidFolder() {
    static const Folder folder("paid");
    static const bool made = [] {
        Running s(folder.dir);
        s.token = s.server->createSession(kMember, kImei);
        auto& ledger = s.server->ledger();
        ledger.setWallet(kMember, 0);
        ledger.setCoupons(kMember, 10000000);
        const auto skus = skusFor(s.server->catalogue(), kMallOrders);
        for (int i = 0; i < kMallOrders; ++i) {
            Json placed =
                s.post("/sandbox/mall/orders/place?member=100861&skus=" + skus[static_cast<std::size_t>(i)] + ":1");
            expect(placed.value("status", "") == "200", placed);
            Json paid = s.post("/sandbox/mall/orders/pay?orderCode=" + placed["data"].value("orderCode", ""));
            expect(paid.value("status", "") == "200", paid);
        }
        for (int i = 0; i < kFlowerOrders; ++i) {
            Json placed = s.signedPost("/order/addFlowerOrder.action",
                                       {{"orderItemList", R"([{"productSKUCode":"FS1001","quantity":1}])"},
                                        {"deliveryTime", tomorrowInChina()},
                                        {"provinceId", "440000"},
                                        {"cityId", "440300"},
                                        {"regionId", "440301"},
                                        {"receiverName", "陈静"},
                                        {"receiverPhone", "13701012346"},
                                        {"receiverAddress", "福华三路" + std::to_string(i) + "号"}},
                                       "04");
            expect(placed.value("status", "") == "200", placed);
            const std::string id = placed["data"][0].value("orderId", "");
            auto order = ledger.find(sandbox::cashier::kFlower, id);
            expect(order && ledger.pay(sandbox::cashier::kFlower, id, order->dueCents()), placed);
        }
        for (int i = 0; i < kBills; ++i) {
            Json billed =
                s.post("/sandbox/local/merchant-order?member=100861&merId=1001&amount=" + std::to_string(20 + i % 80) +
                       ".50&coupon=5");
            expect(billed.value("status", "") == "200", billed);
            auto bills = ledger.ordersOf(kMember, sandbox::cashier::kLocal);
            bool paid = false;
            for (const auto& b : bills)
                if (b.status == sandbox::PayStatus::Unpaid)
                    paid = ledger.pay(sandbox::cashier::kLocal, b.orderId, b.dueCents());
            expect(paid, billed);
        }
        return true;
    }();
    (void)made;
    return folder.dir;
}

void startOver(benchmark::State& state, const fs::path& dir) {
    for (auto _ : state) {
        const auto begun = std::chrono::steady_clock::now();
        {
            Running s(dir);
            s.token = s.server->createSession(kMember, kImei);
            s.firstRequest();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
        }
    }
}

double fixturesSeconds = 0, paidSeconds = 0;

void BM_StartOverTheFixtures(benchmark::State& state) {
    const fs::path& dir = fixturesFolder();
    startOver(state, dir);
}
BENCHMARK(BM_StartOverTheFixtures)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartOver10000PaidOrders(benchmark::State& state) {
    const fs::path& dir = paidFolder();
    startOver(state, dir);
}
BENCHMARK(BM_StartOver10000PaidOrders)->UseManualTime()->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per start for the ratio printed at the end: the median over
// --benchmark_repetitions (the shared machine is noisy), else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.run_name.str();
            // With manual time the real time is what each iteration reported; the unit is milliseconds.
            const double seconds = run.GetAdjustedRealTime() / 1000;
            double& kept = name.find("Fixtures") != std::string::npos ? fixturesSeconds : paidSeconds;
            if (median || !medianKept_.count(name)) kept = seconds;
            if (median) medianKept_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medianKept_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (fixturesSeconds > 0 && paidSeconds > 0) {
        const double ratio = paidSeconds / fixturesSeconds;
        std::printf(
            "start over 10,000 paid orders: %.1f ms, over the fixtures: %.1f ms, %.2f times (goal: at most 1.5)\n",
            paidSeconds * 1000, fixturesSeconds * 1000, ratio);
        if (ratio > 1.5) std::printf("GOAL MISSED: the start over 10,000 paid orders takes more than 1.5 times\n");
    }
    return 0;
}
