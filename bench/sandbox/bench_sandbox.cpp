// The sandbox's own replies at a member's worst: the cart with 400 lines, a page of the order
// list with 500 orders, and paging through all 500. The cart and the orders are made through the
// sandbox's own state, as its tools make them; each reply is the route's whole answer, JSON text
// included, without the network.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"

namespace {

namespace fs = std::filesystem;

fs::path sourceDir() {
    if (const char* s = std::getenv("VT_SOURCE_DIR")) return s;
    return VT_SOURCE_DIR_DEFAULT;
}

constexpr const char* kMember = "bench-member";
constexpr int kCartLines = 400;
constexpr int kOrders = 500;
constexpr int kPageSize = 20;

struct SandboxWorld {
    std::unique_ptr<sandbox::Server> server;
    SandboxWorld() {
        auto settings = sandbox::loadSettings(sourceDir() / "config" / "development.json");
        server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(sourceDir()));
        server->start(0);
        const auto& catalogue = server->catalogue();
        auto& state = server->mallState();
        // SKUs in stock, spread over the catalogue's products and stores.
        std::vector<const sandbox::MallSku*> skus;
        for (const auto& goods : catalogue.goods())
            for (const auto& sku : goods.skus)
                if (sku.stock >= 4) skus.push_back(&sku);
        if (skus.size() < kCartLines) throw std::runtime_error("too few SKUs in stock");
        // Orders of one to three lines of one store each.
        nlohmann::ordered_json address = {
            {"consignee", "张三"}, {"address", "人民路 1 号"}, {"phoneMobile", "13800000000"}};
        size_t next = 0;
        for (int n = 0; n < kOrders; ++n) {
            const auto* first = skus[next++ % skus.size()];
            const auto* store = catalogue.store(first->goods->storeId);
            sandbox::OrderRequestStore request{store->storeId, store->majorOption()->id, std::nullopt, {}};
            request.lines.push_back({first->productSKUId, 1});
            for (const auto& other : first->goods->skus)
                if (&other != first && other.stock >= 4 && request.lines.size() < size_t(1 + n % 3))
                    request.lines.push_back({other.productSKUId, 1});
            auto priced = state.price({request});
            if (!priced.refusal.empty()) throw std::runtime_error("order refused: " + priced.refusal);
            state.place(kMember, priced, address);
        }
        // The cart last: placing an order takes its SKUs out of the cart.
        std::vector<sandbox::CartEntry> cart;
        for (int i = 0; i < kCartLines; ++i) cart.push_back({skus[size_t(i)]->productSKUId, 1 + i % 3});
        state.replaceCart(kMember, cart);
    }
    ~SandboxWorld() { server->stop(); }

    // The route's answer as the member's client would get it.
    std::string answer(const std::string& path, nlohmann::ordered_json envelope) {
        auto route = server->routeOf("POST", path);
        if (!route) throw std::runtime_error("no route " + path);
        sandbox::RecordedRequest request;
        request.method = "POST";
        request.path = path;
        request.envelope = std::move(envelope);
        const sandbox::Json data;
        sandbox::Context ctx{*server, request, request.envelope, data, "token", kMember, std::nullopt, path};
        return route->first(ctx).body;
    }
};

SandboxWorld& world() {
    static SandboxWorld w;
    return w;
}

sandbox::Json pageEnvelope(int pageNo) {
    return {{"pageNo", std::to_string(pageNo)}, {"pageSize", std::to_string(kPageSize)}, {"type", "0"}};
}

void BM_CartReply400Lines(benchmark::State& state) {
    auto& w = world();
    size_t bytes = 0;
    for (auto _ : state) bytes = w.answer("/cart/queryUserCart.action", sandbox::Json::object()).size();
    if (bytes < 400 * 200) state.SkipWithError("the cart is not whole");
    state.counters["reply_KiB"] = double(bytes) / 1024;
}
BENCHMARK(BM_CartReply400Lines)->Unit(benchmark::kMillisecond);

void BM_OrderPageOf500(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) benchmark::DoNotOptimize(w.answer("/order/orderList.action", pageEnvelope(1)));
}
BENCHMARK(BM_OrderPageOf500)->Unit(benchmark::kMillisecond);

void BM_OrderPageLastOf500(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.answer("/order/orderList.action", pageEnvelope(kOrders / kPageSize)));
}
BENCHMARK(BM_OrderPageLastOf500)->Unit(benchmark::kMillisecond);

void BM_PagingAll500Orders(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state)
        for (int page = 1; page <= kOrders / kPageSize + 1; ++page)
            benchmark::DoNotOptimize(w.answer("/order/orderList.action", pageEnvelope(page)));
}
BENCHMARK(BM_PagingAll500Orders)->Unit(benchmark::kMillisecond);

class GoalReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (!run.error_occurred) ms[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto line = [&](const char* name, const char* label, double goal) {
        if (auto it = reporter.ms.find(name); it != reporter.ms.end())
            std::printf("%s: %.2f ms (goal <= %.0f ms)\n", label, it->second, goal);
    };
    line("BM_CartReply400Lines", "cart reply, 400 lines", 20);
    line("BM_OrderPageOf500", "order list, first page of 500 orders", 5);
    line("BM_OrderPageLastOf500", "order list, last page of 500 orders", 5);
    if (auto it = reporter.ms.find("BM_PagingAll500Orders"); it != reporter.ms.end())
        std::printf("order list, all 500 orders page by page: %.1f ms\n", it->second);
    benchmark::Shutdown();
    return 0;
}
