#include <gtest/gtest.h>

#include <httplib.h>
#include "platform/testing/App.h"

#include <atomic>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "support/HostilePictures.h"

namespace ui {

namespace {
// A picture server on a free loopback port that counts what it was asked.
class PictureServer {
public:
    explicit PictureServer(std::string bytes) : bytes_(std::move(bytes)) {
        server_.Get(R"(/p/.*)", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(bytes_, "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~PictureServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/p/" + name;
    }
    std::atomic<int> requests{0};

private:
    std::string bytes_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};
}  // namespace

// Each view is given the picture with the pixels it shows (two a point, rounded up to sixteen),
// never the screen-sized picture a hostile header asks for; its size in points stays the picture's.
TEST(ImageLoaderFit, AViewIsGivenThePictureDecodedToItsOwnSize) {
    testing::App app;
    auto& loader = ImageLoader::shared();
    gfx::Image red = gfx::Image::filled({8, 8}, gfx::Color::red(), 1);
    struct Case {
        const char* what;
        std::string bytes;
        gfx::Rect frame;
        int width, height;
        gfx::Size points;
    } cases[] = {
        {"PNG of 4096 x 4096 in a thumbnail",
         testsupport::blackAndWhitePNG(4096, 4096),
         {0, 0, 50, 50},
         112,
         112,
         {2048, 2048}},
        {"JPEG claiming 4096 x 4096 in a cart line's picture",
         testsupport::withJPEGFrameSize(*red.encodeJPEG(), 4096, 4096),
         {54, 18, 65, 57},
         144,
         144,
         {2048, 2048}},
        {"wide picture covering a square view",
         testsupport::blackAndWhitePNG(1000, 250),
         {0, 0, 100, 100},
         832,
         208,
         {500, 125}},
        {"small picture kept whole", testsupport::blackAndWhitePNG(40, 30), {0, 0, 100, 100}, 40, 30, {20, 15}},
        {"a view without a size yet: the screen's",
         testsupport::blackAndWhitePNG(4096, 4096),
         {},
         1334,
         1334,
         {2048, 2048}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string url = "https://img.club.example/fit/" + std::to_string(n++);
        loader.storeImage(url, c.bytes);
        loader.clearMemory();
        auto view = ImageView::create(c.frame);
        loader.setImage(view, url);
        const gfx::Image& shown = view->image();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown.pixelWidth(), c.width);
        EXPECT_EQ(shown.pixelHeight(), c.height);
        EXPECT_NEAR(shown.size().width, c.points.width, 1);
        EXPECT_NEAR(shown.size().height, c.points.height, 1);
        EXPECT_EQ(loader.memoryBytes(), uint64_t(c.width) * uint64_t(c.height) * 4);
    }
    loader.clearMemory();
}

// Views waiting for one URL share one download and one decode, at the largest size asked; a smaller
// view later takes the kept picture, a larger one decodes again from the disk cache and its picture
// replaces the smaller one in memory. A view without a size takes the largest kept. A button is
// fitted like a view, to its size when the picture arrives.
TEST(ImageLoaderFit, OneDownloadAndOneDecodeAtTheLargestSizeAsked) {
    testing::App app;
    auto& loader = ImageLoader::shared();
    PictureServer server(testsupport::blackAndWhitePNG(4096, 4096));
    const std::string url = server.url("huge.png");
    auto small = ImageView::create(gfx::Rect{0, 0, 50, 50});
    auto large = ImageView::create(gfx::Rect{0, 0, 100, 100});
    loader.setImage(small, url);
    loader.setImage(large, url);
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return large->image() && small->image(); }, 20));
    EXPECT_EQ(server.requests.load(), 1);
    EXPECT_TRUE(small->image().sharesPixelsWith(large->image()));
    EXPECT_EQ(large->image().pixelWidth(), 208);
    EXPECT_EQ(loader.memoryCount(), 1u);

    auto smaller = ImageView::create(gfx::Rect{0, 0, 25, 25});
    loader.setImage(smaller, url);
    EXPECT_TRUE(smaller->image().sharesPixelsWith(large->image())) << "taken from memory";

