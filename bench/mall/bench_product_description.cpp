// The product detail with a long description (its paragraphs all different): (a) the screen opened
// to its first frame with the product, and opened until settled (the description loaded, laid out,
// the footer sized to it and a frame drawn), at about 46 KB, 308 KB and 570 KB of description;
// (b) one frame scrolled over the description, against a frame of the same screen without one.
// The in-process sandbox answers the detail with the scripted reply.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MedianReporter.h"
#include "core/DVHttpManager.h"
#include "kit/KXNavigationController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/ca/CA.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/App.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"

namespace {

// The scripted reply is registered under this path, so it reaches the screen only while the screen
// requests its detail here.
constexpr const char* kDetailPath = "/product/getProductInfo.action";

// The environment variable wins over the path compiled in. Resources, the configuration file and
// the sandbox's data directory are all found from this root.
std::filesystem::path descSourceRoot() {
    const char* env = std::getenv("VT_SOURCE_DIR");
    return env ? env : VT_SOURCE_DIR_DEFAULT;
}

// `paragraphs` paragraphs of about 116 bytes, each a different text.
std::string longDescription(int paragraphs) {
    // The running number, from 1, makes each paragraph's text different, so no two can share work
    // keyed on equal text. A count of 0 gives an empty description.
    std::string html;
    for (int i = 0; i < paragraphs; ++i)
        html += "<p>第" + std::to_string(i + 1) +
                "条：120W超级快充，IP68防尘防水，5000mAh大电池。正品保障，七天无理由退换。</p>";
    return html;
}

// A product of two colours and two versions with the given description.
std::string descriptionDetailReply(const std::string& description, const std::string& base) {
    fnd::Value skus = fnd::Value::array();
    const char* const colours[] = {"松柏绿", "曜石黑"};
    const char* const versions[] = {"12GB+256GB", "16GB+512GB"};
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            // Runs from 0 to 3, giving the ids 100001001 to 100001004; only the first SKU is
            // major.
            const int n = a * 2 + b;
            fnd::Value pictures = fnd::Value::array();
            // Named after the colour alone, so both versions of a colour point to one picture on
            // the sandbox.
            std::string name = "100001-" + std::to_string(a + 1) + "-1";
            pictures.push_back({{"index", "0"},
                                {"imageUrl", base + "/img/p/" + name},
                                {"imageName", name},
                                {"imageFileType", ".jpg"}});
            // The price follows the version: b = 0 gives "6399.00", b = 1 "6899.00".
            skus.push_back({{"productSKUId", std::to_string(100001001 + n)},
                            {"attributeValue1", colours[a]},
                            {"attributeValue2", versions[b]},
                            {"productSKUImagArray", std::move(pictures)},
                            {"isMajor", n == 0 ? "1" : "0"},
                            {"currencyCode", "CNY"},
                            {"marketPrice", "8446.00"},
                            {"price", std::to_string(6399 + 500 * b) + ".00"},
                            {"points", "191"},
                            {"returnAmount", "0.00"},
                            {"stock", "120"}});
        }
    fnd::Value data = {{"productId", "100001"},
                       {"productCode", "VT100001"},
                       {"businessType", "01"},
                       {"productName", "极客派 K9 Pro 游戏电竞手机"},
                       {"attributeName1", "颜色"},
                       {"attributeName2", "版本"},
                       {"storeId", "2004"},
                       {"storeName", "极客派旗舰店"},
                       {"brandName", "极客派"},
                       {"categoryName", "手机"},
                       {"builtPlaceName", "山东青岛"},
                       {"score", "4.6"},
                       {"commentCount", "29"},
                       {"saleCount", "100"},
                       {"isSupportExpensive", "1"},
                       {"productSKUArray", std::move(skus)},
                       {"productDescription", description}};
    return fnd::json::write(fnd::Value{{"status", "200"}, {"msg", "成功"}, {"data", std::move(data)}});
}

// One sandbox, window and navigation stack shared by all benchmarks of this program; each opening
// pushes a new screen onto it and close() takes it off again.
struct DescriptionBench {
    testing::App app;
    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<KXProductDetailViewController> screen;
    // Matches no real count, so the first describe() scripts a reply even when asked for 0
    // paragraphs.
    int paragraphs = -1;

