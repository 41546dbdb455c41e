/*
 * Runs the photo browser inside the app against a scripted server and judges it largely by what is
 * drawn. A test scripts answers for picture paths, opens the browser on their addresses, waits
 * until a page's state settles, then samples a snapshot of the window for colours, corner marks or
 * text contrast. The helpers in the unnamed namespace make such pictures and read them back; the
 * fixture joins them to the server and the navigation controller. Answers have to be scripted
 * before a page or a retry asks for them. The last tests also cover the forms' browser, which
 * takes images from memory.
 */
#include <algorithm>
#include <any>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "kit/KitImages.h"
#include "kit/widgets/GWPhotoBrowserViewController.h"
#include "kit/widgets/PhotoBrowser.h"
#include "kit/widgets/PhotoBrowserDelegate.h"
#include "platform/gfx/Context.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "support/AppTestEnv.h"

namespace {

// A picture of one colour as a server sends it.
std::string jpegOf(const gfx::Color& color) { return *gfx::Image::filled({80, 50}, color, 1).encodeJPEG(); }

// Two flat colours far enough apart that the tolerance of 6 / 255, which allows for JPEG loss,
// cannot take one for the other: red alone differs by 0.7.
const gfx::Color kRust{0.8, 0.3, 0.1};
const gfx::Color kTeal{0.1, 0.5, 0.6};

// A picture with a mark in each corner, on grey: a crop shows as a mark missing.
const gfx::Color kBody{0.45, 0.45, 0.45};
struct Mark {
    const char* name;
    gfx::Color color;
};
const Mark kTopLeft{"top left", gfx::Color{0.9, 0.1, 0.1}};
const Mark kTopRight{"top right", gfx::Color{0.1, 0.8, 0.1}};
const Mark kBottomLeft{"bottom left", gfx::Color{0.1, 0.2, 0.9}};
const Mark kBottomRight{"bottom right", gfx::Color{0.95, 0.85, 0.1}};
// Copies the four marks, so it has to stand after them. Its order is the order of the names
// marksDrawn returns, and kAllMarks has to list them in the same order because the vectors are
// compared element by element.
const std::vector<Mark> kMarks{kTopLeft, kTopRight, kBottomLeft, kBottomRight};

std::string markedJpeg(double w, double h) {
    // A mark's side is an eighth of the shorter side: 50 for 640 by 400, 25 for 200 by 600. The
    // marks therefore cannot touch, and they stay large enough to be found after scaling.
    const double m = std::min(w, h) / 8;
    gfx::Image picture = gfx::Image::draw({w, h}, 1, [&](gfx::Context& ctx) {
        ctx.fillRect({0, 0, w, h}, kBody);
        ctx.fillRect({0, 0, m, m}, kTopLeft.color);
        ctx.fillRect({w - m, 0, m, m}, kTopRight.color);
        ctx.fillRect({0, h - m, m, m}, kBottomLeft.color);
        ctx.fillRect({w - m, h - m, m, m}, kBottomRight.color);
    });
    // High quality helps to keep the marks' colours within the tolerance marksDrawn allows.
    return *picture.encodeJPEG(0.95);
}

// Which marks the window shows (a few pixels of the colour are enough).
std::vector<std::string> marksDrawn(const gfx::Image& shot) {
    std::vector<std::string> seen;
    // Samples every second pixel in both directions and stops at 20 hits, so a mark counts once
    // about 80 pixels of its colour are visible. A few blurred pixels at an edge are not enough,
    // while a mark that is cut in part can still count.
    for (const auto& mark : kMarks) {
        int n = 0;
        for (int y = 0; y < shot.pixelHeight() && n < 20; y += 2)
            for (int x = 0; x < shot.pixelWidth() && n < 20; x += 2)
                if (shot.pixel(x, y).approxEquals(mark.color, 0.12)) ++n;
        if (n >= 20) seen.push_back(mark.name);
    }
    return seen;
}
const std::vector<std::string> kAllMarks{"top left", "top right", "bottom left", "bottom right"};

// Relative luminance from sRGB values between 0 and 1: the channels are made linear first, then
// weighted. White gives 1 and black 0, which drawnContrast turns into 1.05 / 0.05 = 21, the
// highest ratio possible.
double luminance(const gfx::Color& c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The contrast between a text and what lies under it as drawn: the commonest colour of the text's
// box is its ground, the one furthest from it in brightness its letters.
double drawnContrast(const gfx::Image& shot, const gfx::Rect& box, double px) {
    // Colours are counted in steps of 1 / 255, so that nearly equal pixels fall together; the
    // second list keeps the exact values for the comparison.
    std::map<std::tuple<int, int, int>, int> counts;
    std::vector<gfx::Color> seen;
    // The box is in points and px is pixels per point: with px 2, a box from x 10 to 30 reads the
    // pixel columns 20 to 59. The box has to lie within the snapshot.
    for (int y = int(box.y() * px); y < int(box.maxY() * px); ++y)
        for (int x = int(box.x() * px); x < int(box.maxX() * px); ++x) {
            gfx::Color c = shot.pixel(x, y);
            ++counts[{int(c.r * 255), int(c.g * 255), int(c.b * 255)}];
            seen.push_back(c);
        }
    // An empty box gives 0, which fails a check for 4.5 instead of passing unnoticed.
    if (seen.empty()) return 0;
    auto ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const auto [r, g, b] = ground->first;
    const double lg = luminance(gfx::Color{r / 255.0, g / 255.0, b / 255.0});
    double best = 1;
    for (const auto& c : seen) {
        const double l = luminance(c);
        // The brighter of the two goes on top, so light text on dark and dark text on light are
        // measured alike.
        best = std::max(best, (std::max(l, lg) + 0.05) / (std::min(l, lg) + 0.05));
    }
    return best;
}

}  // namespace

// Joins the scripted server, the photo adapter and the navigation controller. The adapter is a
// member, so it stays alive for the whole test that uses its browsers.
class PhotoBrowserTest : public AppTestEnv {
protected:
    std::shared_ptr<PhotoBrowserDelegate> photos = PhotoBrowserDelegate::create();

