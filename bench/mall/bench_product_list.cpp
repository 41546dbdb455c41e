// One scrolled frame of the product list with 20, 200 and 2,000 goods loaded: the table lays out
// and draws only the rows in view, so the three must cost the same. Every tile's picture is in the
// picture cache, as once loaded. The floor draws the same visible tiles with Cairo and Pango
// directly; the ratios are printed after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "HttpKit/Product/KXProductListSummary.h"
#include "MedianReporter.h"
#include "kit/KXNavigationController.h"
#include "mall/product/KXMallProductListViewController.h"
#include "platform/ca/CA.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Gfx.h"
#include "platform/testing/App.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

// A picture for every tile, as the image loader leaves it once loaded.
gfx::Image benchPicture() {
    return gfx::Image::draw({135, 170}, 2, [](gfx::Context& c) {
        c.fillRect({0, 0, 135, 170}, gfx::Color::fromHex("#E8D5B0"));
        c.setFillColor(gfx::Color::fromHex("#A02E2A"));
        c.fillEllipse({30, 45, 75, 75});
    });
}

// Twenty pictures in turn: the scrolled screens show each once or twice.
std::string benchPictureUrl(int i) {
    return "http://127.0.0.1:8/img/p/" + std::to_string(100000 + i % 20) + "_300X300.jpg";
}

std::shared_ptr<KXProductListSummary> benchEntry(int i) {
    fnd::Value v = {{"productId", std::to_string(100000 + i)},
                    {"productName", "极客派 Nova " + std::to_string(i) + " 轻薄拍照手机 全网通 8GB+256GB"},
                    {"price", std::to_string(999 + i % 500) + ".90"},
                    {"points", std::to_string(i % 90)},
                    {"productPicUrl", benchPictureUrl(i)},
                    {"stock", std::to_string(i % 15)}};
    return KXProductListSummary::initWithJsonData(v);
}

void BM_ProductListScrolledFrame(benchmark::State& state) {
    testing::App app;
    // The pictures as the loader keeps them once loaded (its memory, backed by its disk cache).
    const std::string jpeg = benchPicture().encodeJPEG(0.85).value_or("");
    for (int i = 0; i < 20; ++i) ui::ImageLoader::shared().storeImage(benchPictureUrl(i), jpeg);
    auto list = KXMallProductListViewController::create();
    list->setTitle("数码");
    auto nav = ui::NavigationController::createWithRoot<KXNavigationController>(list);
    app.setRoot(nav);
    app.wait(0.5);
    for (int i = 0; i < state.range(0); ++i) list->productList.push_back(benchEntry(i));
    list->hasMore = false;
    list->tableView->reloadData();
    app.wait(0.5);
    auto& table = *list->tableView;
    // Scroll back and forth over the first screens, where every size has rows.
    const double span = 242 * 4;
    double y = 0;
    // The process's first frame loads the fonts; no measured frame should.
    gfx::Image frame = ca::renderToImage(*app.window().layer(), 2);
    for (auto _ : state) {
        y = y >= span ? 0 : y + 121;
        table.setContentOffset({0, y});
        table.layoutIfNeeded();
        frame = ca::renderToImage(*app.window().layer(), 2, std::move(frame));
        benchmark::DoNotOptimize(frame);
    }
    // VT_BENCH_FRAMES=1 keeps the last frame of each run, to compare with the floor's.
    if (std::getenv("VT_BENCH_FRAMES")) frame.writePNG("bench-product-list-" + std::to_string(state.range(0)) + ".png");
    state.SetLabel(std::to_string(state.range(0)) + " goods");
}
BENCHMARK(BM_ProductListScrolledFrame)->ArgName("goods")->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The floor: the tiles in view (two columns, three rows and a part, each with its picture, name,
// price, coupon badge and stock note) drawn straight with Cairo and Pango into a frame of the same
// size; the list's bar, sort row and banner strip are not in it.
void BM_BareTilesFrame(benchmark::State& state) {
    gfx::Image picture = benchPicture();
    gfx::Context ctx({320, 568}, 2);
    const gfx::Font name = gfx::Font::system(14), price = gfx::Font::system(16), badge = gfx::Font::system(10);
    for (auto _ : state) {
        ctx.fillRect({0, 0, 320, 568}, gfx::Color::white());
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 2; ++col) {
                const double x = col * 160.5, y = 64 + 68 + row * 242.0;
                const int i = row * 2 + col;
                ctx.drawImage(picture, {x + 10, y, 135, 170});
                ctx.drawTextInRect("极客派 Nova " + std::to_string(i) + " 轻薄拍照手机 全网通 8GB+256GB",
                                   {x + 4, y + 170, 152, 42}, name, gfx::Color::whiteLevel(0.2));
                ctx.drawText("￥" + std::to_string(999 + i), {x + 4, y + 213}, price, gfx::Color::rgb255(255, 0, 0));
                // The coupon badge beside the price, the stock note on the picture, the lines between tiles.
                ctx.beginPath();
                ctx.addRoundedRect({x + 110, y + 211, 34, 20}, 4);
                ctx.setFillColor(gfx::Color::fromHex("#D7282F"));
                ctx.fill();
                ctx.setFillColor(gfx::Color::white());
                ctx.fillEllipse({x + 114, y + 214, 14, 14});
                ctx.drawText(std::to_string(i % 90), {x + 130, y + 213}, badge, gfx::Color::fromHex("#1E6FD9"));
                ctx.setFillColor(gfx::Color::fromHex("#D7282F"));
                ctx.fillEllipse({x + 120, y + 10, 30, 30});
                ctx.drawText("剩…", {x + 124, y + 18}, badge, gfx::Color::white());
                ctx.strokeLine({x + 159.5, y}, {x + 159.5, y + 242}, gfx::Color::whiteLevel(0.85), 1);
            }
            ctx.strokeLine({0, 64 + 68 + row * 242.0 + 241.5}, {320, 64 + 68 + row * 242.0 + 241.5},
                           gfx::Color::whiteLevel(0.85), 0.5);
        }
        benchmark::DoNotOptimize(ctx);
    }
    if (std::getenv("VT_BENCH_FRAMES")) ctx.makeImage().writePNG("bench-product-list-floor.png");
}
BENCHMARK(BM_BareTilesFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    auto root = std::filesystem::temp_directory_path() / "vantoria-bench-product-list";
    std::filesystem::create_directories(root);
    fnd::AppFolders::setRoot(root);
    fnd::AppFolders::setResourceRoot(VT_SOURCE_DIR_DEFAULT);
    fnd::UserDefaults::resetStandard();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (std::string goods : {"20", "200", "2000"})
        reporter.ratio(("scrolled frame with " + goods + " goods over the bare tiles").c_str(),
                       "BM_ProductListScrolledFrame/goods:" + goods, "BM_BareTilesFrame");
    reporter.ratio("2,000 goods over 20 goods", "BM_ProductListScrolledFrame/goods:2000",
                   "BM_ProductListScrolledFrame/goods:20", "goal: the same");
    benchmark::Shutdown();
    return 0;
}
