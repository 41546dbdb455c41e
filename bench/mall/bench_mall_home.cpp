// The mall home with a home reply of 15 boards and 200 (or 2,000) recommended goods:
// (a) the cached home read from disk to the first drawn frame, (b) one scrolled frame of the
// two-column goods, and the layout pass per visible row at 200 and 2,000 goods. The in-process
// sandbox serves the home reply (scripted with the large board) and the pictures once, outside
// the measured part: the page and its pictures are then in the home cache and the picture cache
// on disk, as on a second start. The floors draw the same visible content straight with Cairo and
// Pango (the gfx layer) into a frame of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "MedianReporter.h"
#include "core/DVHttpManager.h"
#include "kit/KXNavigationController.h"
#include "kit/KitImages.h"
#include "mall/home/KXHomeStore.h"
#include "mall/home/KXMallHomeLayout.h"
#include "mall/home/KXMallHomeViewController.h"
#include "platform/ca/CA.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/Gfx.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/App.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sandbox/lib/Money.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/mall/Catalogue.h"

namespace {

constexpr const char* kHomePath = "/index/getBoardContent.action";
constexpr const char* kMorePath = "/index/getMoreProgramContent.action";

std::filesystem::path sourceRoot() {
    const char* env = std::getenv("VT_SOURCE_DIR");
    return env ? env : VT_SOURCE_DIR_DEFAULT;
}

// The home reply: the catalogue's 15 boards in the order the home asks for them, board "08" with
// `goods` recommended goods made from the catalogue's goods in turn.
sandbox::Json homeReply(const sandbox::Catalogue& c, int goods, const std::string& base) {
    sandbox::Json boards = sandbox::Json::array();
    for (const auto& b : c.home()["boards"]) {
        sandbox::Json board = b;
        if (board.value("boardCode", "") == "08") {
            const sandbox::Json model = board["programPOList"][0];
            sandbox::Json items = sandbox::Json::array();
            for (int i = 0; i < goods; ++i) {
                const sandbox::MallGoods& g = c.goods()[static_cast<size_t>(i) % c.goods().size()];
                sandbox::Json item = model;
                item["name"] = g.productName;
                item["url"] = "productId=" + g.productId;
                item["pictureUrl"] =
                    "{sandbox}/img/p/" + g.record()["pictures"][0]["id"].get<std::string>() + "_300X300.jpg";
                item["price"] = sandbox::moneyText(g.price);
                item["points"] = std::to_string(g.points);
                item["advertMessage"] = g.advertMessage;
                items.push_back(std::move(item));
            }
            board["programPOList"] = std::move(items);
            board["programTotalNum"] = std::to_string(goods);
        }
        boards.push_back(std::move(board));
    }
    return sandbox::Json{{"status", "200"}, {"data", sandbox::Catalogue::resolve(boards, base)}};
}

// One process-wide app with the sandbox behind it.
struct HomeBench {
    testing::App app;
    std::unique_ptr<sandbox::Server> server;
    int goods = 0;
    std::shared_ptr<KXMallHomeViewController> home;
    std::shared_ptr<ui::NavigationController> nav;

    HomeBench() {
        fnd::AppFolders::setResourceRoot(sourceRoot());
        fnd::UserDefaults::resetStandard();
        auto file = sourceRoot() / "config" / "development.json";
        server = std::make_unique<sandbox::Server>(sandbox::loadSettings(file), sandbox::defaultDataDir(sourceRoot()));
        server->start(0);
        fnd::Settings::shared().load(file, server->baseUrl());
        DVHttpManager::clean();
        // No more pages: the measured frames stay on the goods the home reply brought.
        server->script(
            kMorePath,
            sandbox::Scripted::withJson(
                {{"status", "200"},
                 {"data",
                  {{"boardCode", "08"}, {"programTotalNum", "0"}, {"programPOList", sandbox::Json::array()}}}}));
    }
    ~HomeBench() {
        nav.reset();
        home.reset();
        DVHttpManager::getInstantane().cancelAll();
        net::HttpClient::shared().closeIdleConnections();
        server->stop();
    }
    // Made on first use; main lets it go before the process ends.
    static std::unique_ptr<HomeBench>& instance() {
        static std::unique_ptr<HomeBench> b;
        return b;
    }
    static HomeBench& shared() {
        if (!instance()) instance() = std::make_unique<HomeBench>();
        return *instance();
    }

    bool runUntil(const std::function<bool()>& cond, double seconds = 30) {
        return fnd::RunLoop::main().runUntil(cond, seconds);
    }
    ui::CollectionView& collection() { return *home->collectionView; }