    DescriptionBench() {
        fnd::AppFolders::setResourceRoot(descSourceRoot());
        fnd::UserDefaults::resetStandard();
        auto file = descSourceRoot() / "config" / "development.json";
        server =
            std::make_unique<sandbox::Server>(sandbox::loadSettings(file), sandbox::defaultDataDir(descSourceRoot()));
        // Port 0 leaves the choice of a free port to the system, so the base URL is read only
        // after the start, both for the settings and for the picture addresses in the reply.
        server->start(0);
        fnd::Settings::shared().load(file, server->baseUrl());
        DVHttpManager::clean();
        nav = ui::NavigationController::createWithRoot<KXNavigationController>(ui::ViewController::create());
        app.window().setRootViewController(nav);
        app.window().layoutIfNeeded();
    }
    // The client side goes first: the screen, the navigation stack, running requests and idle
    // connections are let go before the server they talk to is stopped.
    ~DescriptionBench() {
        close();
        nav.reset();
        DVHttpManager::getInstantane().cancelAll();
        net::HttpClient::shared().closeIdleConnections();
        server->stop();
    }
    // Holds the fixture in a pointer that main can reset, so its end does not wait for the
    // destruction of statics. shared() builds it on first use, and a run filtered down to nothing
    // never starts a server.
    static std::unique_ptr<DescriptionBench>& instance() {
        static std::unique_ptr<DescriptionBench> b;
        return b;
    }
    static DescriptionBench& shared() {
        if (!instance()) instance() = std::make_unique<DescriptionBench>();
        return *instance();
    }
    void describe(int count) {
        // The library calls a benchmark function several times while it looks for an iteration
        // count; an unchanged description is not built and scripted again.
        if (count == paragraphs) return;
        paragraphs = count;
        server->script(kDetailPath,
                       sandbox::Scripted::raw(descriptionDetailReply(longDescription(count), server->baseUrl()),
                                              "application/json; charset=UTF-8"));
    }
    // False means the condition did not come true within the limit of 60, and callers treat that
    // as a failed load.
    bool runUntil(const std::function<bool()>& cond) { return fnd::RunLoop::main().runUntil(cond, 60); }
    gfx::Image frame(gfx::Image reuse = {}) { return ca::renderToImage(*app.window().layer(), 2, std::move(reuse)); }

    void close() {
        // Lets the destructor call this whether or not a benchmark has already closed its screen.
        if (!screen) return;
        DVHttpManager::getInstantane().cancelAll();
        // The stack gives up its reference before ours is dropped. The turn of the run loop at the
        // end lets work already queued run here instead of inside the next timed opening.
        nav->popToRootViewController(false);
        screen.reset();
        fnd::RunLoop::main().runOnce(0);
    }
    // Pushed and run until the product's first frame; false when it did not come.
    bool openToFirstFrame(gfx::Image& out) {
        screen = KXProductDetailViewController::create();
        screen->goodsId = std::string("100001");
        nav->pushViewController(screen, false);
        app.window().layoutIfNeeded();
        // Waits for the product record, not for the description, so the frame drawn next may come
        // before the description is in. The second layout pass is for the content that arrived
        // during the wait.
        if (!runUntil([&] { return screen->goodsDetail() != nullptr; })) return false;
        app.window().layoutIfNeeded();
        out = frame(std::move(out));
        return true;
    }
    bool descriptionIn() const {
        // A web view that has not been given its text is not loading either, so the HTML is tested
        // as well to tell "not begun" from "finished". With an empty description this never
        // becomes true.
        return screen && screen->detailWeb && !screen->detailWeb->isLoading() && !screen->detailWeb->html().empty();
    }
    bool settle(gfx::Image& out) {
        if (!runUntil([&] { return descriptionIn(); })) return false;
        app.window().layoutIfNeeded();
        out = frame(std::move(out));
        return true;
    }
};

// Thousands of bytes, rounded down, measured by building the text again; called only outside the
// timed loops.
std::string kilobytes(int paragraphs) { return std::to_string(longDescription(paragraphs).size() / 1000) + " KB"; }

void BM_DescriptionFirstFrame(benchmark::State& state) {
    auto& b = DescriptionBench::shared();
    b.describe(static_cast<int>(state.range(0)));
    gfx::Image frame;
    for (auto _ : state) {
        if (!b.openToFirstFrame(frame)) {
            state.SkipWithError("the product did not load");
            break;
        }
        // Settling is left out of the time but still done, so that the description's loading is
        // over before the screen closes and does not spill into the next opening.
        state.PauseTiming();
        b.settle(frame);
        b.close();
        state.ResumeTiming();
    }
    state.SetLabel(kilobytes(static_cast<int>(state.range(0))));
}

