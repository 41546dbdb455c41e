#include <algorithm>

#include <gtest/gtest.h>

#include <httplib.h>
#include "platform/testing/App.h"

#include <thread>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebView.h"
#include "support/HostilePictures.h"

namespace ui {

namespace {
class Browser : public WebViewDelegate {
public:
    std::vector<std::string> seen;
    bool webViewShouldStartLoad(WebView&, const std::string& url, WebNavigationType type) override {
        seen.push_back("should " + url);
        // The app catches its own scheme instead of loading it.
        return url.rfind("vantoria:", 0) != 0;
    }
    void webViewDidStartLoad(WebView&) override { seen.push_back("start"); }
    void webViewDidFinishLoad(WebView& w) override { seen.push_back("finish " + w.title()); }
};
}  // namespace

TEST(WebView, AsksBeforeEachNavigationAndAnswersScriptsFromItsTable) {
    testing::App app;
    auto web = WebView::create(app.window().bounds());
    auto browser = std::make_shared<Browser>();
    web->setDelegate(browser);
    app.window().addSubview(web);

    web->loadHTMLString("<html><head><title>赚现金券</title></head><body>活动<script>x()</script></body></html>",
                        "https://club.example/earn");
    EXPECT_TRUE(web->isLoading());
    app.driver().runLoop();
    EXPECT_FALSE(web->isLoading());
    web->clickLink("vantoria://checkUpdate");
    EXPECT_EQ(browser->seen, (std::vector<std::string>{"should https://club.example/earn", "start", "finish 赚现金券",
                                                       "should vantoria://checkUpdate"}));
    EXPECT_EQ(web->currentURL(), "https://club.example/earn") << "the vetoed link did not navigate";

    web->setScriptAnswer("document.body.scrollHeight", "800");
    EXPECT_EQ(web->evaluateScript("document.body.scrollHeight"), "800");
    EXPECT_EQ(web->evaluateScript("document.title"), "赚现金券");
    // The title names the page; it is not part of what the page shows.
    auto titled = WebView::create(app.window().bounds()), plain = WebView::create(app.window().bounds());
    titled->loadHTMLString("<html><head><title>赚现金券</title></head><body><p>活动</p></body></html>");
    plain->loadHTMLString("<html><body><p>活动</p></body></html>");
    app.driver().runLoop();
    EXPECT_EQ(titled->contentHeight(), plain->contentHeight());
    EXPECT_EQ(web->evaluateScript("unknown()"), "");
    EXPECT_EQ(web->evaluatedScripts().size(), 3u);

    std::vector<std::string> got;
    web->registerNativeFunction("checkUpdate", [&](const std::vector<std::string>& args) {
        got = args;
        return std::string("ok");
    });
    EXPECT_EQ(web->callNative("checkUpdate", {"4.2.0"}), "ok");
    EXPECT_EQ(got, std::vector<std::string>{"4.2.0"});
    EXPECT_EQ(web->callNative("missing"), std::nullopt);
}

namespace {
// Records every navigation asked and lets none load (no page is fetched).
class RefreshWatcher : public WebViewDelegate {
public:
    std::vector<std::string> asked;
    bool first = true;
    bool webViewShouldStartLoad(WebView&, const std::string& url, WebNavigationType) override {
        asked.push_back(url);
        bool load = first;
        first = false;
        return load;
    }
};
}  // namespace

TEST(WebView, FollowsAPagesRefreshOnlyWithinItsOwnSite) {
    struct Case {
        const char* target;
        const char* followedTo;  // "" when the page must stay
    };
    const Case cases[] = {
        {"https://club.example/pay/done", "https://club.example/pay/done"},
        {"/pay/result?status=1", "https://club.example/pay/result?status=1"},
        {"HTTPS://Club.Example:443/next", "HTTPS://Club.Example:443/next"},
        {"https://elsewhere.example/flowers", ""},
        {"https://club.example.elsewhere.example/", ""},
        {"https://club.example@elsewhere.example/", ""},
        {"https://club.example:8443/next", ""},
        {"http://club.example/next", ""},
    };
    testing::App app;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto web = WebView::create(app.window().bounds());
        auto watcher = std::make_shared<RefreshWatcher>();
        web->setDelegate(watcher);
        app.window().addSubview(web);
        web->loadHTMLString(std::string("<html><head><meta http-equiv=\"refresh\" content=\"1; url=") + c.target +
                                "\"><title>图文详情</title></head><body>详情</body></html>",
                            "https://club.example/flower/detail");
        ASSERT_TRUE(app.driver().waitUntil([&] { return !web->isLoading(); }));
        if (*c.followedTo) {
            EXPECT_TRUE(app.driver().waitUntil([&] { return watcher->asked.size() == 2; }));
            EXPECT_EQ(watcher->asked.back(), c.followedTo);
        } else {
            app.driver().wait(5);
            EXPECT_EQ(watcher->asked.size(), 1u) << "the refresh to another site was followed";
            EXPECT_EQ(web->currentURL(), "https://club.example/flower/detail");
        }
        web->removeFromSuperview();
    }
}

