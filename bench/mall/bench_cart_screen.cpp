// The cart screen at 20, 100 and 400 lines (ten lines a store): (a) "全选" tapped after a member's
// pause of a few seconds on the app's clock, the pricing answered and the frame drawn; (b) the
// screen opened until its lines are shown and drawn. The in-process sandbox answers the cart and the
// pricing with scripted replies. Each floor makes the same calls through the cart's model and
// service (the same requests, the same replies read into the same records) and draws the content in
// view straight with the gfx layer (Cairo and Pango): what is left between the two is the screen's
// own work. The lines have no pictures (placeholder on both sides): picture loading is measured
// elsewhere.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MedianReporter.h"
#include "core/DVHttpManager.h"
#include "core/KXUserInfo.h"
#include "kit/KXNavigationController.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "mall/order/KXMallCartViewController.h"
#include "platform/ca/CA.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/net/HttpClient.h"
#include "platform/testing/App.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"

namespace {

// fill() scripts its replies at these two paths. They have to match what the cart's service
// requests, or the figures built here would not be the ones answered.
constexpr const char* kCartListPath = "/cart/queryUserCart.action";
constexpr const char* kPricingPath = "/promotion/productSpareAmount.action";
// Each entry of kSizes must be a multiple of this. cartListReply() builds whole stores, while
// open() waits for lines / 10 sections: with 25 lines there would be three stores but a wait for
// two sections, and the wait would run out.
constexpr int kLinesPerStore = 10;
// The sizes are read both when the benchmarks are registered and when main() prints the ratios.
// The goals there are picked by n == 100, so replacing that size drops its goals without a word.
constexpr int kSizes[] = {20, 100, 400};

// The environment variable, when set, wins over the path built into the program.
std::filesystem::path cartSourceRoot() {
    const char* env = std::getenv("VT_SOURCE_DIR");
    return env ? env : VT_SOURCE_DIR_DEFAULT;
}

// The last two digits are written one by one to keep a leading zero: 905 becomes "9.05", not
// "9.5". Meant for amounts of zero or more.
std::string cents(int c) {
    return std::to_string(c / 100) + "." + std::to_string(c % 100 / 10) + std::to_string(c % 10);
}
int lineCents(int n) { return 990 + 137 * n % 40000; }
std::string lineSku(int n) { return std::to_string(100000001 + n / kLinesPerStore * 1000 + n % kLinesPerStore); }

// The cart of `lines` lines as the gateway sends it.
std::string cartListReply(int lines) {
    fnd::Value stores = fnd::Value::array();
    // Runs while a store's first line is below the count, so 20 lines give stores 0 and 1.
    for (int s = 0; s * kLinesPerStore < lines; ++s) {
        fnd::Value goods = fnd::Value::array();
        for (int l = 0; l < kLinesPerStore; ++l) {
            const int n = s * kLinesPerStore + l;
            const std::string price = cents(lineCents(n));
            goods.push_back({{"userId", "100861"},
                             {"businessType", "01"},
                             {"productId", std::to_string(1000 + n)},
                             {"productName", "原装进口天然矿泉水 550ml×24瓶 整箱 第" + std::to_string(n + 1) + "款"},
                             {"productSKUPicUrl", ""},
                             {"productSKUId", lineSku(n)},
                             {"productSKUSpecification", "规格:整箱 口味:原味"},
                             {"salePrice", price},
                             {"salePoints", std::to_string(l * 5)},
                             {"quantity", "1"},
                             {"subTotal", price},
                             {"subTotalPoints", std::to_string(l * 5)},
                             {"subPromotionAmount", price},
                             {"subPromotionSpareAmount", "0.00"},
                             {"subPromotionPoints", std::to_string(l * 5)}});
        }
        stores.push_back({{"storeName", "京华优选旗舰店" + std::to_string(s + 1)},
                          {"subAmount", "1234.50"},
                          {"subPoints", "120"},
                          {"subQuantity", std::to_string(kLinesPerStore)},
                          {"storeId", std::to_string(5000 + s)},
                          {"productSKUArray", std::move(goods)}});
    }
    return fnd::json::write(
        fnd::Value{{"status", "200"}, {"msg", "成功"}, {"data", {{"productStoreArray", std::move(stores)}}}});
}

// Every line priced, a tenth off.
std::string pricingReply(int lines) {
    fnd::Value items = fnd::Value::array();
    int total = 0, spare = 0;
    for (int n = 0; n < lines; ++n) {
        const int c = lineCents(n), off = c / 10;
        // The totals add the already rounded parts, so they equal the sum of the items sent. At
        // 400 lines they stay under 17 million, well within an int.
        total += c - off;
        spare += off;
        items.push_back({{"productSKUId", lineSku(n)},
                         {"quantity", "1"},
                         {"amount", cents(c - off)},
                         {"discountRate", "0.9"},
                         {"spareAmount", cents(off)},
                         {"points", std::to_string(n % kLinesPerStore * 5)}});
    }
    return fnd::json::write(fnd::Value{{"status", "200"},
                                       {"msg", "成功"},
                                       {"data",
                                        {{"totalAmount", cents(total)},
                                         {"totalSpareAmount", cents(spare)},
                                         {"totalPoints", "0"},
                                         {"productSKUArray", std::move(items)}}}});
}

// One app, sandbox server and navigation controller are shared by all benchmarks of the process.
// The screen benchmarks call fill() for their size, then open(), which sets the cart that
// tickAll() and untickAll() need, and close() at the end. The floor benchmarks use the same server
// and run loop but leave the cart null.
struct CartBench {
    // Declared first so that it is destroyed last, after the server and the controllers.
    testing::App app;
    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<KXMallCartViewController> cart;
    // No real count is -1, so the first fill() is sure to script the replies.
    int lines = -1;

