// A request behind 1,500 idle connections of one client (goal: answered within 100 ms); and the
// sandbox under 32 parallel clients, route by route: each client sends its requests one after
// another, each on a fresh connection, signed as the app signs them. Per route the slowest reply and
// the throughput; the routes take turns in every round, so each round's figures share one moment's
// load. Goals: every route's slowest reply at most 50 ms, the flight search at least 0.6 times the
// car insurance route's throughput, no failed request. Every red-packet receive in the rounds opens
// a packet a friend sent beforehand and pays its share through the ledger; a refusal is a failure.
// The routes run twice: with the sandbox's state in memory, and kept in files of a temporary folder
// as the sandbox's own process and the embedded sandbox keep it (every receive then reaches the disk).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/client/ClientRequests.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"

namespace {

namespace fs = std::filesystem;

fs::path sourceDir() {
    if (const char* s = std::getenv("VT_SOURCE_DIR")) return s;
    return VT_SOURCE_DIR_DEFAULT;
}

constexpr int kClients = 32, kEach = 8, kRounds = 7;
constexpr const char* kInstallation = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39";

struct Prepared {
    std::string name, path, body;
    std::vector<std::string> headers;
};

// A route as the clients send it: the request of client c's n-th send (counted over all rounds),
// and what a successful answer holds ("" when the status line is enough).
struct Route {
    std::string name;
    std::function<const Prepared&(int client, int n)> request;
    std::string success;
};

// "yyyy-MM-dd" of China's calendar `days` from today.
std::string chinaDay(int days) {
    std::time_t t = std::time(nullptr) + 8 * 3600 + days * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

size_t keep(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// One request on a fresh connection; false when it failed or answered other than 200.
bool post(const std::string& url, const Prepared& p, curl_slist* headers, std::string& reply) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, p.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(p.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    long status = 0;
    const bool ok = curl_easy_perform(curl) == CURLE_OK &&
                    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    curl_easy_cleanup(curl);
    return ok;
}

curl_slist* headerList(const Prepared& p) {
    curl_slist* headers = nullptr;
    for (const auto& h : p.headers) headers = curl_slist_append(headers, h.c_str());
    return headers;
}

std::string answerOf(const std::string& base, const Prepared& p) {
    curl_slist* headers = headerList(p);
    std::string reply;
    post(base + p.path, p, headers, reply);
    curl_slist_free_all(headers);
    return reply;
}

struct Session {
    std::string token, device;
};

struct LoadWorld {
    std::unique_ptr<sandbox::Server> server;
    sandbox::Json settings;
    std::vector<Prepared> fixed;
    std::vector<std::vector<Prepared>> receives;  // per client, one per send
    std::vector<Route> routes;
    // The members the clients receive as (client c as receivers[c % 4]) and the friend who sends.
    const std::vector<std::pair<std::string, std::string>> receivers{
        {"100861", "13800138000"}, {"100862", "13912345678"}, {"100863", "18612345678"}, {"100864", "13600136000"}};
    const std::string sender = "200501";
    std::int64_t couponsBefore = 0;
    fs::path stateDir;  // empty: in memory

    explicit LoadWorld(fs::path state) : stateDir(std::move(state)) {
        settings = sandbox::loadSettings(sourceDir() / "config" / "development.json");
        server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(sourceDir()));
        if (!stateDir.empty()) {
            fs::remove_all(stateDir);
            server->keepStateIn(stateDir);
        }
        server->start(0);
        const std::string tomorrow = chinaDay(1), after = chinaDay(2);
        fixed.push_back(gateway("car insurance", "/insurance/car/queryCarTypeList.action", {},
                                R"({"keyword":"","pageNo":1,"pageSize":20})"));
        fixed.push_back(gateway("flight search", "/product/searchProduct.action",
                                {{"businessType", "02"},
                                 {"expandedRequest", R"({"flightDate":")" + tomorrow +
                                                         R"(","startCityId":"SZX","endCityId":"BJS","cabinType":[0]})"},
                                 {"pageNo", "1"},
                                 {"pageSize", "20"}}));
        fixed.push_back(gateway(
            "hotel search", "/product/searchProduct.action",
            {{"businessType", "03"},
             {"expandedRequest", R"({"cityId":"103","startDate":")" + tomorrow + R"(","endDate":")" + after + R"("})"},
             {"pageNo", "1"},
             {"pageSize", "20"}}));
        fixed.push_back(merchants());
        const std::vector<std::string> successes{R"("status":"200")", R"("status":"200")", R"("status":"200")",
                                                 R"("code":0,)"};
        for (size_t i = 0; i < fixed.size(); ++i)
            routes.push_back(
                {fixed[i].name, [this, i](int, int) -> const Prepared& { return fixed[i]; }, successes[i]});
        sendPackets();
        routes.push_back({"red-packet receive",
                          [this](int c, int n) -> const Prepared& { return receives[size_t(c)][size_t(n)]; },
                          R"("status":200,)"});
    }

