// The state folders the sandbox's benchmarks start over: one holding the fixtures alone, one of
// 10,000 paid orders spread over the mall, the flower shop and the local merchants, beside five
// members' 2 MB portraits. Each is written once, through the sandbox's own routes, before anything
// is timed, and is gone at exit.
#pragma once
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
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

namespace benchsandbox {

namespace fs = std::filesystem;
using Json = sandboxclient::Json;

inline fs::path sourceDir() {
    if (const char* s = std::getenv("VT_SOURCE_DIR")) return s;
    return VT_SOURCE_DIR_DEFAULT;
}

constexpr const char* kMember = "100861";
constexpr const char* kImei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39";
constexpr int kMallOrders = 4000, kFlowerOrders = 3000, kBills = 3000;

inline Json settings() {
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
        dir = fs::temp_directory_path() / ("vt-bench-sandbox-" + std::to_string(::getpid()) + "-" + name);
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
    Json signedPost(const std::string& path, const sandboxclient::Fields& extra, const std::string& business,
                    const std::string& data = "{}") {
        static long long sent = 0;
        const std::string stamp = std::to_string(std::stoll(sandboxclient::nowMillis()) + ++sent);
        auto fields = sandboxclient::signedEnvelope(settings(), token, data, kImei, stamp);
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

inline void expect(bool ok, const Json& reply) {
    if (!ok) throw std::runtime_error(reply.dump());
}

// The day `days` after today in China, where the sandbox's real clock delivers flowers and the
// flights leave, in strftime's `format`.
inline std::string dayInChina(int days, const char* format) {
    const std::time_t at = std::time(nullptr) + 8 * 3600 + static_cast<std::time_t>(days) * 86400;
    char day[16];
    std::strftime(day, sizeof day, format, std::gmtime(&at));
    return day;
}

// SKUs for `orders` mall orders of one piece each, within the catalogue's stock.
inline std::vector<std::string> skusFor(const sandbox::Catalogue& catalogue, int orders) {
    std::vector<std::string> skus;
    for (const auto& goods : catalogue.goods())
        for (const auto& sku : goods.skus)
            for (std::int64_t piece = 0; piece + 1 < sku.stock / 4 && static_cast<int>(skus.size()) < orders; ++piece)
                skus.push_back(sku.productSKUId);
    if (static_cast<int>(skus.size()) < orders) throw std::runtime_error("too little stock in the catalogue");
    return skus;
}

// Each of the five members uploads a portrait of 2 MB, the most the club takes.
inline void uploadPortraits(Running& s) {
    std::mt19937 random(7);
    for (const char* member : {"100861", "100862", "100863", "200501", "100864"}) {
        std::string picture = "\xFF\xD8\xFF\xE0";
        while (picture.size() < 2 * 1024 * 1024) picture += static_cast<char>(random() & 0xFF);
        // A device of the member's own: the bench's member keeps its session on kImei.
        const std::string device = std::string(26, '0') + member;
        const std::string token = s.server->createSession(member, device);
        const std::string stamp = sandboxclient::nowMillis();
        httplib::MultipartFormDataItems items;
        for (const auto& [k, v] : sandboxclient::signedEnvelope(settings(), token, "{}", device, stamp))
            items.push_back({k, v, "", ""});
        items.push_back({"userHead", picture, "head.jpg", "image/jpeg"});
        httplib::Headers headers;
        for (const auto& [name, value] : sandboxclient::installationHeaders(settings(), device, stamp))
            headers.emplace(name, value);
        auto res = s.client->Post("/file/userImageUpload.action", headers, items);
        const Json reply = res ? Json::parse(res->body, nullptr, false) : Json();
        expect(reply.is_object() && reply.value("status", "") == "200", reply);
    }
}

inline const fs::path& fixturesFolder() {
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

// 10,000 paid orders of the member and the five portraits, through the sandbox's routes.
inline void fillPaidOrders(Running& s) {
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
                                    {"deliveryTime", dayInChina(1, "%Y-%m-%d")},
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
    uploadPortraits(s);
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
}

inline const fs::path& paidFolder() {
    static const Folder folder("paid");
    static const bool made = [] {
        Running s(folder.dir);
        fillPaidOrders(s);
        return true;
    }();
    (void)made;
    return folder.dir;
}

// Keeps each benchmark's time in seconds by name (without "/manual_time"): the median when runs are
// repeated, else the one run.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string whole = run.run_name.str();
            const std::string name = whole.substr(0, whole.find('/'));
            // With manual time the real time is what each iteration reported; the unit is milliseconds.
            if (median || !medianKept_.count(name)) seconds[name] = run.GetAdjustedRealTime() / 1000;
            if (median) medianKept_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medianKept_;
};

// Runs the benchmarks the command line names; answers each one's time by name (see TimesReporter),
// nothing for a command line it does not understand.
inline std::optional<std::map<std::string, double>> runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return std::nullopt;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return std::move(reporter.seconds);
}

}  // namespace benchsandbox