    CartBench() {
        fnd::AppFolders::setResourceRoot(cartSourceRoot());
        fnd::UserDefaults::resetStandard();
        auto file = cartSourceRoot() / "config" / "development.json";
        server =
            std::make_unique<sandbox::Server>(sandbox::loadSettings(file), sandbox::defaultDataDir(cartSourceRoot()));
        // The server has to be started before its baseUrl() goes into the settings below, which is
        // how the app's requests reach it.
        server->start(0);
        fnd::Settings::shared().load(file, server->baseUrl());
        DVHttpManager::clean();
        // The member is the one named as userId in the cart lines. A session is created on the
        // server first, so that the saved user carries a token the server has issued. Without such
        // a member the step is skipped.
        if (auto record = server->member("100861")) {
            auto user = KXUserInfo::initWithDictionary(*record);
            user->token = server->createSession("100861");
            user->saveData();
        }
        // The root is an empty screen: the cart is pushed over it and close() pops back to it, so
        // each opening starts from the same place.
        nav = ui::NavigationController::createWithRoot<KXNavigationController>(ui::ViewController::create());
        app.window().setRootViewController(nav);
        app.window().layoutIfNeeded();
        // The process's first frame loads the fonts; no measured frame should.
        frame();
    }
    ~CartBench() {
        // Comes first because close() still runs the loop, with the server up, until the indicator
        // is down.
        close();
        nav.reset();
        // close() returns at once when there is no cart, so requests begun by the floor's service
        // are cancelled here. Requests and idle connections are dealt with before the server they
        // lead to is stopped.
        DVHttpManager::getInstantane().cancelAll();
        net::HttpClient::shared().closeIdleConnections();
        server->stop();
    }
    // Hands out the pointer itself so that main() can destroy the fixture at a moment of its
    // choosing. shared() builds it on first use, and would build a new one if called after that.
    static std::unique_ptr<CartBench>& instance() {
        static std::unique_ptr<CartBench> b;
        return b;
    }
    static CartBench& shared() {
        if (!instance()) instance() = std::make_unique<CartBench>();
        return *instance();
    }
    void fill(int count) {
        // The library may call a benchmark function several times while it settles the number of
        // iterations; the replies are rebuilt only when the size changes.
        if (count == lines) return;
        lines = count;
        server->script(kCartListPath, sandbox::Scripted::raw(cartListReply(count), "application/json; charset=UTF-8"));
        server->script(kPricingPath, sandbox::Scripted::raw(pricingReply(count), "application/json; charset=UTF-8"));
    }
    // False means the condition did not come true within the limit. open(), tickAll() and
    // FloorCart pass that on to their callers, while close() and untickAll() carry on regardless.
    bool runUntil(const std::function<bool()>& cond) { return fnd::RunLoop::main().runUntil(cond, 60); }
    // The scale of 2 is also the one in floorFrame(). Change them together, or the two sides would
    // be drawn at different resolutions. Callers pass the last image back in as reuse.
    gfx::Image frame(gfx::Image reuse = {}) { return ca::renderToImage(*app.window().layer(), 2, std::move(reuse)); }
    // An indicator already on its way out counts as down, so the time it takes to disappear is not
    // waited for.
    static bool hubDown() { return !KXLoadHubView::isShowing() || KXLoadHubView::sharedView()->isHiding(); }

