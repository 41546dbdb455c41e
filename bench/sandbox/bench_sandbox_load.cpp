// A request behind 1,500 idle connections of one client (goal: answered within 100 ms); and the
// sandbox under 32 parallel clients, route by route: each client sends its requests one after
// another, each on a fresh connection, signed as the app signs them. Per route the slowest reply and
// the throughput; the routes take turns in every round, so each round's figures share one moment's
// load. Goals: every route's slowest reply at most 50 ms, the flight search at least 0.6 times the
// car insurance route's throughput, no failed request.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/Signing.h"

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

std::string escaped(const std::string& text) {
    std::string out;
    char buf[4];
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string millisNow() {
    using namespace std::chrono;
    return std::to_string(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// "yyyy-MM-dd" of China's calendar `days` from today.
std::string chinaDay(int days) {
    std::time_t t = std::time(nullptr) + 8 * 3600 + days * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

struct LoadWorld {
    std::unique_ptr<sandbox::Server> server;
    sandbox::Json settings;
    std::string token;
    std::vector<Prepared> routes;

    LoadWorld() {
        settings = sandbox::loadSettings(sourceDir() / "config" / "development.json");
        server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(sourceDir()));
        server->start(0);
        token = server->createSession("100861", kInstallation);
        const std::string tomorrow = chinaDay(1), after = chinaDay(2);
        routes.push_back(gateway("car insurance", "/insurance/car/queryCarTypeList.action", {},
                                 R"({"keyword":"","pageNo":1,"pageSize":20})"));
        routes.push_back(
            gateway("flight search", "/product/searchProduct.action",
                    {{"businessType", "02"},
                     {"expandedRequest",
                      R"({"flightDate":")" + tomorrow + R"(","startCityId":"SZX","endCityId":"BJS","cabinType":[0]})"},
                     {"pageNo", "1"},
                     {"pageSize", "20"}}));
        routes.push_back(gateway(
            "hotel search", "/product/searchProduct.action",
            {{"businessType", "03"},
             {"expandedRequest", R"({"cityId":"103","startDate":")" + tomorrow + R"(","endDate":")" + after + R"("})"},
             {"pageNo", "1"},
             {"pageSize", "20"}}));
        routes.push_back(merchants());
        routes.push_back(gateway("red-packet receive", "/mall/v2/api/red_packet/receive_red_packet",
                                 {{"code", "88888888"}}, "{}", true));
    }
    ~LoadWorld() { server->stop(); }

    std::vector<std::string> installationHeaders(const std::string& stamp) const {
        const std::string secret = settings.at("requestSigningSecret").get<std::string>();
        return {std::string("app-key: ") + kInstallation, "timestamp: " + stamp,
                "signature: " + sandbox::installationSignature(secret, kInstallation, stamp), "app-from: ios",
                "Content-Type: application/x-www-form-urlencoded"};
    }

    // The gateway's signed envelope as a form, with the installation headers.
    Prepared gateway(const char* name, const std::string& path, std::vector<std::pair<std::string, std::string>> extra,
                     const std::string& data = "{}", bool member = false) const {
        const std::string stamp = millisNow();
        std::vector<std::string> signedValues{"1.0.0", "IPHONE"};
        std::vector<std::pair<std::string, std::string>> fields{
            {"version", "1.0.0"}, {"clientType", "IPHONE"}, {"clientVersion", "4.2.0"}, {"imei", kInstallation}};
        bool business = false;
        for (const auto& [k, v] : extra) business = business || k == "businessType";
        if (!business) fields.emplace_back("businessType", "01");
        if (member) {
            fields.emplace_back("token", token);
            signedValues.push_back(token);
        }
        fields.emplace_back("timestamp", stamp);
        fields.emplace_back(
            "signature",
            sandbox::envelopeSignature(settings.at("envelopeSigningKey").get<std::string>(), signedValues, stamp));
        fields.emplace_back("data", data);
        for (auto& f : extra) fields.push_back(std::move(f));
        Prepared p{name, path, {}, installationHeaders(stamp)};
        for (const auto& [k, v] : fields) p.body += (p.body.empty() ? "" : "&") + escaped(k) + "=" + escaped(v);
        return p;
    }

    // The local merchant host's list: its own signed JSON envelope.
    Prepared merchants() const {
        const std::string stamp = millisNow();
        const std::string key = settings.at("localMerchantAppKey").get<std::string>();
        const std::string secret = settings.at("localMerchantSecret").get<std::string>();
        sandbox::Json env = {
            {"action", "GetNearMerchants"},
            {"app_key", key},
            {"data", R"({"City":"深圳","Latitude":22.54,"Longitude":114.06,"PageIndex":1,"PageSize":20})"},
            {"format", "json"},
            {"platform", "ios"},
            {"sign_method", "md5"},
            {"timestamp", stamp},
            {"version", "1.0"}};
        std::string input = secret;
        for (const auto& [k, v] : env.items()) input += k + v.get<std::string>();
        env["sign"] = sandbox::md5Hex(input + secret);
        return {"merchant list",
                "/o2o/merchant/v3/Merchants/GetNearMerchants",
                env.dump(),
                {"Content-Type: application/json;charset=utf-8"}};
    }
};

LoadWorld& world() {
    static LoadWorld w;
    return w;
}

size_t keep(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

std::string answerOf(const std::string& base, const Prepared& p) {
    curl_slist* headers = nullptr;
    for (const auto& h : p.headers) headers = curl_slist_append(headers, h.c_str());
    const std::string url = base + p.path;
    std::string reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, p.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(p.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return reply;
}

struct RoundResult {
    double slowestMs = 0, perSecond = 0;
    int failures = 0;
};

RoundResult underClients(const std::string& base, const Prepared& p) {
    std::vector<double> worst(kClients, 0);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < kClients; ++c)
        threads.emplace_back([&, c] {
            curl_slist* headers = nullptr;
            for (const auto& h : p.headers) headers = curl_slist_append(headers, h.c_str());
            const std::string url = base + p.path;
            for (int i = 0; i < kEach; ++i) {
                auto begun = std::chrono::steady_clock::now();
                std::string reply;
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
                if (curl_easy_perform(curl) != CURLE_OK ||
                    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200)
                    ++failures;
                curl_easy_cleanup(curl);
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
                worst[size_t(c)] = std::max(worst[size_t(c)], ms);
            }
            curl_slist_free_all(headers);
        });
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {*std::max_element(worst.begin(), worst.end()), kClients * kEach / seconds, failures.load()};
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    std::map<std::string, std::vector<double>> slowest, perSecond;
    std::vector<double> flightOverInsurance;
    int failures = 0;
};
Figures figures;

void BM_RoutesUnder32Clients(benchmark::State& state) {
    auto& w = world();
    const std::string base = w.server->baseUrl();
    // A round of each first, unmeasured (the catalogues loaded), and what each answers.
    for (const auto& p : w.routes) {
        RoundResult warm = underClients(base, p);
        if (warm.failures) state.SkipWithError((p.name + " failed").c_str());
        std::printf("%s answers: %.90s\n", p.name.c_str(), answerOf(base, p).c_str());
    }
    for (auto _ : state) {
        std::map<std::string, double> rate;
        for (const auto& p : w.routes) {
            RoundResult r = underClients(base, p);
            figures.slowest[p.name].push_back(r.slowestMs);
            figures.perSecond[p.name].push_back(r.perSecond);
            figures.failures += r.failures;
            rate[p.name] = r.perSecond;
        }
        figures.flightOverInsurance.push_back(rate["flight search"] / rate["car insurance"]);
        w.server->clearRequests();
    }
    for (const auto& p : w.routes) {
        state.counters[p.name + " slowest ms"] = median(figures.slowest[p.name]);
        state.counters[p.name + " per s"] = median(figures.perSecond[p.name]);
    }
}
BENCHMARK(BM_RoutesUnder32Clients)->Unit(benchmark::kMillisecond)->Iterations(kRounds)->UseRealTime();

// 1,500 connections that say nothing, then one request on a fresh connection: its time, the
// slowest of the rounds.
double behindIdleMs = -1;
void BM_RequestBehind1500IdleConnections(benchmark::State& state) {
    auto& w = world();
    const Prepared& p = w.routes.front();
    const std::string base = w.server->baseUrl();
    for (auto _ : state) {
        std::vector<int> idle;
        for (int i = 0; i < 1500; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(static_cast<uint16_t>(w.server->port()));
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                state.SkipWithError("cannot open the idle connections");
                if (fd >= 0) ::close(fd);
                break;
            }
            idle.push_back(fd);
        }
        auto begun = std::chrono::steady_clock::now();
        const bool answered = answerOf(base, p).find("\"status\":\"200\"") != std::string::npos;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
        for (int fd : idle) ::close(fd);
        if (!answered) state.SkipWithError("the request behind the idle connections failed");
        behindIdleMs = std::max(behindIdleMs, ms);
        w.server->clearRequests();
    }
    state.counters["slowest_ms"] = behindIdleMs;
}
BENCHMARK(BM_RequestBehind1500IdleConnections)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_ALL);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (!figures.flightOverInsurance.empty()) {
        std::printf("under %d clients, medians of %zu rounds (the slowest of all rounds):\n", kClients,
                    figures.flightOverInsurance.size());
        for (const auto& p : world().routes) {
            const auto& s = figures.slowest[p.name];
            std::printf("  %-20s slowest %6.1f ms (%6.1f), %7.0f requests/s (goal: slowest <= 50 ms)\n", p.name.c_str(),
                        median(s), *std::max_element(s.begin(), s.end()), median(figures.perSecond[p.name]));
        }
        std::printf("flight search / car insurance throughput: %.2f (goal >= 0.6)\n",
                    median(figures.flightOverInsurance));
        std::printf("failed requests: %d (goal 0)\n", figures.failures);
    }
    if (behindIdleMs >= 0)
        std::printf("a request behind 1,500 idle connections: %.1f ms, slowest of 5 (goal <= 100)\n", behindIdleMs);
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
