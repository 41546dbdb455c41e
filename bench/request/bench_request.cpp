// The request road: envelope build and signing, and one full round trip to
// the in-process sandbox over loopback beside bare libcurl sending the same
// bytes; a kept-alive request; the sandbox under 32 parallel clients.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include <filesystem>

#include "core/Constants.h"
#include "core/DVHttpManager.h"
#include "core/RWBaseRequest.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"

namespace {

std::filesystem::path benchSourceDir() {
    if (const char* s = std::getenv("VT_SOURCE_DIR")) return s;
    return VT_SOURCE_DIR_DEFAULT;
}

class BenchRequest : public RWBaseRequest {
public:
    FND_CREATE(BenchRequest)
    BenchRequest() {
        interfaceURL = kGatewayBase() + "/order/orderList.action";
        httpMethod = "POST";
        businessType = "01";
    }
    std::optional<fnd::Value> getDataDictionary() override {
        return fnd::Value{{"pageNo", "1"}, {"pageSize", "20"}, {"status", "0"}, {"keyword", "鲜花 礼盒"}};
    }
};

struct BenchWorld {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "vantoria-bench-request";
    std::unique_ptr<sandbox::Server> server;
    BenchWorld() {
        std::filesystem::create_directories(root);
        fnd::AppFolders::setRoot(root);
        fnd::UserDefaults::resetStandard();
        auto file = benchSourceDir() / "config" / "development.json";
        server =
            std::make_unique<sandbox::Server>(sandbox::loadSettings(file), sandbox::defaultDataDir(benchSourceDir()));
        server->start(0);
        fnd::Settings::shared().load(file, server->baseUrl());
        server->route(
            "POST", "/bench/echo.action",
            [](const sandbox::Context&) {
                return sandbox::Context::ok({{"ok", 1}});
            },
            sandbox::RouteOptions::gateway());
    }
    ~BenchWorld() {
        server->stop();
        std::filesystem::remove_all(root);
    }
};

BenchWorld& world() {
    static BenchWorld w;
    return w;
}

void BM_EnvelopeBuildAndSign(benchmark::State& state) {
    world();
    for (auto _ : state) {
        auto req = BenchRequest::create();
        benchmark::DoNotOptimize(req->getJsonDictionary());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnvelopeBuildAndSign);

void BM_RoundTripToSandbox(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        auto req = BenchRequest::create();
        req->interfaceURL = kGatewayBase() + "/bench/echo.action";
        bool done = false;
        req->sendReuqest([&](const RequestResult&, const std::optional<fnd::Error>&) { done = true; });
        fnd::RunLoop::main().runUntil([&] { return done; }, 10);
    }
    w.server->clearRequests();
}
BENCHMARK(BM_RoundTripToSandbox)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

// One request's bytes as the request layer sent them, replayed below.
struct Replay {
    std::string url;
    std::string body;
    std::vector<std::string> headers;
};

const Replay& replay() {
    static Replay r = [] {
        auto& w = world();
        w.server->clearRequests();
        auto req = BenchRequest::create();
        req->interfaceURL = kGatewayBase() + "/bench/echo.action";
        bool done = false;
        req->sendReuqest([&](const RequestResult&, const std::optional<fnd::Error>&) { done = true; });
        fnd::RunLoop::main().runUntil([&] { return done; }, 10);
        auto recorded = w.server->lastRequest("/bench/echo.action");
        Replay out;
        out.url = kGatewayBase() + "/bench/echo.action";
        if (recorded) {
            out.body = recorded->body;
            for (const auto& [name, value] : recorded->headers)
                if (name != "Host" && name != "Content-Length" && name != "Accept" && name != "REMOTE_ADDR" &&
                    name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
                    out.headers.push_back(name + ": " + value);
        }
        w.server->clearRequests();
        return out;
    }();
    return r;
}

// Bare libcurl on a fresh connection per request: the floor of the round trip above.
void BM_BareCurlToSandbox(benchmark::State& state) {
    auto& w = world();
    const Replay& r = replay();
    curl_slist* headers = nullptr;
    for (const auto& h : r.headers) headers = curl_slist_append(headers, h.c_str());
    for (auto _ : state) {
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(r.body.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
        if (curl_easy_perform(curl) != CURLE_OK) state.SkipWithError("request failed");
        curl_easy_cleanup(curl);
    }
    curl_slist_free_all(headers);
    w.server->clearRequests();
}
BENCHMARK(BM_BareCurlToSandbox)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The two side by side: each iteration sends one request each way, in turns first, so both
// see the same moment's load; the ratio is of the medians (a preempted request is an outlier, not
// a trend). The machine's load moves the separate means above by more than the goal's margin.
void BM_RequestLayerPairedWithBareCurl(benchmark::State& state) {
    auto& w = world();
    const Replay& r = replay();
    curl_slist* headers = nullptr;
    for (const auto& h : r.headers) headers = curl_slist_append(headers, h.c_str());
    auto bare = [&] {
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(r.body.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
        bool ok = curl_easy_perform(curl) == CURLE_OK;
        curl_easy_cleanup(curl);
        return ok;
    };
    // The floor the goal is read from: one handle kept for every request, its options set once, each
    // request still on a fresh connection.
    CURL* kept = curl_easy_init();
    curl_easy_setopt(kept, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(kept, CURLOPT_POSTFIELDS, r.body.c_str());
    curl_easy_setopt(kept, CURLOPT_POSTFIELDSIZE, long(r.body.size()));
    curl_easy_setopt(kept, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(kept, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(kept, CURLOPT_FORBID_REUSE, 1L);
    auto reused = [&] { return curl_easy_perform(kept) == CURLE_OK; };
    auto layer = [&] {
        auto req = BenchRequest::create();
        req->interfaceURL = kGatewayBase() + "/bench/echo.action";
        bool done = false, ok = false;
        req->sendReuqest([&](const RequestResult& result, const std::optional<fnd::Error>& error) {
            ok = result.response && !error;
            done = true;
        });
        fnd::RunLoop::main().runUntil([&] { return done; }, 10);
        return ok;
    };
    using Clock = std::chrono::steady_clock;
    // The main thread's CPU time beside the wall time: what each side itself costs, whatever the
    // load makes it wait.
    auto threadCpuUs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
    };
    std::map<const std::vector<double>*, double> cpuUs;
    auto timed = [&](auto&& send, std::vector<double>& into) {
        double cpuStart = threadCpuUs();
        auto start = Clock::now();
        bool ok = send();
        into.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        cpuUs[&into] += threadCpuUs() - cpuStart;
        return ok;
    };
    std::vector<double> layerUs, bareUs, reusedUs;
    int turn = 0;
    for (auto _ : state) {
        // Each of the three goes first in turn.
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k) switch ((turn + k) % 3) {
                case 0:
                    ok = timed(layer, layerUs);
                    break;
                case 1:
                    ok = timed(bare, bareUs);
                    break;
                default:
                    ok = timed(reused, reusedUs);
            }
        turn = (turn + 1) % 3;
        if (!ok) {
            state.SkipWithError("a request failed");
            break;
        }
        if (layerUs.size() % 64 == 0) w.server->clearRequests();
    }
    curl_easy_cleanup(kept);
    curl_slist_free_all(headers);
    w.server->clearRequests();
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double l = median(layerUs), b = median(bareUs), k = median(reusedUs);
    state.counters["layer_median_us"] = l;
    state.counters["bare_median_us"] = b;
    state.counters["reused_median_us"] = k;
    state.counters["paired_ratio"] = b > 0 ? l / b : -1;
    state.counters["reused_ratio"] = k > 0 ? l / k : -1;
    auto perRequest = [&](const std::vector<double>& v) { return v.empty() ? 0.0 : cpuUs[&v] / double(v.size()); };
    state.counters["layer_cpu_us"] = perRequest(layerUs);
    state.counters["reused_cpu_us"] = perRequest(reusedUs);
}
BENCHMARK(BM_RequestLayerPairedWithBareCurl)->Unit(benchmark::kMicrosecond)->MinTime(2);

// The transport on its own to the sandbox, fresh and kept alive: a kept-alive
// request must not wait on the delayed ACK.
void transportToSandbox(benchmark::State& state, bool keepAlive) {
    auto& w = world();
    const Replay& r = replay();
    net::HttpClient client;
    net::HttpRequest request;
    request.url = r.url;
    request.method = "POST";
    request.rawBody = r.body;
    request.hasRawBody = true;
    for (const auto& h : r.headers) {
        auto colon = h.find(':');
        request.headers.emplace_back(h.substr(0, colon), h.substr(colon + 2));
    }
    request.keepAlive = keepAlive;
    for (auto _ : state) {
        bool done = false;
        client.start(
            request, [&](const net::HttpResponse&) { done = true; }, [&](const fnd::Error&) { done = true; });
        fnd::RunLoop::main().runUntil([&] { return done; }, 10);
    }
    client.closeIdleConnections();
    w.server->clearRequests();
}
void BM_TransportFreshConnection(benchmark::State& state) { transportToSandbox(state, false); }
void BM_TransportKeptAlive(benchmark::State& state) { transportToSandbox(state, true); }
BENCHMARK(BM_TransportFreshConnection)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TransportKeptAlive)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 32 clients at once, each on fresh connections: the slowest request counts.
void BM_SandboxUnder32Clients(benchmark::State& state) {
    auto& w = world();
    const Replay& r = replay();
    constexpr int kClients = 32, kEach = 8;
    double slowest = 0;
    // Where the slowest request spent its time (curl's own marks, ms from its start).
    struct Marks {
        double total = 0, connected = 0, sent = 0, firstByte = 0;
    } slowestMarks;
    for (auto _ : state) {
        std::atomic<int> failures{0};
        std::vector<double> worst(kClients, 0);
        std::vector<Marks> worstMarks(kClients);
        std::vector<std::thread> threads;
        for (int c = 0; c < kClients; ++c)
            threads.emplace_back([&, c] {
                for (int i = 0; i < kEach; ++i) {
                    auto start = std::chrono::steady_clock::now();
                    CURL* curl = curl_easy_init();
                    curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
                    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.c_str());
                    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(r.body.size()));
                    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
                    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
                    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                    if (curl_easy_perform(curl) != CURLE_OK) ++failures;
                    Marks marks;
                    auto mark = [&](CURLINFO info) {
                        curl_off_t us = 0;
                        curl_easy_getinfo(curl, info, &us);
                        return double(us) / 1000;
                    };
                    marks.connected = mark(CURLINFO_CONNECT_TIME_T);
                    marks.sent = mark(CURLINFO_PRETRANSFER_TIME_T);
                    marks.firstByte = mark(CURLINFO_STARTTRANSFER_TIME_T);
                    curl_easy_cleanup(curl);
                    double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                    marks.total = ms;
                    if (ms > worst[size_t(c)]) {
                        worst[size_t(c)] = ms;
                        worstMarks[size_t(c)] = marks;
                    }
                }
            });
        for (auto& t : threads) t.join();
        if (failures) state.SkipWithError("requests failed");
        auto it = std::max_element(worst.begin(), worst.end());
        if (*it > slowest) {
            slowest = *it;
            slowestMarks = worstMarks[size_t(it - worst.begin())];
        }
        w.server->clearRequests();
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["slowest_connected_ms"] = slowestMarks.connected;
    state.counters["slowest_first_byte_ms"] = slowestMarks.firstByte;
    state.SetItemsProcessed(state.iterations() * kClients * kEach);
}
BENCHMARK(BM_SandboxUnder32Clients)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Keeps mean times and the slowest request so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> mean;
    double slowestMs = -1;
    double pairedRatio = -1, pairedLayerUs = 0, pairedBareUs = 0;
    double reusedRatio = -1, reusedUs = 0;
    double layerCpuUs = 0, reusedCpuUs = 0;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                mean[run.run_name.function_name] = run.GetAdjustedRealTime();
            auto it = run.counters.find("slowest_ms");
            if (it != run.counters.end()) slowestMs = it->second;
            if (auto p = run.counters.find("paired_ratio"); p != run.counters.end()) {
                pairedRatio = p->second;
                pairedLayerUs = run.counters.at("layer_median_us");
                pairedBareUs = run.counters.at("bare_median_us");
                reusedRatio = run.counters.at("reused_ratio");
                reusedUs = run.counters.at("reused_median_us");
                layerCpuUs = run.counters.at("layer_cpu_us");
                reusedCpuUs = run.counters.at("reused_cpu_us");
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double ratio(const std::string& a, const std::string& b) const {
        auto x = mean.find(a), y = mean.find(b);
        return x == mean.end() || y == mean.end() || y->second <= 0 ? -1 : x->second / y->second;
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double roundTrip = reporter.ratio("BM_RoundTripToSandbox", "BM_BareCurlToSandbox");
    double kept = reporter.ratio("BM_TransportKeptAlive", "BM_TransportFreshConnection");
    if (roundTrip > 0) std::printf("request layer / bare libcurl, separate runs: %.2f\n", roundTrip);
    if (reporter.pairedRatio > 0)
        std::printf("request layer / bare libcurl with a new handle each, paired: %.2f (%.0f us vs %.0f us, medians)\n",
                    reporter.pairedRatio, reporter.pairedLayerUs, reporter.pairedBareUs);
    if (reporter.reusedRatio > 0)
        std::printf(
            "request layer / bare libcurl on one reused handle, paired: %.2f (%.0f us vs %.0f us, medians; goal "
            "<= 1.2)\n",
            reporter.reusedRatio, reporter.pairedLayerUs, reporter.reusedUs);
    if (reporter.reusedCpuUs > 0)
        std::printf("main thread's CPU per request, request layer / one reused handle: %.2f (%.0f us vs %.0f us)\n",
                    reporter.layerCpuUs / reporter.reusedCpuUs, reporter.layerCpuUs, reporter.reusedCpuUs);
    if (kept > 0) std::printf("kept-alive / fresh connection: %.2f (goal <= 2)\n", kept);
    if (reporter.slowestMs >= 0)
        std::printf("slowest request under 32 clients: %.1f ms (goal <= 50)\n", reporter.slowestMs);
    benchmark::Shutdown();
    return 0;
}