    // Pushed and run until its lines are in and the indicator down, then drawn.
    bool open(gfx::Image& out) {
        cart = KXMallCartViewController::create();
        nav->pushViewController(cart, false);
        // The section count shows that the stores have reached the table: 100 lines make 10
        // sections. The indicator is checked as well, so the frame is not taken with it still up.
        if (!runUntil([&] { return cart->tableView->numberOfSections() == lines / kLinesPerStore && hubDown(); }))
            return false;
        // Layout is done here explicitly, so that its cost is counted and the frame shows the new
        // rows.
        app.window().layoutIfNeeded();
        out = frame(std::move(out));
        return true;
    }
    void close() {
        if (!cart) return;
        // Requests are cancelled before the screen goes, then the controller's hold on it and this
        // one are given up. The final wait keeps an indicator from this round out of the next
        // opening.
        DVHttpManager::getInstantane().cancelAll();
        nav->popToRootViewController(false);
        cart.reset();
        runUntil(hubDown);
    }
    // "全选" as the footer's button reports it; run until priced, then drawn.
    bool tickAll(gfx::Image& out) {
        // The handler is called directly, so finding the touched view is no part of the time. The
        // wait then needs both a priced amount in the model and the indicator gone.
        cart->footerViewDidClickCheckButton(true);
        if (!runUntil([&] { return cart->cartModel->amountAfterSpare.has_value() && hubDown(); })) return false;
        app.window().layoutIfNeeded();
        out = frame(std::move(out));
        return true;
    }
    void untickAll() {
        // Returns the cart to the state tickAll() starts from. The outcome of the wait is not
        // reported, and BM_CartTickAll calls this with the timer paused.
        cart->footerViewDidClickCheckButton(false);
        runUntil(hubDown);
    }
    // A member looks at the cart a few seconds before the next tap: the app's idle time runs on the
    // app's clock (whatever the app does while nobody touches it).
    void memberPause() { app.wait(kMemberPause); }
    static constexpr double kMemberPause = 3;
};

// ---- The floor: the model and service calls, and the content in view drawn straight.

struct FloorPieces {
    // floorDraw() keeps one static set of these, so images and fonts are looked up in its first
    // call and reused in later ones.
    gfx::Image checkNo = gfx::imageNamed("check_no"), checkYes = gfx::imageNamed("check_yes"),
               placeholder = gfx::imageNamed("logo_loading");
    gfx::Font name = gfx::Font::system(16), size = gfx::Font::system(13), header = gfx::Font::system(15),
              bar = gfx::Font::boldSystem(17);
};

// One frame's pixels, drawn over on every call as the screen's frame is.
gfx::Context& floorFrame() {
    // Created on the first call and kept for the rest of the process. Nothing of the last frame
    // shows through because floorDraw() begins by filling the whole screen.
    static gfx::Context c(MainScreen::bounds().size, 2, true);
    return c;
}

void floorDraw(const KXMallCartModel& model) {
    static const FloorPieces p;
    const gfx::Rect screen = MainScreen::bounds();
    gfx::Context& c = floorFrame();
    c.fillRect(screen, gfx::Color::rgb255(240, 239, 245));
    // The rows have the space between the 64 point top bar and the 44 point footer.
    const double w = screen.width(), tableBottom = screen.height() - 44;
    double y = 64;
    // Both loops stop once y reaches the footer, so drawing cost follows the height of the screen
    // and not the size of the cart: 400 lines draw no more rows than 100 do once the view is full.
    for (int64_t s = 0; s < model.storeCount() && y < tableBottom; ++s) {
        auto shop = model.shopForIndex(s);
        c.fillRect({0, y, w, 35}, gfx::Color::white());
        c.drawImage(shop->isSelect ? p.checkYes : p.checkNo, gfx::Point{15, y + 6});
        c.drawText(shop->store_name.value_or("") + "(" + shop->quantity.value_or("") + ")", {50, y + 8}, p.header,
                   gfx::Color::whiteLevel(0.2));
        y += 35;
        for (int64_t r = 0; r < model.rowForStoreAtIndex(s) && y < tableBottom; ++r) {
            auto line = model.productForIndexPath(s, r);
            // Text starts at 135 and ends 12 short of the right edge, hence 147 less than the
            // width.
            const double textW = w - 147;
            gfx::TextLayout name(line->productName.value_or(""), p.name, gfx::Color::whiteLevel(0.2));
            name.setMaxWidth(textW);
            name.setNumberOfLines(2);
            gfx::TextLayout size(line->productSKUSpecification.value_or(""), p.size, gfx::Color::gray());
            size.setMaxWidth(textW);
            gfx::TextLayout price(KXMallCartCell::getPriceDisplayWithProduct(*line));
            price.setMaxWidth(textW);
            // The row's height depends on its text, as the name may wrap to two lines, so all
            // three layouts are measured before the white background can be filled.
            const double nameH = name.size().height, sizeH = size.size().height, priceH = price.size().height;
            // With a name 38 high, specification 16 and price 18, the row is 8 + 38 + 5 + 16 + 5 +
            // 18 + 57 = 147. The quantity box then starts at 100 and ends at 136, 11 above the
            // row's end.
            const double h = 8 + nameH + 5 + sizeH + 5 + priceH + 57;
            c.fillRect({0, y, w, h}, gfx::Color::white());
            c.drawImage(line->isSelect ? p.checkYes : p.checkNo, gfx::Point{15, y + 36});
            c.drawImage(p.placeholder, gfx::Rect{54, y + 18, 65, 57});
            name.draw(c, {135, y + 8});
            size.draw(c, {135, y + 13 + nameH});
            price.draw(c, {135, y + 18 + nameH + sizeH});
            const double stepY = y + 28 + nameH + sizeH + priceH;
            c.setStrokeColor(gfx::Color::gray());
            c.strokeRect({w - 132, stepY, 120, 36});
            c.drawText(std::to_string(line->quantityValue()), {w - 76, stepY + 8}, p.size, gfx::Color::black());
            c.drawText("省" + std::to_string(line->lineSpare()), {55, stepY + 8}, p.size, gfx::Color::gray());
            y += h;
        }
    }
    Money price;
    int64_t points = 0, spare = 0;
    // The totals are worked out from the model for each frame, so this sum over the ticked lines
    // belongs to the floor's time.
    model.getPricePointSpare(&price, &points, &spare);
    // Painted after the rows, because the last one may start above tableBottom and run past it;
    // the footer covers the excess.
    c.fillRect({0, tableBottom, w, 44}, gfx::Color::white());
    c.drawImage(model.isSelect ? p.checkYes : p.checkNo, gfx::Point{10, tableBottom + 10});
    c.drawText("合计:¥" + price.text() + "+" + std::to_string(points) + "现金券", {80, tableBottom + 12}, p.header,
               gfx::Color::rgb255(239, 0, 44));
    c.fillRect({w - 100, tableBottom, 100, 44}, gfx::Color::rgb255(239, 0, 44));
    c.drawText("去结算", {w - 75, tableBottom + 11}, p.bar, gfx::Color::white());
    c.fillRect({0, 0, w, 64}, gfx::Color::whiteLevel(0.97));
    c.drawText("购物车", {w / 2 - 26, 32}, p.bar, gfx::Color::black());
}

// Takes the place of the screen on the floor's side, with a model and service of its own. load()
// has to succeed before price() or floorDraw() has any lines to work on.
struct FloorCart {
    std::shared_ptr<KXMallCartModel> model = KXMallCartModel::create();
    std::shared_ptr<KXMallCartService> service = KXMallCartService::create();
    bool load() {
        // Two flags, because an answer without stores must end the wait and still count as a
        // failure: done says the callback ran, ok that the model was filled.
        bool done = false, ok = false;
        service->getProductList([&](auto stores, auto) {
            done = true;
            if (!stores) return;
            ok = true;
            model->updateWithNewShopList(*stores);
        });
        // The order of the operands matters: pricing is requested only when the stores are in the
        // model, and it is part of what load() costs.
        return CartBench::shared().runUntil([&] { return done; }) && ok && price();
    }
    bool price() {
        bool done = false;
        // True means that an answer arrived; the callback's own bool is not looked at.
        service->getSpareInfoWithProductListCallback(model, [&](bool, auto) { done = true; });
        return CartBench::shared().runUntil([&] { return done; });
    }
};

void BM_CartTickAll(benchmark::State& state) {
    auto& b = CartBench::shared();
    b.fill(static_cast<int>(state.range(0)));
    gfx::Image frame;
    // The screen is opened once, outside the loop, so only ticking is timed.
    if (!b.open(frame)) {
        state.SkipWithError("the cart did not open");
        return;
    }
    for (auto _ : state) {
        if (!b.tickAll(frame)) {
            // SkipWithError() marks the run but does not leave the loop, so the break is needed.
            // MedianReporter passes over runs with an error, which keeps them out of the ratios.
            state.SkipWithError("the pricing did not answer");
            break;
        }
        // Unticking, the pricing it may set off and the member's pause are all kept out of the
        // time. They must still happen in each pass, so that the next tick starts from an unticked
        // cart after a pause.
        state.PauseTiming();
        b.untickAll();
        b.memberPause();
        state.ResumeTiming();
    }
    // Setting the variable to any value saves the last frame in the working directory, to be laid
    // beside the floor's picture of the same size.
    if (std::getenv("VT_BENCH_FRAMES")) frame.writePNG("bench-cart-" + std::to_string(state.range(0)) + ".png");
    // Leaves the navigation at its root for the benchmark that follows.
    b.close();
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}

void BM_FloorCartTickAll(benchmark::State& state) {
    auto& b = CartBench::shared();
    b.fill(static_cast<int>(state.range(0)));
    FloorCart f;
    // Loaded once before the loop, as the screen is on the other side, so that reading the cart is
    // not counted as ticking.
    if (!f.load()) {
        state.SkipWithError("the cart did not load");
        return;
    }
    for (auto _ : state) {
        // The timed steps follow tickAll(): select, wait for the pricing, draw.
        f.model->setAllProductIsSelect(true);
        if (!f.price()) {
            state.SkipWithError("the pricing did not answer");
            break;
        }
        floorDraw(*f.model);
        state.PauseTiming();
        // Clears the ticks and prices again with the timer paused, the counterpart of untickAll().
        f.model->setAllProductIsSelect(false);
        f.price();
        state.ResumeTiming();
    }
    if (std::getenv("VT_BENCH_FRAMES"))
        floorFrame().makeImage().writePNG("bench-cart-floor-" + std::to_string(state.range(0)) + ".png");
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}

void BM_CartOpen(benchmark::State& state) {
    auto& b = CartBench::shared();
    b.fill(static_cast<int>(state.range(0)));
    // Lives outside the loop so that each opening can hand the last frame's image back to be drawn
    // into.
    gfx::Image frame;
    for (auto _ : state) {
        if (!b.open(frame)) {
            state.SkipWithError("the cart did not open");
            break;
        }
        state.PauseTiming();
        // Closing is not timed, but has to be finished before the next pass pushes a new cart
        // screen.
        b.close();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}

void BM_FloorCartOpen(benchmark::State& state) {
    auto& b = CartBench::shared();
    b.fill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Made anew in each pass, as the screen makes its own model when opened, so creating the
        // model and service is counted here.
        FloorCart f;
        if (!f.load()) {
            state.SkipWithError("the cart did not load");
            break;
        }
        floorDraw(*f.model);
    }
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}

// The same with an empty screen pushed first: what the navigation costs any screen it opens (the
// picture of the screen left, kept for the swipe back, and the transition).
void BM_FloorCartOpenPushed(benchmark::State& state) {
    auto& b = CartBench::shared();
    b.fill(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        b.nav->pushViewController(ui::ViewController::create(), false);
        // Forces the pushed screen's layout now, so that it falls within the time of this pass.
        b.app.window().layoutIfNeeded();
        FloorCart f;
        if (!f.load()) {
            state.SkipWithError("the cart did not load");
            break;
        }
        floorDraw(*f.model);
        state.PauseTiming();
        // Pops the empty screen again so that the stack does not grow from pass to pass. One turn
        // of the loop then gives work queued by the pop a chance to run before the timer resumes.
        b.nav->popToRootViewController(false);
        fnd::RunLoop::main().runOnce(0);
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " lines");
}

void cartSizes(benchmark::internal::Benchmark* b) {
    // The argument name becomes part of each benchmark's name, as in "BM_CartOpen/lines:100".
    // main() builds the same text to find the times, so a change here must be made there too.
    b->ArgName("lines")->Unit(benchmark::kMillisecond);
    for (int n : kSizes) b->Arg(n);
}
// The function names double as lookup keys in main(). After a rename on one side only, ratio()
// would find no time and print nothing.
BENCHMARK(BM_CartTickAll)->Apply(cartSizes);
BENCHMARK(BM_FloorCartTickAll)->Apply(cartSizes);
BENCHMARK(BM_CartOpen)->Apply(cartSizes);
BENCHMARK(BM_FloorCartOpen)->Apply(cartSizes);
BENCHMARK(BM_FloorCartOpenPushed)->Apply(cartSizes);

}  // namespace