TEST(ImageLoader, CachesInMemoryAndOnDiskUnderTheAppsCaches) {
    testing::App app;
    auto& loader = ImageLoader::shared();
    gfx::Image red = gfx::Image::filled({10, 10}, gfx::Color::red(), 2);
    std::string url = "https://img.club.example/p/1.png";
    loader.storeImage(url, *red.encodePNG());
    EXPECT_EQ(loader.memoryCount(), 1u);
    EXPECT_GT(loader.diskSize(), 0u);
    EXPECT_EQ(loader.diskPath(url).parent_path().parent_path(), app.dataFolder() / "Library" / "Caches");

    loader.clearMemory();
    auto view = ImageView::create(gfx::Rect{0, 0, 10, 10});
    int calls = 0;
    loader.setImage(view, url, {}, [&](const gfx::Image& img, const std::optional<fnd::Error>& err) {
        ++calls;
        EXPECT_FALSE(err);
        EXPECT_EQ(img.pixelWidth(), 20);
    });
    EXPECT_EQ(calls, 1) << "found on disk without a download";
    EXPECT_TRUE(view->image().pixel(5, 5).approxEquals(gfx::Color::red()));

    loader.clearDisk();
    loader.clearMemory();
    EXPECT_EQ(loader.diskSize(), 0u);
    EXPECT_FALSE(loader.cachedImage(url));
}

// A picture the decoder refuses counts as a failed download: the placeholder stays and nothing
// is kept on disk or in memory.
TEST(ImageLoader, ARefusedPictureLeavesThePlaceholder) {
    testing::App app;
    std::string hostile = testsupport::blackAndWhitePNG(40000, 2);
    httplib::Server server;
    server.Get("/huge.png",
               [&](const httplib::Request&, httplib::Response& res) { res.set_content(hostile, "image/png"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    auto& loader = ImageLoader::shared();
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/huge.png";
    auto view = ImageView::create(gfx::Rect{0, 0, 10, 10});
    gfx::Image placeholder = gfx::Image::filled({10, 10}, gfx::Color::green(), 2);
    std::optional<fnd::Error> failure;
    int calls = 0;
    loader.setImage(view, url, placeholder, [&](const gfx::Image& img, const std::optional<fnd::Error>& err) {
        ++calls;
        failure = err;
        EXPECT_TRUE(img.isNull());
    });
    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return calls > 0; }, 10));
    server.stop();
    serving.join();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(failure.has_value());
    EXPECT_TRUE(view->image().sharesPixelsWith(placeholder));
    EXPECT_FALSE(loader.cachedImage(url));
    EXPECT_FALSE(fnd::files::exists(loader.diskPath(url)));
}

// A picture claiming 4096² is kept with no more pixels than the screen shows, the same size in
// points; whatever arrives, the memory cache holds no more than its bound in bytes.
TEST(ImageLoader, PicturesAreKeptNoLargerThanShownAndTheCacheIsBoundedInBytes) {
    testing::App app;
    auto& loader = ImageLoader::shared();
    loader.clearMemory();
    gfx::Image small = gfx::Image::filled({8, 8}, gfx::Color::red(), 1);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"png", testsupport::blackAndWhitePNG(4096, 4096)},
        {"jpeg", testsupport::withJPEGFrameSize(*small.encodeJPEG(), 4096, 4096)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string url = std::string("https://img.club.example/huge.") + c.name;
        loader.storeImage(url, c.bytes);
        gfx::Image kept = loader.cachedImage(url);
        ASSERT_TRUE(kept);
        EXPECT_EQ(std::max(kept.pixelWidth(), kept.pixelHeight()), 1334);
        EXPECT_NEAR(kept.size().width, 2048, 1);  // 4096 pixels at two a point
        EXPECT_LE(loader.memoryBytes(), 1334u * 1334u * 4u);
        loader.clearMemory();
    }

    // Eleven pictures of four megabytes: the oldest go, the one just used stays.
    std::string picture = testsupport::blackAndWhitePNG(1000, 1000);
    EXPECT_EQ(ImageLoader::kMemoryLimitBytes, 40u << 20);
    for (int i = 0; i < 11; ++i) {
        loader.storeImage("https://img.club.example/p/" + std::to_string(i) + ".png", picture);
        if (i >= 1) loader.cachedImage("https://img.club.example/p/0.png");
        EXPECT_LE(loader.memoryBytes(), ImageLoader::kMemoryLimitBytes) << i;
    }
    EXPECT_EQ(loader.memoryCount(), 10u);
    EXPECT_EQ(loader.memoryBytes(), 10u * 4'000'000u);
    loader.clearDisk();
    loader.storeImage("https://img.club.example/p/11.png", picture);
    EXPECT_TRUE(loader.cachedImage("https://img.club.example/p/0.png")) << "the picture used last was kept";
    EXPECT_FALSE(loader.cachedImage("https://img.club.example/p/1.png"));
    loader.clearMemory();
}

}  // namespace ui