void BM_DescriptionSettled(benchmark::State& state) {
    auto& b = DescriptionBench::shared();
    b.describe(static_cast<int>(state.range(0)));
    gfx::Image frame;
    for (auto _ : state) {
        // The time covers the whole way, the first frame included, and so two drawn frames; that
        // makes the ratio to BM_DescriptionFirstFrame in main one of at least about 1.
        if (!b.openToFirstFrame(frame) || !b.settle(frame)) {
            state.SkipWithError("the product or its description did not load");
            break;
        }
        state.PauseTiming();
        b.close();
        state.ResumeTiming();
    }
    state.SetLabel(kilobytes(static_cast<int>(state.range(0))));
}

// Used for both registrations and again in main, which builds the result names from these counts.
constexpr int kParagraphs[] = {400, 2700, 5000};
BENCHMARK(BM_DescriptionFirstFrame)
    ->ArgName("paragraphs")
    ->Arg(kParagraphs[0])
    ->Arg(kParagraphs[1])
    ->Arg(kParagraphs[2])
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionSettled)
    ->ArgName("paragraphs")
    ->Arg(kParagraphs[0])
    ->Arg(kParagraphs[1])
    ->Arg(kParagraphs[2])
    ->Unit(benchmark::kMillisecond);

// (b) Frames scrolled over the top of the description (its first screens), the same offsets with
// and without it.
void BM_DescriptionFrame(benchmark::State& state) {
    auto& b = DescriptionBench::shared();
    const bool with = state.range(0) != 0;
    b.describe(with ? 5000 : 0);
    gfx::Image frame;
    // settle() cannot be used here: it waits for non-empty HTML, which the run without a
    // description never has.
    if (!b.openToFirstFrame(frame) ||
        !b.runUntil([&] { return b.screen->detailWeb && !b.screen->detailWeb->isLoading(); })) {
        state.SkipWithError("the product did not load");
        return;
    }
    // Gives work still under way after loading time to finish before frames are measured.
    b.app.wait(1);
    auto& table = *b.screen->tableView;
    // Starts with the footer's top edge in the middle of the table. With the footer at 900 and a
    // table 500 high, top is 650, and the footer begins 250 below the upper edge.
    const double top = b.screen->tableFooterView->frame().y() - table.bounds().height() / 2;
    double y = 0;
    for (auto _ : state) {
        // Moves on by 97 each frame and returns to 0 once three table heights are reached. At a
        // height of 500 it climbs to 1552, then starts over, a cycle of 17 offsets.
        y = y >= 3 * table.bounds().height() ? 0 : y + 97;
        table.setContentOffset({0, top + y});
        table.layoutIfNeeded();
        frame = b.frame(std::move(frame));
        benchmark::DoNotOptimize(frame);
    }
    // Written after the loop, so saving the last frame costs no measured time.
    if (std::getenv("VT_BENCH_FRAMES")) frame.writePNG(with ? "bench-description.png" : "bench-no-description.png");
    b.close();
    state.SetLabel(with ? kilobytes(5000) + " description in view" : "no description");
}
BENCHMARK(BM_DescriptionFrame)->ArgName("description")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    auto root = std::filesystem::temp_directory_path() / "vantoria-bench-description";
    std::filesystem::create_directories(root);
    // Set before the benchmarks, since the shared fixture that resets the defaults is built by the
    // first one to run.
    fnd::AppFolders::setRoot(root);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int p : kParagraphs) {
        // Has to match the name the library forms from ArgName and the argument, such as
        // "BM_DescriptionSettled/paragraphs:400".
        const std::string n = "/paragraphs:" + std::to_string(p);
        const std::string what = "settled over the first frame, " + kilobytes(p);
        reporter.ratio(what.c_str(), "BM_DescriptionSettled" + n, "BM_DescriptionFirstFrame" + n, "goal <= 3");
    }
    reporter.ratio("a frame with the description in view over one without", "BM_DescriptionFrame/description:1",
                   "BM_DescriptionFrame/description:0", "goal <= 1.5");
    // Ends the fixture while the run loop and the HTTP singletons its destructor uses still exist.
    // When no benchmark created it, the pointer is null and this does nothing.
    DescriptionBench::instance().reset();
    benchmark::Shutdown();
    return 0;
}
