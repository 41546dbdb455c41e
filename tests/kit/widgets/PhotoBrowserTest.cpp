#include <any>
#include <memory>
#include <string>
#include <vector>

#include "kit/widgets/PhotoBrowser.h"
#include "kit/widgets/PhotoBrowserDelegate.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "support/AppTestEnv.h"

namespace {

// A picture of one colour as a server sends it.
std::string jpegOf(const gfx::Color& color) { return *gfx::Image::filled({80, 50}, color, 1).encodeJPEG(); }

const gfx::Color kRust{0.8, 0.3, 0.1};
const gfx::Color kTeal{0.1, 0.5, 0.6};

}  // namespace

class PhotoBrowserTest : public AppTestEnv {
protected:
    std::shared_ptr<PhotoBrowserDelegate> photos = PhotoBrowserDelegate::create();

    std::string path(const std::string& name) const { return "/photos/" + name; }
    std::string url(const std::string& name) const { return server->baseUrl() + path(name); }
    void serve(const std::string& name, const gfx::Color& color) {
        server->script(path(name), sandbox::Scripted::raw(jpegOf(color), "image/jpeg"));
    }

    // The browser as the screens push it, on the picture at index; the loop has not run yet.
    std::shared_ptr<PhotoBrowser> open(const std::vector<std::string>& names, size_t index) {
        show(ui::ViewController::create());
        auto list = std::make_shared<std::vector<std::string>>();
        for (const auto& n : names) list->push_back(url(n));
        photos->setPhotoURLs(list);
        auto browser = photos->createBrowser();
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
        for (const auto& s : driver().findAll<ui::ActivityIndicatorView>())
            if (s->isAnimating() && !s->isHidden() && s->isDescendantOf(browser.photoView(index)->superview().get()))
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
    const std::vector<Case> cases{
        {"not found", sandbox::Scripted::http(404, "<html><body><h1>404 Not Found</h1></body></html>")},
        {"not a picture", sandbox::Scripted::raw("<html>maintenance</html>", "text/html")},
        {"connection dropped", sandbox::Scripted::drop()},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each its own address: the one before is in the cache once it loaded.
        const std::string name = "bad" + std::to_string(++n) + ".jpg";
        server->script(path(name), c.answer, 1);
        auto browser = open({name}, 0);
        ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) != PhotoBrowser::PhotoState::Loading; }));
        EXPECT_EQ(browser->photoState(0), PhotoBrowser::PhotoState::Failed);
        EXPECT_EQ(driver().drawnTextFault("图片加载失败"), "");
        EXPECT_EQ(driver().drawnTextFault("重新加载"), "");
        EXPECT_FALSE(spinning(*browser, 0));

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
    EXPECT_EQ(browser->photoState(0), PhotoBrowser::PhotoState::Shown);
    driver().wait(0.5);
    EXPECT_TRUE(middle().approxEquals(kRust, 2.0 / 255));

    nav->popViewController(false);
    photos->setPhotoURLs(std::make_shared<std::vector<std::string>>(std::vector<std::string>{""}));
    browser = photos->createBrowser();
    browser->setCurrentPhotoIndex(0);
    nav->pushViewController(browser, false);
    ASSERT_TRUE(untilSettled([&] { return browser->photoState(0) == PhotoBrowser::PhotoState::Failed; }));
    EXPECT_EQ(driver().drawnTextFault("图片加载失败"), "");
}