    std::string path(const std::string& name) const { return "/photos/" + name; }
    std::string url(const std::string& name) const { return server->baseUrl() + path(name); }
    void serve(const std::string& name, const gfx::Color& color) {
        server->script(path(name), sandbox::Scripted::raw(jpegOf(color), "image/jpeg"));
    }
    void serveMarked(const std::string& name, double w, double h) {
        server->script(path(name), sandbox::Scripted::raw(markedJpeg(w, h), "image/jpeg"));
    }
    // Once the bar has gone by itself, nothing covers the page.
    bool untilControlsGone(PhotoBrowser& browser) {
        // The result tells whether the bar went in time. The wait after it lets running animations
        // end, so that a snapshot shows the picture alone.
        bool ok = driver().waitUntil([&] { return browser.areControlsHidden(); });
        EXPECT_TRUE(driver().waitIdle());
        return ok;
    }

    // The browser as the screens push it, on the picture at index; the loop has not run yet.
    std::shared_ptr<PhotoBrowser> open(const std::vector<std::string>& names, size_t index) {
        show(ui::ViewController::create());
        auto list = std::make_shared<std::vector<std::string>>();
        for (const auto& n : names) list->push_back(url(n));
        photos->setPhotoURLs(list);
        auto browser = photos->createBrowser();
        // Set before the push, so that the first page to load is the wanted one and not a
        // neighbour.
        browser->setCurrentPhotoIndex(index);
        nav->pushViewController(browser, false);
        return browser;
    }
    // The colour drawn at the middle of the window.
    gfx::Color middle() {
        auto s = driver().snapshot();
        return s.pixel(s.pixelWidth() / 2, s.pixelHeight() / 2);
    }
    bool spinning(const PhotoBrowser& browser, size_t index) {
        // A spinner belongs to a page when it sits under the same parent as that page's zoom view;
        // one that is stopped or hidden does not count. The index has to name a page whose zoom
        // view is in the view tree, as the search goes through its superview.
        for (const auto& s : driver().findAll<ui::ActivityIndicatorView>())
            if (s->isAnimating() && !s->isHidden() && s->isDescendantOf(browser.zoomView(index)->superview().get()))
                return true;
        return false;
    }
};

TEST_F(PhotoBrowserTest, APageLoadsItsPictureWhenItIsReached) {
    serve("a.jpg", kRust);
    serve("b.jpg", kTeal);
    serve("c.jpg", kRust);
    auto browser = open({"a.jpg", "b.jpg", "c.jpg"}, 1);
    // On its way: a spinner on black, not the address.
    EXPECT_EQ(browser->photoState(1), PhotoBrowser::PhotoState::Loading);
    // The open helper has not run the loop, so the picture is still on its way here and the
    // loading page can be checked.
    EXPECT_TRUE(spinning(*browser, 1));
    EXPECT_FALSE(driver().findByText(url("b.jpg")));
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(1) == PhotoBrowser::PhotoState::Shown; }));
    EXPECT_TRUE(middle().approxEquals(kTeal, 6.0 / 255)) << "the served picture is drawn";
    EXPECT_FALSE(spinning(*browser, 1));
    EXPECT_TRUE(driver().findByText("2/3"));
    // The pages not reached are not asked for.
    EXPECT_EQ(requestCount(path("a.jpg")), 0u);
    EXPECT_EQ(requestCount(path("c.jpg")), 0u);

    // A swipe to the next page brings its picture.
    driver().swipe({280, 300}, {20, 300});
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(2) == PhotoBrowser::PhotoState::Shown; }));
    EXPECT_EQ(browser->currentIndex(), 2u);
    EXPECT_TRUE(driver().findByText("3/3"));
    EXPECT_TRUE(middle().approxEquals(kRust, 6.0 / 255));
    EXPECT_EQ(requestCount(path("c.jpg")), 1u);
    EXPECT_EQ(requestCount(path("a.jpg")), 0u);
}