    auto button = Button::create();
    button->setFrame({0, 0, 40, 40});
    loader.setButtonImage(button, url);
    EXPECT_TRUE(button->imageForState(ControlStateBit::Normal).sharesPixelsWith(large->image()));

    auto banner = ImageView::create(gfx::Rect{0, 0, 200, 200});
    loader.setImage(banner, url);
    EXPECT_EQ(banner->image().pixelWidth(), 400);
    EXPECT_EQ(loader.memoryCount(), 1u) << "the larger picture stands in for the smaller";
    EXPECT_EQ(loader.memoryBytes(), 400u * 400u * 4u);
    EXPECT_EQ(server.requests.load(), 1) << "decoded again from the disk cache";
    EXPECT_TRUE(large->image().pixelWidth() == 208) << "a view keeps what it was given";

    // A view without a size yet takes the largest picture kept rather than one at the screen's size.
    auto unsized = ImageView::create();
    loader.setImage(unsized, url);
    EXPECT_TRUE(unsized->image().sharesPixelsWith(banner->image()));
    EXPECT_EQ(loader.memoryCount(), 1u);

    // A button given its URL before it has a size is fitted to the size it has when the picture arrives.
    auto fresh = Button::create();
    loader.setButtonImage(fresh, server.url("other.png"));
    fresh->setFrame({0, 0, 40, 40});
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return bool(fresh->imageForState(ControlStateBit::Normal)); }, 20));
    EXPECT_EQ(fresh->imageForState(ControlStateBit::Normal).pixelWidth(), 80);
    loader.clearMemory();
}

}  // namespace ui

namespace ui {

// A covered screen lets go of the pictures the loader gave its image views and buttons, and the
// memory cache of the pictures nothing else holds; before the screen shows again each view takes
// its picture back, decoded again from the disk cache. A picture the app gave a view itself, or
// gave since, stays where it is.
TEST(ImageLoaderScreens, ACoveredScreenLetsItsPicturesGoAndTakesThemBack) {
    testing::App app;
    auto& loader = ImageLoader::shared();
    loader.clearMemory();
    // 300 points square: 608 x 608 pixels.
    const std::string first = "https://img.club.example/covered/1", second = "https://img.club.example/covered/2",
                      third = "https://img.club.example/covered/3", replaced = "https://img.club.example/covered/4";
    for (const auto& url : {first, second, third, replaced})
        loader.storeImage(url, testsupport::blackAndWhitePNG(1000, 1000));
    loader.clearMemory();
    auto screen = View::create(gfx::Rect{0, 0, 320, 568});
    auto a = ImageView::create(gfx::Rect{0, 0, 300, 300});
    auto b = Button::create(gfx::Rect{0, 0, 300, 300});
    auto c = ImageView::create(gfx::Rect{0, 0, 300, 300});
    auto own = ImageView::create(gfx::Image::filled({300, 300}, gfx::Color::red(), 2));
    auto since = ImageView::create(gfx::Rect{0, 0, 300, 300});
    for (const auto& v : std::vector<std::shared_ptr<View>>{a, b, c, own, since}) screen->addSubview(v);
    loader.setImage(a, first);
    loader.setButtonImage(b, second);
    loader.setImage(c, third);
    loader.setImage(since, replaced);
    since->setImage(gfx::Image::filled({300, 300}, gfx::Color::green(), 2));
    ASSERT_EQ(a->image().pixelWidth(), 608);
    const double shownRed = a->image().pixel(600, 600).r;  // not the picture: the test would hold it

    loader.releasePictures(*screen);
    EXPECT_TRUE(a->image().isNull());
    EXPECT_TRUE(b->imageForState(ControlStateBit::Normal).isNull());
    EXPECT_TRUE(c->image().isNull());
    EXPECT_EQ(own->image().pixel(5, 5).r, 1.0);
    EXPECT_EQ(since->image().pixel(5, 5).g, 1.0);
    EXPECT_EQ(loader.memoryBytes(), 0u);

    loader.restorePictures(*screen);
    for (const gfx::Image& back : {a->image(), b->imageForState(ControlStateBit::Normal), c->image()}) {
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.pixelWidth(), 608);
        EXPECT_EQ(back.pixel(600, 600).r, shownRed);
    }
    EXPECT_EQ(own->image().pixel(5, 5).r, 1.0);
    EXPECT_EQ(since->image().pixel(5, 5).g, 1.0);
    loader.clearMemory();
}