    // A fresh home on screen, shown from whatever the cache holds; nothing waited for.
    void showHome() {
        home = KXMallHomeViewController::create();
        nav = ui::NavigationController::createWithRoot<KXNavigationController>(home);
        app.window().setRootViewController(nav);
        app.window().layoutIfNeeded();
    }

    // Loads the home with `count` goods from the sandbox once, and every picture the top of the
    // page and the first screens of goods show, so the cache on disk holds them.
    bool prepare(int count) {
        if (goods == count && home) return true;
        goods = count;
        server->script(kHomePath,
                       sandbox::Scripted::withJson(homeReply(server->catalogue(), count, server->baseUrl())));
        std::error_code ec;
        if (auto path = KXHomeStore::cachePath()) std::filesystem::remove(*path, ec);
        showHome();
        if (!runUntil([&] { return !home->isHomeLoading(); })) return false;
        app.wait(1);
        if (static_cast<int>(home->recommended.size()) != count) return false;
        // Every picture in view on the way down to the goods and over the scrolled span.
        auto& cv = collection();
        const double end = goodsTop() + 6 * cv.bounds().height();
        for (double y = 0; y <= end; y += cv.bounds().height() / 2) {
            cv.setContentOffset({0, y});
            cv.layoutIfNeeded();
            runUntil([] { return false; }, 0.05);
        }
        runUntil([] { return false; }, 1);
        cv.setContentOffset({0, 0});
        app.wait(1);
        // The process's first frame loads the fonts; no measured frame should.
        frame();
        return true;
    }

    // Where the goods section begins.
    double goodsTop() {
        const int s = home->collectionLayout->moreSection;
        if (s < 0) return 0;
        auto a = home->collectionLayout->attributesForItem(ui::IndexPath{s, 0});
        return a ? a->frame.minY() : 0;
    }