    // The packets the receives open: the friend sends each receiver one packet of one coupon per
    // receive of the warm-up and the measured rounds, and each receiver finds their codes in its
    // list, as the app does.
    void sendPackets() {
        // One installation per member: a member signed in on a phone signs out whoever was there.
        auto signIn = [&](const std::string& id, int phone) {
            std::string device = kInstallation;
            device.replace(device.size() - 2, 2, std::to_string(10 + phone));
            return Session{server->createSession(id, device), device};
        };
        const std::string base = server->baseUrl();
        const Session from = signIn(sender, 0);
        const int perReceiver = kClients / int(receivers.size()) * kEach * (kRounds + 1);
        int sent = 0;
        for (const auto& [id, phone] : receivers)
            for (int i = 0; i < perReceiver; ++i) {
                // Each send its own greeting: a send played again would be refused.
                const std::string reply =
                    answerOf(base, gateway("red-packet send", "/mall/v2/api/red_packet/red_packet_add",
                                           {{"packet_type", "1"},
                                            {"type", "1"},
                                            {"phone_num", phone},
                                            {"total_amount", "1"},
                                            {"greetings", "压测" + std::to_string(++sent)}},
                                           "{}", from));
                if (reply.find(R"("status":200,)") == std::string::npos)
                    throw std::runtime_error("a red packet was not sent: " + reply);
            }
        receives.resize(kClients);
        for (size_t r = 0; r < receivers.size(); ++r) {
            const Session self = signIn(receivers[r].first, int(r) + 1);
            couponsBefore += server->ledger().coupons(receivers[r].first);
            std::vector<std::string> codes;
            for (int page = 1;; ++page) {
                const auto list = sandbox::Json::parse(
                    answerOf(base, gateway("red-packet list", "/mall/v2/api/red_packet/red_packet_list",
                                           {{"page", std::to_string(page)}, {"num_per_page", "50"}}, "{}", self)));
                for (const auto& item : list.at("data").at("items"))
                    if (item.value("status", -9) == 0 && item.value("greetings", "").starts_with("压测"))
                        codes.push_back(item.at("receive_code").get<std::string>());
                if (page >= list.at("data").at("total_page").get<int>()) break;
            }
            if (codes.size() != size_t(perReceiver)) throw std::runtime_error("a receiver misses packets");
            for (int c = int(r); c < kClients; c += int(receivers.size()))
                for (int n = 0; n < kEach * (kRounds + 1); ++n) {
                    receives[size_t(c)].push_back(gateway("red-packet receive",
                                                          "/mall/v2/api/red_packet/receive_red_packet",
                                                          {{"code", codes.back()}}, "{}", self));
                    codes.pop_back();
                }
        }
    }

    std::int64_t couponsNow() {
        std::int64_t sum = 0;
        for (const auto& r : receivers) sum += server->ledger().coupons(r.first);
        return sum;
    }
    ~LoadWorld() {
        server->stop();
        server.reset();
        std::error_code ec;
        if (!stateDir.empty()) fs::remove_all(stateDir, ec);
    }

