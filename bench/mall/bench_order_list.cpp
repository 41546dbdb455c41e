// The mall order list paged through 500 orders, ten a page: each page asked for by scrolling to the
// list's end, read, laid out and drawn. The in-process sandbox holds the orders in its own state,
// placed as its tools place them. Only the app's side counts: the main thread's CPU time, the
// sandbox answering on threads of its own. The floor is the list's own early pages (2 to 6): a page
// late in the list (46 to 50) should cost what an early one does, whatever was loaded before it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DVHttpManager.h"
#include "core/KXUserInfo.h"
#include "kit/KXNavigationController.h"
#include "kit/loading/KXLoadHubView.h"
#include "mall/order/KXMallOrderListViewController.h"
#include "platform/ca/CA.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/App.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"

namespace {

constexpr const char* kListMember = "100861";
constexpr int kListOrders = 500;
constexpr int kListPageSize = 10;
constexpr int kListPages = kListOrders / kListPageSize;

std::filesystem::path listSourceRoot() {
    const char* env = std::getenv("VT_SOURCE_DIR");
    return env ? env : VT_SOURCE_DIR_DEFAULT;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct OrderListBench {
    testing::App app;
    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<ui::NavigationController> nav;
    gfx::Image frame;
    // Each page's main-thread CPU seconds, one list per paging run.
    std::vector<std::vector<double>> runs;

    OrderListBench() {
        fnd::AppFolders::setResourceRoot(listSourceRoot());
        fnd::UserDefaults::resetStandard();
        auto file = listSourceRoot() / "config" / "development.json";
        server =
            std::make_unique<sandbox::Server>(sandbox::loadSettings(file), sandbox::defaultDataDir(listSourceRoot()));
        // The sandbox keeps the app's (manual) time, or the signed time stamps would be out of date.
        server->setClock([c = fnd::RunLoop::main().clock()] { return c->now(); });
        server->start(0);
        fnd::Settings::shared().load(file, server->baseUrl());
        DVHttpManager::clean();
        if (auto record = server->member(kListMember)) {
            auto user = KXUserInfo::initWithDictionary(*record);
            user->token = server->createSession(kListMember);
            user->saveData();
        }
        placeOrders();
        nav = ui::NavigationController::createWithRoot<KXNavigationController>(ui::ViewController::create());
        app.window().setRootViewController(nav);
        app.window().layoutIfNeeded();
        draw();
    }
    ~OrderListBench() {
        nav.reset();
        DVHttpManager::getInstantane().cancelAll();
        net::HttpClient::shared().closeIdleConnections();
        server->stop();
    }
    // Orders of one to three lines of one store each, every page of ten alike (the same goods, the
    // same mix of lines), so that pages differ only in what was loaded before them.
    void placeOrders() {
        const auto& catalogue = server->catalogue();
        auto& state = server->mallState();
        std::vector<const sandbox::MallSku*> skus;
        for (const auto& goods : catalogue.goods())
            for (const auto& sku : goods.skus)
                if (sku.stock >= 60) skus.push_back(&sku);
        const nlohmann::ordered_json address = {
            {"consignee", "张三"}, {"address", "人民路 1 号"}, {"phoneMobile", "13800000000"}};
        for (size_t n = 0; n < size_t(kListOrders); ++n) {
            const size_t slot = n % size_t(kListPageSize);
            const auto* first = skus[slot * 7 % skus.size()];
            const auto* store = catalogue.store(first->goods->storeId);
            sandbox::OrderRequestStore request{store->storeId, store->majorOption()->id, std::nullopt, {}};
            request.lines.push_back({first->productSKUId, 1});
            for (const auto& other : first->goods->skus)
                if (&other != first && other.stock >= 60 && request.lines.size() < 1 + slot % 3)
                    request.lines.push_back({other.productSKUId, 1});
            auto priced = state.price({request});
            if (!priced.refusal.empty()) throw std::runtime_error("order refused: " + priced.refusal);
            state.place(kListMember, priced, address);
        }
    }
    bool runUntil(const std::function<bool()>& cond) { return fnd::RunLoop::main().runUntil(cond, 60); }
    void draw() { frame = ca::renderToImage(*app.window().layer(), 2, std::move(frame)); }
    static bool hubDown() { return !KXLoadHubView::isShowing() || KXLoadHubView::sharedView()->isHiding(); }

    // The list opened, then paged to its end by scrolling; each page timed from the scroll to its
    // frame drawn.
    bool pageThrough() {
        auto list = KXMallOrderListViewController::create();
        nav->pushViewController(list, false);
        if (!runUntil(
                [&] { return !list->isLoading && list->orderList.size() == size_t(kListPageSize) && hubDown(); })) {
            std::fprintf(stderr, "the first page did not come: %s\n",
                         list->nullView ? list->nullView->descInfo().c_str() : "no reply");
            return false;
        }
        app.window().layoutIfNeeded();
        draw();
        std::vector<double> pages;
        for (int page = 2; page <= kListPages; ++page) {
            const double start = threadCpuSeconds();
            auto& table = *list->tableView;
            const double end = table.contentSize().height - table.bounds().height();
            table.setContentOffset({0, std::max(0.0, end)});
            if (!runUntil([&] {
                    return !list->isLoading && list->orderList.size() == size_t(page * kListPageSize) && hubDown();
                })) {
                std::fprintf(stderr, "page %d: %zu orders, loading %d\n", page, list->orderList.size(),
                             int(list->isLoading));
                return false;
            }
            app.window().layoutIfNeeded();
            draw();
            pages.push_back(threadCpuSeconds() - start);
        }
        runs.push_back(std::move(pages));
        DVHttpManager::getInstantane().cancelAll();
        nav->popToRootViewController(false);
        runUntil(hubDown);
        return true;
    }
    // The median over runs of the mean of pages [first, last].
    double pagesMs(int first, int last) const {
        std::vector<double> means;
        for (const auto& r : runs) {
            double sum = 0;
            for (int p = first; p <= last; ++p) sum += r[size_t(p - 2)];
            means.push_back(sum / (last - first + 1) * 1e3);
        }
        if (means.empty()) return 0;
        std::sort(means.begin(), means.end());
        return means[means.size() / 2];
    }
};

OrderListBench*& listBench() {
    static OrderListBench* b = nullptr;
    return b;
}

void BM_OrderListPaging(benchmark::State& state) {
    if (!listBench()) listBench() = new OrderListBench();
    auto& b = *listBench();
    for (auto _ : state) {
        if (!b.pageThrough()) {
            state.SkipWithError("a page did not come");
            break;
        }
    }
    state.counters["pages_2_6_ms"] = b.pagesMs(2, 6);
    state.counters["pages_46_50_ms"] = b.pagesMs(kListPages - 4, kListPages);
}
BENCHMARK(BM_OrderListPaging)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    auto root = std::filesystem::temp_directory_path() / "vantoria-bench-order-list";
    std::filesystem::create_directories(root);
    fnd::AppFolders::setRoot(root);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (auto* b = listBench()) {
        const double early = b->pagesMs(2, 6), late = b->pagesMs(kListPages - 4, kListPages);
        if (early > 0)
            std::printf(
                "order list, a page of the last five of %d over pages 2 to 6 (main thread CPU): %.2f× "
                "(%.2f ms vs %.2f ms; goal <= 1.1)\n",
                kListPages, late / early, late, early);
        // Each page's median, for a look at where the time grows.
        if (std::getenv("VT_BENCH_PAGES"))
            for (int p = 2; p <= kListPages; ++p) std::printf("page %d: %.3f ms\n", p, b->pagesMs(p, p));
        delete b;
        listBench() = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