int main(int argc, char** argv) {
    auto root = std::filesystem::temp_directory_path() / "vantoria-bench-cart-screen";
    std::filesystem::create_directories(root);
    // Must come before the benchmarks run, because the first call of CartBench::shared() resets
    // the defaults and saves the user.
    fnd::AppFolders::setRoot(root);
    benchmark::Initialize(&argc, argv);
    // Initialize() takes the library's own flags out of argv; a mistyped one is left over and ends
    // the program here, before anything is measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Has to outlive the run, as it holds the times from which the ratios below are taken.
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int n : kSizes) {
        const std::string arg = "/lines:" + std::to_string(n);
        std::string what =
            "cart tick all after a pause, priced and drawn, " + std::to_string(n) + " lines, over its floor";
        // Divides the screen's CPU time by the floor's: 12 ms over 8 ms prints 1.50×. The goal is
        // only printed beside the figure and does not affect the exit code.
        reporter.ratio(what.c_str(), "BM_CartTickAll" + arg, "BM_FloorCartTickAll" + arg,
                       n == 100 ? "goal <= 1.5" : "goal <= 1.8");
    }
    for (int n : kSizes) {
        const std::string arg = "/lines:" + std::to_string(n);
        std::string what = "cart opened, " + std::to_string(n) + " lines, over its floor";
        // An empty goal leaves out the brackets, so only the 100 line size shows a target here.
        reporter.ratio(what.c_str(), "BM_CartOpen" + arg, "BM_FloorCartOpen" + arg, n == 100 ? "goal <= 2" : "");
        what = "cart opened, " + std::to_string(n) + " lines, over its floor with an empty screen pushed";
        // The same opening time is set against the second floor. The gap between the two ratios is
        // the share that pushing any screen accounts for.
        reporter.ratio(what.c_str(), "BM_CartOpen" + arg, "BM_FloorCartOpenPushed" + arg,
                       n == 100 ? "goal <= 1.5" : "");
    }
    // Torn down while main() is still running, since the destructor uses the run loop, the HTTP
    // client and other shared objects that should not be left to the order of destruction at exit.
    // If a filter matched no benchmark the pointer is null and nothing happens.
    CartBench::instance().reset();
    benchmark::Shutdown();
    return 0;
}