    // The gateway's signed envelope as a form, with the installation headers.
    // member: a session's token and the installation it was made on.
    Prepared gateway(const char* name, const std::string& path, const sandboxclient::Fields& extra,
                     const std::string& data = "{}", const Session& member = {}) const {
        const std::string stamp = sandboxclient::nowMillis(),
                          device = member.device.empty() ? kInstallation : member.device;
        auto fields = sandboxclient::signedEnvelope(settings, member.token, data, device, stamp);
        for (const auto& [k, v] : extra) sandboxclient::setField(fields, k, v);
        Prepared p{name, path, sandboxclient::formBody(fields), {}};
        for (const auto& [k, v] : sandboxclient::installationHeaders(settings, device, stamp))
            p.headers.push_back(k + ": " + v);
        p.headers.emplace_back("Content-Type: application/x-www-form-urlencoded");
        return p;
    }

    // The local merchant host's list: its own signed JSON envelope.
    Prepared merchants() const {
        const sandboxclient::Json env = sandboxclient::localEnvelope(
            settings.at("localMerchantAppKey").get<std::string>(),
            settings.at("localMerchantSecret").get<std::string>(), "GetNearMerchants",
            R"({"City":"深圳","Latitude":22.54,"Longitude":114.06,"PageIndex":1,"PageSize":20})",
            sandboxclient::nowMillis());
        return {"merchant list",
                "/o2o/merchant/v3/Merchants/GetNearMerchants",
                env.dump(),
                {"Content-Type: application/json;charset=utf-8"}};
    }
};

LoadWorld& world() {
    static LoadWorld w{{}};
    return w;
}

LoadWorld& worldInFiles() {
    static LoadWorld w{fs::temp_directory_path() / ("vantoria-bench-load-" + std::to_string(::getpid()))};
    return w;
}

struct RoundResult {
    double slowestMs = 0, perSecond = 0;
    int failures = 0;
    std::string sample;  // the first client's first answer
};

// One round of the route: each client sends kEach requests, the round-th kEach of its own.
RoundResult underClients(const std::string& base, const Route& route, int round) {
    std::vector<double> worst(kClients, 0);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    std::string sample;
    auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < kClients; ++c)
        threads.emplace_back([&, c] {
            for (int i = 0; i < kEach; ++i) {
                const Prepared& p = route.request(c, round * kEach + i);
                curl_slist* headers = headerList(p);
                auto begun = std::chrono::steady_clock::now();
                std::string reply;
                if (!post(base + p.path, p, headers, reply) ||
                    (!route.success.empty() && reply.find(route.success) == std::string::npos))
                    ++failures;
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
                worst[size_t(c)] = std::max(worst[size_t(c)], ms);
                curl_slist_free_all(headers);
                if (c == 0 && i == 0) sample = std::move(reply);
            }
        });
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {*std::max_element(worst.begin(), worst.end()), kClients * kEach / seconds, failures.load(),
            std::move(sample)};
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    std::vector<std::string> routes;  // in the order they ran
    std::map<std::string, std::vector<double>> slowest, perSecond;
    std::vector<double> flightOverInsurance;
    int failures = 0;
    std::int64_t couponsPaid = -1;
    bool failed() const {
        return failures != 0 || (couponsPaid >= 0 && couponsPaid != kClients * kEach * (kRounds + 1));
    }
};
Figures figures, figuresInFiles;

void routesUnder32Clients(benchmark::State& state, LoadWorld& w, Figures& out) {
    const std::string base = w.server->baseUrl();
    // A round of each first, unmeasured (the catalogues loaded), and what each answers.
    int round = 0;
    for (const auto& p : w.routes) {
        RoundResult warm = underClients(base, p, round);
        if (warm.failures) state.SkipWithError((p.name + " failed").c_str());
        std::printf("%s answers: %.90s\n", p.name.c_str(), warm.sample.c_str());
    }
    for (auto _ : state) {
        ++round;
        std::map<std::string, double> rate;
        for (const auto& p : w.routes) {
            RoundResult r = underClients(base, p, round);
            out.slowest[p.name].push_back(r.slowestMs);
            out.perSecond[p.name].push_back(r.perSecond);
            out.failures += r.failures;
            rate[p.name] = r.perSecond;
        }
        out.flightOverInsurance.push_back(rate["flight search"] / rate["car insurance"]);
        w.server->clearRequests();
    }
    for (const auto& p : w.routes) {
        out.routes.push_back(p.name);
        state.counters[p.name + " slowest ms"] = median(out.slowest[p.name]);
        state.counters[p.name + " per s"] = median(out.perSecond[p.name]);
    }
    // Every receive paid its one coupon, no more and no fewer.
    out.couponsPaid = w.couponsNow() - w.couponsBefore;
    if (out.failures) state.SkipWithError("a request failed or was refused");
}
void BM_RoutesUnder32Clients(benchmark::State& state) { routesUnder32Clients(state, world(), figures); }
void BM_RoutesUnder32ClientsStateInFiles(benchmark::State& state) {
    routesUnder32Clients(state, worldInFiles(), figuresInFiles);
}
BENCHMARK(BM_RoutesUnder32Clients)->Unit(benchmark::kMillisecond)->Iterations(kRounds)->UseRealTime();
BENCHMARK(BM_RoutesUnder32ClientsStateInFiles)->Unit(benchmark::kMillisecond)->Iterations(kRounds)->UseRealTime();

