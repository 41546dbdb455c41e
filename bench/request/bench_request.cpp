// The request road: envelope build and signing, and one full round trip to
// the in-process sandbox over loopback.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/Constants.h"
#include "core/DVHttpManager.h"
#include "core/RWBaseRequest.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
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

}  // namespace

BENCHMARK_MAIN();