// A cell a table keeps for reuse is in no screen's tree, but it is the screen's whose table holds it:
// its picture goes when that screen is covered or popped, not another, and comes back when that
// screen shows again. Put back in sight and handed what it already had (so it sets nothing), a cell
// that let its picture go takes it back.
TEST(ImageLoaderScreens, APooledCellsPictureGoesAndComesBackWithTheScreenOfItsTable) {
    testing::App app;
    auto& loader = ImageLoader::shared();
    loader.clearMemory();
    // A table whose first row has a kind of cell of its own, as a home's banner or ad row does: the
    // other rows never take it from the pool. Each cell loads a picture only for a new address.
    struct PictureCell : TableViewCell {
        using TableViewCell::TableViewCell;
        std::shared_ptr<ImageView> image = ImageView::create(gfx::Rect{0, 0, 100, 100});
        std::string url;
        void show(const std::string& address) {
            if (address == url) return;
            url = address;
            ImageLoader::shared().setImage(image, url);
        }
    };
    struct Rows : TableViewDataSource {
        std::string base;
        std::shared_ptr<PictureCell> first;
        int numberOfRowsInSection(TableView&, int) override { return 20; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
            const std::string kind = ip.row == 0 ? "first" : "row";
            auto cell = std::static_pointer_cast<PictureCell>(t.dequeueReusableCell(kind));
            if (!cell) {
                cell = std::make_shared<PictureCell>(TableViewCellStyle::Default, kind);
                cell->contentView()->addSubview(cell->image);
            }
            if (ip.row == 0) first = cell;
            cell->show(base + std::to_string(ip.row));
            return cell;
        }
    };
    auto rows = std::make_shared<Rows>();
    rows->base = "https://img.club.example/pooled/";
    for (int i = 0; i < 20; ++i)
        loader.storeImage(rows->base + std::to_string(i), testsupport::blackAndWhitePNG(400, 400));
    loader.clearMemory();
    auto screen = View::create(app.window().bounds()), popped = View::create(app.window().bounds());
    auto table = TableView::create(gfx::Rect{0, 0, 320, 400});
    table->rowHeight = 100;
    table->setDataSource(rows);
    screen->addSubview(table);
    app.window().addSubview(screen);
    table->layoutIfNeeded();
    ASSERT_TRUE(rows->first);
    const auto image = rows->first->image;
    const int side = image->image().pixelWidth();
    ASSERT_GT(side, 0);
    // Scrolled down: the first row's cell is in the pool.
    table->setContentOffset({0, 1000});
    table->layoutIfNeeded();
    ASSERT_FALSE(rows->first->window());
    ASSERT_EQ(image->image().pixelWidth(), side);

    // Another screen popped lets go of its own pictures only.
    loader.releasePictures(*popped);
    EXPECT_EQ(image->image().pixelWidth(), side);
    // Its own screen covered, then shown again.
    loader.releasePictures(*screen);
    EXPECT_TRUE(image->image().isNull());
    loader.restorePictures(*popped);
    EXPECT_TRUE(image->image().isNull());
    loader.restorePictures(*screen);
    EXPECT_EQ(image->image().pixelWidth(), side);

    // Let go of and put back in sight with the same address: the picture comes back.
    loader.releasePictures(*screen);
    ASSERT_TRUE(image->image().isNull());
    table->setContentOffset({0, 0});
    table->layoutIfNeeded();
    ASSERT_TRUE(rows->first->window());
    EXPECT_EQ(image->image().pixelWidth(), side);
    screen->removeFromSuperview();
    loader.clearMemory();
}

}  // namespace ui