// 1,500 connections that say nothing, then one request on a fresh connection: its time, the
// slowest of the rounds. A round that fails gives no figure.
constexpr int kIdle = 1500, kIdleRounds = 5;
double behindIdleMs = -1;
bool behindIdleFailed = false;
void BM_RequestBehind1500IdleConnections(benchmark::State& state) {
    auto& w = world();
    const Prepared& p = w.fixed.front();
    const std::string base = w.server->baseUrl();
    // Both ends of every connection are files of this process: more than a soft limit of 1,024.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < rlim_t(3 * kIdle)) {
        files.rlim_cur = std::min(files.rlim_max, rlim_t(3 * kIdle));
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    for (auto _ : state) {
        std::vector<int> idle;
        for (int i = 0; i < kIdle; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(static_cast<uint16_t>(w.server->port()));
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                if (fd >= 0) ::close(fd);
                break;
            }
            idle.push_back(fd);
        }
        const bool opened = idle.size() == size_t(kIdle);
        auto begun = std::chrono::steady_clock::now();
        const bool answered = opened && answerOf(base, p).find("\"status\":\"200\"") != std::string::npos;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
        for (int fd : idle) ::close(fd);
        w.server->clearRequests();
        if (!answered) {
            behindIdleFailed = true;
            state.SkipWithError(opened ? "the request behind the idle connections failed"
                                       : "cannot open the idle connections");
            break;
        }
        behindIdleMs = std::max(behindIdleMs, ms);
    }
    state.counters["slowest_ms"] = behindIdleMs;
}
BENCHMARK(BM_RequestBehind1500IdleConnections)->Unit(benchmark::kMillisecond)->Iterations(kIdleRounds)->UseRealTime();

void report(const char* where, const Figures& f) {
    if (f.flightOverInsurance.empty()) return;
    std::printf("under %d clients %s, medians of %zu rounds (the slowest of all rounds):\n", kClients, where,
                f.flightOverInsurance.size());
    for (const auto& name : f.routes) {
        const auto& s = f.slowest.at(name);
        std::printf("  %-20s slowest %6.1f ms (%6.1f), %7.0f requests/s (goal: slowest <= 50 ms)\n", name.c_str(),
                    median(s), *std::max_element(s.begin(), s.end()), median(f.perSecond.at(name)));
    }
    std::printf("flight search / car insurance throughput: %.2f (goal >= 0.6)\n", median(f.flightOverInsurance));
    std::printf("failed requests: %d (goal 0)\n", f.failures);
    std::printf("coupons paid by the red-packet receives: %lld (each receive one: %d)\n",
                static_cast<long long>(f.couponsPaid), kClients * kEach * (kRounds + 1));
}

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_ALL);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    report("with the state in memory", figures);
    report("with the state kept in files", figuresInFiles);
    if (behindIdleFailed)
        std::printf("a request behind 1,500 idle connections: failed\n");
    else if (behindIdleMs >= 0)
        std::printf("a request behind 1,500 idle connections: %.1f ms, slowest of %d (goal <= 100)\n", behindIdleMs,
                    kIdleRounds);
    const bool failed = figures.failed() || figuresInFiles.failed() || behindIdleFailed;
    benchmark::Shutdown();
    curl_global_cleanup();
    return failed ? 1 : 0;
}