TEST_F(PhotoBrowserTest, APictureThatCannotLoadSaysSoAndLoadsOnRetry) {
    struct Case {
        const char* what;
        sandbox::Scripted answer;
    };
    // Four ways to fail: an error status, a page of text, a dropped connection, and a JPEG cut to
    // its first 3000 bytes. The last keeps its image type, so that just the data give it away.
    const std::vector<Case> cases{
        {"not found", sandbox::Scripted::http(404, "<html><body><h1>404 Not Found</h1></body></html>")},
        {"not a picture", sandbox::Scripted::raw("<html>maintenance</html>", "text/html")},
        {"connection dropped", sandbox::Scripted::drop()},
        {"cut short", sandbox::Scripted::raw(markedJpeg(640, 400).substr(0, 3000), "image/jpeg")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each its own address: the one before is in the cache once it loaded.
        const std::string name = "bad" + std::to_string(++n) + ".jpg";
        server->script(path(name), c.answer, 1);
        auto browser = open({name}, 0);
        // Waits for the state to leave Loading, whichever way it goes: a page that wrongly reads
        // Shown then fails on the next check with its state named, not as a timeout.
        ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) != PhotoBrowser::PhotoState::Loading; }));
        EXPECT_EQ(browser->photoState(0), PhotoBrowser::PhotoState::Failed);
        EXPECT_EQ(driver().drawnTextFault("图片加载失败"), "");
        EXPECT_EQ(driver().drawnTextFault("重新加载"), "");
        EXPECT_FALSE(spinning(*browser, 0));

        // The good picture has to be in place before the tap, because the tap sends the new
        // request.
        serve(name, kTeal);
        ASSERT_TRUE(tapText("重新加载"));
        ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Shown; }));
        EXPECT_TRUE(middle().approxEquals(kTeal, 6.0 / 255));
        EXPECT_FALSE(driver().findByText("图片加载失败"));
    }
}

TEST_F(PhotoBrowserTest, PicturesInMemoryShowAtOnceAndAnEmptyAddressFails) {
    show(ui::ViewController::create());
    auto list = std::make_shared<std::vector<std::any>>();
    list->push_back(gfx::Image::filled({100, 60}, kRust));
    photos->setImages(list);
    auto browser = photos->createBrowser();
    browser->setCurrentPhotoIndex(0);
    nav->pushViewController(browser, false);
    // Read right after the push, before the loop runs: a picture in memory needs no loading step.
    EXPECT_EQ(browser->photoState(0), PhotoBrowser::PhotoState::Shown);
    driver().wait(0.5);
    // The tolerance is tighter than for served pictures, as no JPEG coding comes between.
    EXPECT_TRUE(middle().approxEquals(kRust, 2.0 / 255));

    nav->popViewController(false);
    photos->setPhotoURLs(std::make_shared<std::vector<std::string>>(std::vector<std::string>{""}));
    browser = photos->createBrowser();
    browser->setCurrentPhotoIndex(0);
    nav->pushViewController(browser, false);
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Failed; }));
    EXPECT_EQ(driver().drawnTextFault("图片加载失败"), "");
}