namespace ui {

// Every way a view's or button's load ends leaves nothing of its wish behind: the picture given at
// once from the memory or disk cache, a failed download, a view or button gone before its picture
// came, a cancel, another URL asked since. A view still waiting for the same picture as one gone
// takes it when it comes.
TEST(ImageLoaderWishes, EveryEndOfALoadLetsItsWishGo) {
    testing::App app;
    auto& loader = ImageLoader::shared();
    PictureServer server(testsupport::blackAndWhitePNG(64, 64));
    const std::string kept = "https://img.club.example/wish/kept";
    loader.storeImage(kept, testsupport::blackAndWhitePNG(64, 64));
    std::string missing = server.url("missing");
    missing.replace(missing.find("/p/"), 3, "/gone/");
    auto settled = [&] { return fnd::RunLoop::main().runUntil([&] { return loader.waitingCount() == 0; }, 20); };
    ASSERT_EQ(loader.waitingCount(), 0u);

    {
        SCOPED_TRACE("given at once from memory, then from the disk cache");
        auto view = ImageView::create(gfx::Rect{0, 0, 20, 20});
        loader.setImage(view, kept);
        EXPECT_TRUE(view->image());
        EXPECT_EQ(loader.waitingCount(), 0u);
        loader.clearMemory();
        auto button = Button::create(gfx::Rect{0, 0, 20, 20});
        loader.setButtonImage(button, kept);
        auto other = ImageView::create(gfx::Rect{0, 0, 20, 20});
        loader.setImage(other, kept);
        EXPECT_TRUE(other->image());
        EXPECT_EQ(loader.waitingCount(), 0u);
    }
    {
        SCOPED_TRACE("a failed download");
        auto view = ImageView::create(gfx::Rect{0, 0, 20, 20});
        std::optional<fnd::Error> failed;
        loader.setImage(view, missing, {}, [&](const gfx::Image&, const std::optional<fnd::Error>& e) { failed = e; });
        auto button = Button::create(gfx::Rect{0, 0, 20, 20});
        loader.setButtonImage(button, missing);
        EXPECT_EQ(loader.waitingCount(), 2u);
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return failed.has_value(); }, 20));
        EXPECT_EQ(loader.waitingCount(), 0u);
        EXPECT_FALSE(view->image());
    }
    {
        SCOPED_TRACE("gone before the picture came, beside a view still waiting for it");
        const std::string url = server.url("shared.png");
        auto gone = ImageView::create(gfx::Rect{0, 0, 20, 20});
        auto goneButton = Button::create(gfx::Rect{0, 0, 20, 20});
        auto stays = ImageView::create(gfx::Rect{0, 0, 20, 20});
        loader.setImage(gone, url);
        loader.setButtonImage(goneButton, url);
        loader.setImage(stays, url);
        gone.reset();
        goneButton.reset();
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return bool(stays->image()); }, 20));
        EXPECT_TRUE(settled()) << loader.waitingCount() << " still waiting";
    }
    {
        SCOPED_TRACE("cancelled, and asked for another URL since");
        auto view = ImageView::create(gfx::Rect{0, 0, 20, 20});
        loader.setImage(view, server.url("cancelled.png"));
        loader.cancel(view.get());
        EXPECT_EQ(loader.waitingCount(), 0u);
        auto button = Button::create(gfx::Rect{0, 0, 20, 20});
        loader.setButtonImage(button, server.url("cancelled.png"));
        loader.cancel(button.get());
        EXPECT_EQ(loader.waitingCount(), 0u);
        const std::string first = server.url("replaced.png");
        bool firstCame = false;
        loader.setImage(view, first, {},
                        [&](const gfx::Image&, const std::optional<fnd::Error>&) { firstCame = true; });
        loader.setImage(view, kept);
        const gfx::Image keptShown = view->image();
        EXPECT_EQ(loader.waitingCount(), 0u);
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return firstCame; }, 20));
        EXPECT_TRUE(view->image().sharesPixelsWith(keptShown)) << "the earlier URL does not replace the later";
        EXPECT_EQ(loader.waitingCount(), 0u);
    }
}

}  // namespace ui