    gfx::Image frame(gfx::Image reuse = {}) { return ca::renderToImage(*app.window().layer(), 2, std::move(reuse)); }
};

bool writeFramesWanted() { return std::getenv("VT_BENCH_FRAMES") != nullptr; }

// (a) From the home cache on disk to the first drawn frame: a new home screen reads the cache,
// lays out the page and draws it; its pictures come from the picture cache on disk.
void BM_HomeCachedToFirstFrame(benchmark::State& state) {
    auto& b = HomeBench::shared();
    if (!b.prepare(200)) {
        state.SkipWithError("the home did not load");
        return;
    }
    gfx::Image frame;
    std::weak_ptr<KXMallHomeViewController> earlier;
    for (auto _ : state) {
        state.PauseTiming();
        DVHttpManager::getInstantane().cancelAll();
        earlier = b.home;
        b.nav.reset();
        b.home.reset();
        b.app.window().setRootViewController(nullptr);
        // What the screens queued runs, as the app's loop would run it between two starts.
        fnd::RunLoop::main().runOnce(0);
        if (state.range(0)) ui::ImageLoader::shared().clearMemory();
        frame = gfx::Image{};
        state.ResumeTiming();
        b.showHome();
        frame = b.frame();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["earlier_home_alive"] = earlier.expired() ? 0 : 1;
    // The pictures the first frame decoded, in view or not (the loader's memory was empty).
    if (state.range(0))
        state.counters["pictures_decoded"] = static_cast<double>(ui::ImageLoader::shared().memoryCount());
    if (b.home->recommended.size() != 200) state.SkipWithError("the first frame was not of the cached page");
    if (writeFramesWanted()) frame.writePNG("bench-mall-home-first.png");
    DVHttpManager::getInstantane().cancelAll();
}
// pictures_from_disk:0 keeps the decoded pictures in the loader's memory, to show their share.
BENCHMARK(BM_HomeCachedToFirstFrame)->ArgName("pictures_from_disk")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Part of (a): reading the home cache file into the boards alone.
void BM_HomeCacheRead(benchmark::State& state) {
    auto& b = HomeBench::shared();
    if (!b.prepare(200)) {
        state.SkipWithError("the home did not load");
        return;
    }
    for (auto _ : state) {
        auto boards = KXHomeStore::getCachedItems();
        benchmark::DoNotOptimize(boards);
    }
    if (auto path = KXHomeStore::cachePath())
        state.SetLabel(std::to_string(std::filesystem::file_size(*path) / 1024) + " KiB");
}
BENCHMARK(BM_HomeCacheRead)->Unit(benchmark::kMillisecond);

// (b) One scrolled frame of the two-column goods: back and forth over four screens of goods.
void BM_HomeScrolledGoodsFrame(benchmark::State& state) {
    auto& b = HomeBench::shared();
    if (!b.prepare(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the home did not load");
        return;
    }
    auto& cv = b.collection();
    const double top = b.goodsTop(), span = 4 * cv.bounds().height();
    double y = 0;
    gfx::Image frame;
    for (auto _ : state) {
        y = y >= span ? 0 : y + 121;
        cv.setContentOffset({0, top + y});
        cv.layoutIfNeeded();
        frame = b.frame(std::move(frame));
        benchmark::DoNotOptimize(frame);
    }
    if (writeFramesWanted()) {
        cv.setContentOffset({0, top + 121});
        cv.layoutIfNeeded();
        b.frame().writePNG("bench-mall-home-goods.png");
    }
    state.SetLabel(std::to_string(state.range(0)) + " goods");
}
BENCHMARK(BM_HomeScrolledGoodsFrame)->ArgName("goods")->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The layout pass of one scrolled step (no drawing), per goods row in view.
void BM_HomeLayoutPass(benchmark::State& state) {
    auto& b = HomeBench::shared();
    if (!b.prepare(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the home did not load");
        return;
    }
    auto& cv = b.collection();
    const double top = b.goodsTop(), span = 4 * cv.bounds().height();
    double y = 0;
    int64_t rows = 0;
    for (auto _ : state) {
        y = y >= span ? 0 : y + 121;
        cv.setContentOffset({0, top + y});
        cv.layoutIfNeeded();
        // Two tiles side by side make a row.
        rows += (static_cast<int64_t>(cv.visibleCells().size()) + 1) / 2;
    }
    state.counters["us_per_visible_row"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    state.counters["visible_rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
    state.SetLabel(std::to_string(state.range(0)) + " goods");
}
BENCHMARK(BM_HomeLayoutPass)->ArgName("goods")->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// ---- The floors: the same visible content drawn straight with the gfx layer (Cairo and Pango).

struct FloorAssets {
    gfx::Image search = kitImage("i_search"), cate = kitImage("icon_homecate"), more = kitImage("icon_more"),
               ads = kitImage("icon_home_ads"), sale = kitImage("icon_home_sale"),
               fashion = kitImage("icon_home_fashion"), up = kitImage("icon_returnUp");
    gfx::Font small = gfx::Font::system(12), name = gfx::Font::system(14), price = gfx::Font::system(13),
              field = gfx::Font::system(15);
};

// The bar: the red backdrop, the two titled icons and the search field.
void floorBar(gfx::Context& c, const FloorAssets& a) {
    c.fillLinearGradient({0, 0, 320, 64}, {gfx::Color::rgb255(150, 30, 30), gfx::Color::rgb255(192, 11, 11)}, {0, 1},
                         {0, 0}, {0, 64});
    c.drawImage(a.cate, {12, 24, 16, 16});
    c.drawText("分类", {8, 43}, a.small, gfx::Color::white());
    c.drawImage(a.more, {282, 24, 16, 16});
    c.drawText("更多", {278, 43}, a.small, gfx::Color::white());
    c.beginPath();
    c.addRoundedRect({57, 27, 206, 30}, 4);
    c.setFillColor(gfx::Color(1, 1, 1, 0.8));
    c.setStrokeColor(gfx::Color::whiteLevel(0.83, 0.6));
    c.setLineWidth(0.5);
    c.fillAndStroke();
    c.drawImage(a.search, {64, 34, 16, 16});
    c.drawText("搜索全部商品", {87, 32}, a.field, gfx::Color::whiteLevel(0.7));
}

// One line of a name, ending in "…" when it is too long.
void floorName(gfx::Context& c, const std::string& text, const gfx::Rect& r, const gfx::Font& font, gfx::Color color) {
    gfx::TextLayout line(text, font, color);
    line.setMaxWidth(r.width());
    line.setNumberOfLines(1);
    line.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    c.drawText(line, r.origin);
}

// "¥6500+325现金券" with the money in red.
void floorPrice(gfx::Context& c, const KXMallHomeItem& item, const gfx::Rect& r, const gfx::Font& font) {
    const std::string yuan = "¥" + std::to_string(std::atoll(item.price.value_or("0").c_str()));
    gfx::AttributedString text(yuan + "+" + item.points.value_or("0") + "现金券", font, gfx::Color::fromHex("888888"));
    gfx::TextAttributes red;
    red.color = gfx::Color::fromHex("d91512");
    text.addAttributes(0, fnd::u16len(yuan), red);
    gfx::TextLayout line(text);
    line.setMaxWidth(r.width());
    line.setNumberOfLines(1);
    line.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    c.drawText(line, r.origin);
}

void floorTitleRow(gfx::Context& c, double y, const gfx::Image& icon, const std::string& title, const FloorAssets& a) {
    c.fillRect({0, y, 320, 25.6}, gfx::Color::white());
    c.drawImage(icon, {10, y + 5, 16, 16});
    c.drawText(title, {34, y + 3}, a.name, gfx::Color::whiteLevel(0.2));
    c.strokeLine({0, y + 25.3}, {320, y + 25.3}, gfx::Color::whiteLevel(0.9), 0.5);
}

std::vector<std::shared_ptr<KXMallHomeItem>> firstItems(const std::shared_ptr<KXMallHomeBoard>& board, size_t n) {
    std::vector<std::shared_ptr<KXMallHomeItem>> out;
    if (board)
        for (size_t i = 0; i < n && i < board->programPOList.size(); ++i) out.push_back(board->programPOList[i]);
    return out;
}

// (a)'s floor: the cache file's bytes read, the ten pictures in view decoded from the picture
// cache's files, and the top of the page drawn into a new frame: the banner's first picture, the
// bar, the text ad, the preferential row with its three tiles, the fashion row with three pictures
// and names, and the tops of the next three pictures.
void BM_FloorHomeTopFrame(benchmark::State& state) {
    auto& b = HomeBench::shared();
    if (!b.prepare(200)) {
        state.SkipWithError("the home did not load");
        return;
    }
    const FloorAssets a;
    const auto cache = KXHomeStore::cachePath().value_or("");
    auto preferential = firstItems(b.home->productPreferential, 3);
    auto fashionScroll = firstItems(b.home->fashionScroll, 3);
    auto fashion = firstItems(b.home->fashion, 3);
    const std::string adText = b.home->textAds && !b.home->textAds->programPOList.empty()
                                   ? b.home->textAds->programPOList[0]->name.value_or("")
                                   : "";
    auto banner = firstItems(b.home->homeAds, 1);
    std::vector<std::filesystem::path> files;
    for (const auto* list : {&preferential, &fashionScroll, &fashion, &banner})
        for (const auto& item : *list)
            files.push_back(ui::ImageLoader::shared().diskPath(item->pictureUrl.value_or("")));
    for (const auto& f : files)
        if (!std::filesystem::exists(f)) {
            state.SkipWithError("a picture in view is not in the picture cache");
            return;
        }
    gfx::Image frame;
    for (auto _ : state) {
        auto bytes = fnd::files::read(cache);
        benchmark::DoNotOptimize(bytes);
        std::vector<gfx::Image> pictures;
        for (const auto& f : files) pictures.push_back(gfx::Image::decode(fnd::files::read(f).value_or(""), 2));
        gfx::Context c({320, 568}, 2);
        c.fillRect({0, 0, 320, 568}, gfx::Color::fromHex(0xf9f9f9));
        c.fillRect({0, 0, 320, 193.2}, gfx::Color::white());
        if (pictures.size() > 9) c.drawImage(pictures[9], {0, 0, 320, 193});
        c.fillRect({0, 193.2, 320, 32}, gfx::Color::white());
        c.drawImage(a.ads, {20, 201, 16, 16});
        c.drawText(adText, {40, 200}, a.name, gfx::Color::whiteLevel(0.33));
        floorTitleRow(c, 233.2, a.sale, b.home->productPreferential->title.value_or(""), a);
        c.fillRect({0, 258.8, 320, 140.8}, gfx::Color::white());
        for (size_t i = 0; i < preferential.size(); ++i) {
            const double x = 5 + i * 106.7;
            c.drawImage(pictures[i], {x, 8 + 258.8, 96, 96});
            floorName(c, preferential[i]->name.value_or(""), {x, 258.8 + 106, 96, 18}, a.name,
                      gfx::Color::whiteLevel(0.2));
            floorPrice(c, *preferential[i], {x, 258.8 + 124, 96, 16}, a.price);
            c.strokeLine({x + 101, 266}, {x + 101, 390}, gfx::Color::whiteLevel(0.9), 0.5);
        }
        floorTitleRow(c, 407.6, a.fashion, b.home->fashionScroll->title.value_or(""), a);
        c.fillRect({0, 433.2, 320, 92.8}, gfx::Color::white());
        for (size_t i = 0; i < fashionScroll.size(); ++i) {
            const double x = 30 + i * 123;
            c.drawImage(pictures[3 + i], {x, 441, 77, 77});
            c.drawText(fashionScroll[i]->name.value_or(""), {x - 18, 500}, a.field, gfx::Color::black());
        }
        c.fillRect({0, 526, 320, 42}, gfx::Color::white());
        for (size_t i = 0; i < fashion.size(); ++i) c.drawImage(pictures[6 + i], {i * 106.7 + 4, 530, 100, 100});
        floorBar(c, a);
        frame = c.takeImage();
        benchmark::DoNotOptimize(frame);
    }
    if (writeFramesWanted()) frame.writePNG("bench-mall-home-first-floor.png");
}
BENCHMARK(BM_FloorHomeTopFrame)->Unit(benchmark::kMillisecond);

// (b)'s floor: the goods tiles in view at the same scroll steps (placed where the home's layout
// puts them), each a bordered white tile with its picture, one line of name and the price, the
// bar and the scroll-to-top button, drawn into a reused frame.
void BM_FloorGoodsFrame(benchmark::State& state) {
    auto& b = HomeBench::shared();
    if (!b.prepare(200)) {
        state.SkipWithError("the home did not load");
        return;
    }
    const FloorAssets a;
    auto& cv = b.collection();
    const int section = b.home->collectionLayout->moreSection;
    const double top = b.goodsTop(), span = 4 * cv.bounds().height();
    struct Tile {
        gfx::Rect frame;
        std::shared_ptr<KXMallHomeItem> item;
        gfx::Image picture;
    };
    std::vector<std::vector<Tile>> steps;
    for (double y = 0; y <= span; y += 121) {
        std::vector<Tile> tiles;
        gfx::Rect view{0, top + y, cv.bounds().width(), cv.bounds().height()};
        for (const auto& attr : b.home->collectionLayout->attributesInRect(view)) {
            if (!attr.kind.empty() || attr.indexPath.section != section || attr.indexPath.row == 0) continue;
            auto item = b.home->recommended[static_cast<size_t>(attr.indexPath.row - 1)];
            gfx::Rect r = attr.frame;
            r.origin.y -= view.y();
            tiles.push_back({r, item, ui::ImageLoader::shared().cachedImage(item->pictureUrl.value_or(""))});
        }
        steps.push_back(std::move(tiles));
    }
    gfx::Context c({320, 568}, 2);
    size_t step = 0;
    for (auto _ : state) {
        step = (step + 1) % steps.size();
        c.fillRect({0, 0, 320, 568}, gfx::Color::fromHex(0xf9f9f9));
        for (const auto& t : steps[step]) {
            const gfx::Rect& r = t.frame;
            c.fillRect(r, gfx::Color::white());
            c.setStrokeColor(gfx::Color::whiteLevel(0.9));
            c.setLineWidth(0.5);
            c.strokeRect(r);
            const double w = r.width() - 30;
            // Aspect fit: a square picture in a w × 1.24w box.
            c.drawImage(t.picture, {r.x() + 15, r.y() + 12 + 0.12 * w, w, w});
            floorName(c, t.item->name.value_or(""), {r.x() + 10, r.y() + 20 + 1.24 * w, r.width() - 20, 18}, a.name,
                      gfx::Color::fromHex("555555"));
            floorPrice(c, *t.item, {r.x() + 10, r.y() + 41 + 1.24 * w, r.width() - 20, 17}, a.price);
        }
        floorBar(c, a);
        c.drawImage(a.up, {260, 480, 40, 40});
        benchmark::DoNotOptimize(c);
    }
    if (writeFramesWanted()) c.makeImage().writePNG("bench-mall-home-goods-floor.png");
}
BENCHMARK(BM_FloorGoodsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("cached home to the first frame over the floor", "BM_HomeCachedToFirstFrame/pictures_from_disk:1",
                   "BM_FloorHomeTopFrame", "goal <= 2");
    reporter.ratio("scrolled goods frame (200 goods) over the floor", "BM_HomeScrolledGoodsFrame/goods:200",
                   "BM_FloorGoodsFrame", "goal <= 2");
    reporter.ratio("layout pass at 2,000 goods over 200", "BM_HomeLayoutPass/goods:2000", "BM_HomeLayoutPass/goods:200",
                   "goal: the same");
    HomeBench::instance().reset();
    benchmark::Shutdown();
    return 0;
}