TEST_F(PhotoBrowserTest, APictureIsShownWholeUnlessItsShapeIsCloseToThePages) {
    struct Case {
        const char* what;
        double w, h;
        std::vector<std::string> marks;
        bool fillsPage;
    };
    // Width to height is 1.6, 0.33 and 0.64. Just the last is close enough to the page's shape to
    // fill it at the cost of a strip at the edges. Its marks are 360 / 8 = 45 wide, so enough of
    // them stays visible to be found.
    const std::vector<Case> cases{
        {"a hotel's 640 by 400", 640, 400, kAllMarks, false},
        {"a tall narrow one", 200, 600, kAllMarks, false},
        {"one nearly the page's shape", 360, 560, kAllMarks, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "marked" + std::to_string(++n) + ".jpg";
        serveMarked(name, c.w, c.h);
        auto browser = open({name}, 0);
        ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Shown; }));
        // The bar would cover the top of the page, and with it marks or edge points.
        ASSERT_TRUE(untilControlsGone(*browser));
        auto shot = driver().snapshot();
        EXPECT_EQ(marksDrawn(shot), c.marks);
        // Filled: the picture reaches the page's four edges; whole: black beside or above and below it.
        const int w = shot.pixelWidth(), h = shot.pixelHeight();
        // Looks at the middle of each edge, four pixels in. A whole picture touches at most two
        // opposite edges, so 2 or fewer points are grey; on a filled page the 4 points are.
        int edges = 0;
        for (auto [x, y] : {std::pair{w / 2, 4}, std::pair{w / 2, h - 4}, std::pair{4, h / 2}, std::pair{w - 4, h / 2}})
            if (shot.pixel(x, y).approxEquals(kBody, 0.1)) ++edges;
        if (c.fillsPage)
            EXPECT_EQ(edges, 4);
        else
            EXPECT_LE(edges, 2);
        nav->popViewController(false);
    }
}

TEST_F(PhotoBrowserTest, ADoubleTapZoomsADragPansAndPagesTurnOnlyWhenNotZoomed) {
    serveMarked("a.jpg", 640, 400);
    serve("b.jpg", kTeal);
    auto browser = open({"a.jpg", "b.jpg"}, 0);
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Shown; }));
    ASSERT_TRUE(untilControlsGone(*browser));
    ASSERT_EQ(marksDrawn(driver().snapshot()), kAllMarks);

    // In: the middle of the picture fills the page, its corners are off it.
    ASSERT_TRUE(driver().doubleTap(*browser->pager));
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(marksDrawn(driver().snapshot()), std::vector<std::string>{});

    // A drag to the left brings the picture's right edge, and stays on the page.
    driver().drag({300, 400}, {20, 400});
    ASSERT_TRUE(driver().waitIdle());
    // Both right corners are in view and the index is unchanged: while zoomed, the drag to the
    // left pans the picture, whereas the unzoomed swipe to the left below turns the page.
    EXPECT_EQ(marksDrawn(driver().snapshot()), (std::vector<std::string>{"top right", "bottom right"}));
    EXPECT_EQ(browser->currentIndex(), 0u);

    // Out again: whole, and a swipe turns the page.
    ASSERT_TRUE(driver().doubleTap(*browser->pager));
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(marksDrawn(driver().snapshot()), kAllMarks);
    driver().swipe({280, 400}, {20, 400});
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(1) == PhotoBrowser::PhotoState::Shown; }));
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_TRUE(middle().approxEquals(kTeal, 6.0 / 255));
}

TEST_F(PhotoBrowserTest, PagesFarFromTheCurrentOneLetGoOfTheirPictures) {
    const std::vector<std::string> names{"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg"};
    for (const auto& name : names) serve(name, kRust);
    auto browser = open(names, 0);
    // The wait for Shown makes sure that pages 1 to 3 held their pictures, so a null image on page
    // 1 afterwards means that it was let go.
    for (size_t i = 1; i < names.size(); ++i) {
        driver().swipe({280, 400}, {20, 400});
        ASSERT_TRUE(untilSettled([&] { return browser->photoState(i) == PhotoBrowser::PhotoState::Shown; }));
    }
    // On the last page: its neighbour keeps its picture, the two before let theirs go.
    EXPECT_FALSE(browser->photoView(2)->image().isNull());
    EXPECT_TRUE(browser->photoView(1)->image().isNull());
    EXPECT_TRUE(browser->photoView(0)->image().isNull());
    // Waiting and not Failed: a page that let go can load again when it is reached.
    EXPECT_EQ(browser->photoState(0), PhotoBrowser::PhotoState::Waiting);

    // Back on the first page, its picture comes from the cache, not the network.
    browser->setCurrentPhotoIndex(0);
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Shown; }));
    EXPECT_TRUE(middle().approxEquals(kRust, 6.0 / 255));
    EXPECT_EQ(requestCount(path("p0.jpg")), 1u);
    EXPECT_TRUE(browser->photoView(3)->image().isNull());
}

TEST_F(PhotoBrowserTest, ControlsThatHideComeBackOnATap) {
    serve("a.jpg", kTeal);
    auto browser = open({"a.jpg"}, 0);
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Shown; }));
    EXPECT_EQ(driver().drawnTextFault("1/1"), "");
    ASSERT_TRUE(driver().waitUntil([&] { return !driver().findByText("1/1"); })) << "the bar goes after a while";
    driver().tapAt({160, 300});
    // Lets the first tap be dealt with before the second, since two taps close together are a
    // zoom.
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(driver().drawnTextFault("1/1"), "");
    EXPECT_EQ(driver().drawnTextFault("‹ 返回"), "");
    // A second tap hides them again at once.
    driver().tapAt({160, 300});
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_FALSE(driver().findByText("1/1"));
}

TEST_F(PhotoBrowserTest, OpenedOnItsOwnItHasAWayBack) {
    serve("a.jpg", kTeal);
    auto opener = ui::ViewController::create();
    show(opener);
    photos->setPhotoURLs(std::make_shared<std::vector<std::string>>(std::vector<std::string>{url("a.jpg")}));
    auto browser = photos->createBrowser();
    browser->setCurrentPhotoIndex(0);
    // Presented in a navigation controller of its own, the browser has no page to pop to; its
    // button reads "返回" without the arrow and dismisses instead. The dismissal may take time,
    // hence the wait at the end.
    nav->presentViewController(ui::NavigationController::createWithRoot<ui::NavigationController>(browser), false);
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Shown; }));
    EXPECT_EQ(driver().drawnTextFault("返回"), "");
    ASSERT_TRUE(tapText("返回"));
    ASSERT_TRUE(driver().waitUntil([&] { return !nav->presentedViewController(); }));
}

// Whatever the screen under it wears, the browser's bar items read clearly.
TEST_F(PhotoBrowserTest, EveryItemOnTheBarIsReadable) {
    struct Case {
        const char* what;
        const char* barPicture;  // the opener's bar background, none for the plain bar
    };
    for (const Case& c :
         {Case{"the flower shop's pink bar", "flower_bg_title_bar_128"}, Case{"a plain bar", nullptr}}) {
        SCOPED_TRACE(c.what);
        serve("a.jpg", kTeal);
        show(ui::ViewController::create());
        if (c.barPicture) nav->navigationBar()->setBackgroundImage(kitImage(c.barPicture).stretchable(1, 0));
        photos->setPhotoURLs(std::make_shared<std::vector<std::string>>(std::vector<std::string>{url("a.jpg")}));
        auto browser = photos->createBrowser();
        browser->setCurrentPhotoIndex(0);
        // An opener's own item, as the wish pool puts its white delete button there.
        auto remove = ui::Button::createWithType(ui::ButtonType::Custom);
        remove->setFrame({0, 0, 40, 30});
        remove->setTitleForState(std::string("删除"), ui::ControlStateBit::Normal);
        remove->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        browser->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(remove));
        nav->pushViewController(browser, false);
        ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Shown; }));
        auto shot = driver().snapshot();
        // Pixels per point, worked out from the snapshot itself; drawnContrast needs it to turn
        // boxes in points into pixels.
        const double px = shot.pixelWidth() / app->window().bounds().width();
        for (const char* text : {"‹ 返回", "1/1", "删除"}) {
            auto v = driver().findByText(text);
            ASSERT_TRUE(v) << text;
            EXPECT_EQ(driver().checkDrawnText(*v), "") << text;
            const gfx::Rect box = v->convertRectTo(v->bounds(), nullptr);
            EXPECT_GE(drawnContrast(shot, box, px), 4.5) << text;
        }
        nav->popViewController(false);
    }
}

// The after-sale and comment forms' own browser wears its items white on the app's dark red bar.
TEST_F(PhotoBrowserTest, TheFormsBrowserItemsAreReadableOnTheAppsBar) {
    show(ui::ViewController::create());
    auto pictures = std::make_shared<std::vector<gfx::Image>>(
        std::vector<gfx::Image>{gfx::Image::filled({100, 50}, kTeal), gfx::Image::filled({100, 50}, kRust)});
    auto browser = GWPhotoBrowserViewController::create();
    browser->setPicData(pictures);
    nav->presentViewController(ui::NavigationController::createWithRoot<ui::NavigationController>(browser), false);
    driver().wait(0.5);
    driver().tapAt({160, 300});  // a tap on the photo shows the bar
    driver().wait(1);
    // Without the bar in view the texts below would not be drawn, so the test stops here if it is
    // hidden.
    ASSERT_TRUE(browser->navigationController() && !browser->navigationController()->isNavigationBarHidden());
    auto shot = driver().snapshot();
    const double px = shot.pixelWidth() / app->window().bounds().width();
    // The title is read from the browser and not written out, so the check does not depend on how
    // it counts.
    for (const std::string& text : {std::string("返回"), std::string("删除"), browser->navTitle->text()}) {
        auto v = driver().findByText(text);
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(driver().checkDrawnText(*v), "") << text;
        const gfx::Rect box = v->convertRectTo(v->bounds(), nullptr);
        EXPECT_GE(drawnContrast(shot, box, px), 4.5) << text;
    }
}

// However a browser is opened, the titles on its bar keep off the screen's edges, as a pushed
// browser's "‹ 返回" does: the forms' own browser and one opened on its own as well.
TEST_F(PhotoBrowserTest, BarTitlesKeepOffTheScreensEdges) {
    // Returns the box of the drawn letters in window points, or nothing when the text is not found
    // or belongs to neither a label nor a button. A button's frame can be wider than its title, so
    // the title's label is measured instead.
    auto drawnBox = [&](const std::string& text) -> std::optional<gfx::Rect> {
        auto v = driver().findByText(text);
        if (!v) return std::nullopt;
        std::shared_ptr<ui::Label> label = std::dynamic_pointer_cast<ui::Label>(v);
        if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) label = b->titleLabel();
        if (!label) return std::nullopt;
        return label->convertRectTo(label->drawnTextRect(), nullptr);
    };
    // A failed ASSERT leaves this lambda, not the test: the remaining texts of the call are
    // skipped and the code after the call still runs.
    auto expectInset = [&](const std::vector<std::string>& texts) {
        for (const auto& text : texts) {
            auto box = drawnBox(text);
            ASSERT_TRUE(box) << text;
            EXPECT_EQ(driver().checkDrawnText(*driver().findByText(text)), "") << text;
            // Fifteen points on both sides: in a window 320 points wide, a title has to lie
            // between 15 and 305.
            EXPECT_GE(box->minX(), 15) << text;
            EXPECT_LE(box->maxX(), app->window().bounds().width() - 15) << text;
        }
    };
    serve("a.jpg", kTeal);
    photos->setPhotoURLs(std::make_shared<std::vector<std::string>>(std::vector<std::string>{url("a.jpg")}));
    {
        SCOPED_TRACE("pushed");
        show(ui::ViewController::create());
        auto browser = photos->createBrowser();
        browser->setCurrentPhotoIndex(0);
        nav->pushViewController(browser, false);
        ASSERT_TRUE(driver().waitIdle());
        expectInset({"‹ 返回"});
        nav->popViewController(false);
    }
    {
        SCOPED_TRACE("opened on its own");
        show(ui::ViewController::create());
        auto browser = photos->createBrowser();
        browser->setCurrentPhotoIndex(0);
        nav->presentViewController(ui::NavigationController::createWithRoot<ui::NavigationController>(browser), false);
        ASSERT_TRUE(driver().waitIdle());
        expectInset({"返回"});
        // Closes the browser so that the next block starts with nothing presented.
        ASSERT_TRUE(tapText("返回"));
        ASSERT_TRUE(driver().waitUntil([&] { return !nav->presentedViewController(); }));
    }
    {
        SCOPED_TRACE("the forms' browser");
        show(ui::ViewController::create());
        auto browser = GWPhotoBrowserViewController::create();
        browser->setPicData(
            std::make_shared<std::vector<gfx::Image>>(std::vector<gfx::Image>{gfx::Image::filled({100, 50}, kTeal)}));
        nav->presentViewController(ui::NavigationController::createWithRoot<ui::NavigationController>(browser), false);
        ASSERT_TRUE(driver().waitIdle());
        driver().tapAt({160, 300});  // a tap on the photo shows the bar
        ASSERT_TRUE(driver().waitIdle());
        expectInset({"返回", "删除"});
    }
}
