/*
 * Checks how a web view loads pages, follows links and refreshes, and shows failures, and how the
 * image loader caches pictures and gives up on them. Web view tests set a delegate that records
 * each call and may veto a navigation, start a load, then run the app's loop until it ends. Pages
 * come from strings or from a small HTTP server on the loopback address, running on its own
 * thread. The image loader is one shared object, so its tests clear the memory or disk cache where
 * a check depends on what is in it.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <httplib.h>
#include "platform/testing/App.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebView.h"
#include "support/HostilePictures.h"

namespace ui {

namespace {
// Writes all callbacks into one list, so a test can check their order across kinds. A vetoed
// address leaves a "should" entry with no "start" or "finish" after it. The search from position 0
// finds the scheme only at the very start of the address, so a page that merely mentions it
// further on still loads.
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
    // Even a page given as a string finishes on the run loop, not inside the call, so the view is
    // still loading here.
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
    // These two pages differ only in the head, so equal heights show that the title takes up no
    // room in the text.
    titled->loadHTMLString("<html><head><title>赚现金券</title></head><body><p>活动</p></body></html>");
    plain->loadHTMLString("<html><body><p>活动</p></body></html>");
    app.driver().runLoop();
    EXPECT_EQ(titled->contentHeight(), plain->contentHeight());
    EXPECT_EQ(web->evaluateScript("unknown()"), "");
    // The three calls on this view: scrollHeight, title and unknown(). A script with no answer is
    // counted too, and the other two views do not add to it.
    EXPECT_EQ(web->evaluatedScripts().size(), 3u);

    std::vector<std::string> got;
    web->registerNativeFunction("checkUpdate", [&](const std::vector<std::string>& args) {
        got = args;
        return std::string("ok");
    });
    EXPECT_EQ(web->callNative("checkUpdate", {"4.2.0"}), "ok");
    EXPECT_EQ(got, std::vector<std::string>{"4.2.0"});
    // A name nobody registered gives no value at all, which a caller can tell apart from a
    // function that returned an empty string.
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
        // The first address asked is the page the test loads itself, and it is let through. Each
        // later one is recorded and vetoed, so a followed refresh shows up in the list without a
        // request going out.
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
        {"HTTPS://Club.Example/next", "HTTPS://Club.Example/next"},
        {"Https://CLUB.example/pay/done", "Https://CLUB.example/pay/done"},
        {"HTTP://Club.Example/next", ""},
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
        // An empty string is recognised by its first character being the terminator.
        if (*c.followedTo) {
            // Two entries: the page itself, then the refresh, which comes after the one second
            // named in the page.
            EXPECT_TRUE(app.driver().waitUntil([&] { return watcher->asked.size() == 2; }));
            EXPECT_EQ(watcher->asked.back(), c.followedTo);
        } else {
            // Five seconds is well past the one-second delay, so a refresh that was going to be
            // followed would have been asked by now.
            app.driver().wait(5);
            EXPECT_EQ(watcher->asked.size(), 1u) << "the refresh to another site was followed";
            EXPECT_EQ(web->currentURL(), "https://club.example/flower/detail");
        }
        web->removeFromSuperview();
    }
}

namespace {
// Records each navigation with its kind and lets none load.
class LinkWatcher : public WebViewDelegate {
public:
    std::vector<std::pair<std::string, WebNavigationType>> asked;
    bool loadAll = false;
    bool webViewShouldStartLoad(WebView&, const std::string& url, WebNavigationType type) override {
        asked.emplace_back(url, type);
        // The address is recorded before this test, so a size of 1 means it is the first one
        // asked, the page itself. Later ones are vetoed unless loadAll is set, which keeps the
        // page in place while several of its links are tapped.
        return loadAll || asked.size() == 1;
    }
};

std::string sameSite(const std::string& path) { return "https://club.example" + path; }

// Whether a picture of the screen (two pixels a point) shows link colour inside `r` (window points).
bool linkDrawnAt(const gfx::Image& picture, const gfx::Rect& r) {
    // Half a point is one pixel at this scale, so every pixel of the rectangle is looked at: y
    // 10.5 reads row 21.
    for (double y = r.minY(); y < r.maxY(); y += 0.5)
        for (double x = r.minX(); x < r.maxX(); x += 0.5) {
            gfx::Color c = picture.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2));
            // White has full blue but also full red, and black has no blue, so neither plain text
            // nor its background passes.
            if (c.b > 0.8 && c.r < 0.4) return true;
        }
    return false;
}
}  // namespace

TEST(WebView, MakesALinksAddressWholeAgainstThePage) {
    const std::string page = "https://club.example:8443/insurer/pay/index.html?token=1";
    // A path from the root keeps the page's scheme and port; a bare name replaces index.html and
    // the query; a query alone keeps index.html; a leading // keeps only the scheme. Blanks around
    // the address are dropped and other schemes pass unchanged. A fragment, an empty address or a
    // javascript: address in any case gives no value, since there is nothing to load.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"https://other.example/a?b=1&c=2", "https://other.example/a?b=1&c=2"},
        {"/pay/confirm?token=7", "https://club.example:8443/pay/confirm?token=7"},
        {"confirm?token=7", "https://club.example:8443/insurer/pay/confirm?token=7"},
        {"?token=8", "https://club.example:8443/insurer/pay/index.html?token=8"},
        {"//cdn.example/x.html", "https://cdn.example/x.html"},
        {"  tel:4006605335 ", "tel:4006605335"},
        {"objc:doFunc1", "objc:doFunc1"},
        {"#top", std::nullopt},
        {"javascript:pay()", std::nullopt},
        {"JavaScript:void(0)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [href, expected] : cases) {
        SCOPED_TRACE(href);
        EXPECT_EQ(WebView::resolveLink(page, href), expected);
    }
    EXPECT_EQ(WebView::resolveLink("about:blank", "/pay"), std::nullopt) << "no site to be relative to";
}

TEST(WebView, ATapOnALinkFollowsItAndTextAroundItOrADragDoesNot) {
    testing::App app;
    auto web = WebView::create(app.window().bounds());
    auto watcher = std::make_shared<LinkWatcher>();
    web->setDelegate(watcher);
    app.window().addSubview(web);
    // Notes above and below the links make the page taller than the screen.
    std::string notes;
    for (int i = 1; i <= 20; ++i) notes += "<p>投保须知第" + std::to_string(i) + "条</p>";
    // The links are written in different ways on purpose of coverage: single and double quotes,
    // upper-case tag and attribute, and an &amp; that must be read as a plain & in the address.
    web->loadHTMLString("<html><body>" + notes +
                            "<h3>保险公司收银台</h3><p>应付金额：6439.44元</p>"
                            "<p>请核对后 <a href='/insurer/pay/confirm?token=7&amp;from=app'>确认支付</a> 或"
                            "<A HREF=\"help.html\">查看说明</A></p><p><a href=\"#\">回到顶部</a></p>" +
                            notes + "</body></html>",
                        sameSite("/insurer/pay?token=7"));
    ASSERT_TRUE(app.driver().waitUntil([&] { return !web->isLoading(); }));
    const auto links = web->links();
    // The link to "#" is listed as well, though tapping it loads nothing.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].text, "确认支付");
    EXPECT_EQ(links[0].href, "/insurer/pay/confirm?token=7&from=app");
    EXPECT_EQ(links[1].text, "查看说明");

    // The text before a link on its line is not the link.
    auto pay = web->rectForLink("确认支付");
    ASSERT_TRUE(pay);
    // A strip 4 points wide starting at x 8, so the tap lands at x 10, level with the link but on
    // the words before it.
    app.driver().tapAt(web->convertRectTo(gfx::Rect{8, pay->y(), 4, pay->height()}, nullptr).center());
    EXPECT_EQ(watcher->asked.size(), 1u) << "a tap on plain text followed something";
    // A finger that presses the link and drags away scrolls, it does not pay.
    const gfx::Rect before = web->convertRectTo(*pay, nullptr);
    // Shows that the link is on the screen and its colour is found before the drag; without this
    // the later check that it has left this place would prove nothing.
    ASSERT_TRUE(linkDrawnAt(app.driver().snapshot(), before));
    app.driver().drag(before.center(), {before.center().x, before.center().y - 120});
    // The scroll has to come to rest before positions and pixels are compared.
    ASSERT_TRUE(app.driver().waitIdle());
    EXPECT_EQ(watcher->asked.size(), 1u) << "a drag from the link followed it";
    // The page moved up under the finger and stays there: the link is drawn where it went.
    const gfx::Rect after = web->convertRectTo(*pay, nullptr);
    // The rectangle is in the page's coordinates, so converting the same one again gives its place
    // after the scroll: 120 points higher, give or take 12.
    EXPECT_NEAR(after.y(), before.y() - 120, 12);
    EXPECT_TRUE(linkDrawnAt(app.driver().snapshot(), after));
    EXPECT_FALSE(linkDrawnAt(app.driver().snapshot(), before)) << "the link is still drawn where it was";
    // A link to the same page loads nothing.
    ASSERT_TRUE(app.driver().tapLink("回到顶部"));
    EXPECT_EQ(watcher->asked.size(), 1u) << "a link to the same page loaded something";

    ASSERT_TRUE(app.driver().tapLink("确认支付"));
    // The page was the first entry, and the plain text, the drag and the "#" link added none, so
    // this tap makes the second. It is vetoed, so the next link is still there to tap.
    ASSERT_EQ(watcher->asked.size(), 2u);
    EXPECT_EQ(watcher->asked[1].first, sameSite("/insurer/pay/confirm?token=7&from=app"));
    EXPECT_EQ(watcher->asked[1].second, WebNavigationType::LinkClicked);
    ASSERT_TRUE(app.driver().tapLink("查看说明"));
    ASSERT_EQ(watcher->asked.size(), 3u);
    // The page's path is /insurer/pay, whose last part is replaced by help.html, giving
    // /insurer/help.html.
    EXPECT_EQ(watcher->asked[2].first, sameSite("/insurer/help.html"));
    EXPECT_FALSE(app.driver().tapLink("应付金额：6439.44元")) << "plain text is no link";

    // Links are drawn as links: in the link colour where plain text is black.
    EXPECT_TRUE(linkDrawnAt(app.driver().snapshot(), web->convertRectTo(*pay, nullptr)))
        << "the link is not drawn in the link colour";

    // Let through, a link of another scheme is asked but not loaded: the page stays.
    watcher->loadAll = true;
    // The watcher's allowance for a first address is already used up, so this page loads only
    // because loadAll is now set.
    web->loadHTMLString("<h3>帮助</h3><p>拨打 <a href=\"tel:4006605335\">客服热线</a></p>",
                        sameSite("/insurer/help.html"));
    ASSERT_TRUE(app.driver().waitUntil([&] { return !web->isLoading(); }));
    ASSERT_TRUE(app.driver().tapLink("客服热线"));
    EXPECT_EQ(watcher->asked.back().first, "tel:4006605335");
    // The tel: address was allowed by the delegate, yet it starts no load, shows no failure and
    // leaves the current address alone.
    EXPECT_FALSE(web->isLoading());
    EXPECT_FALSE(web->isShowingFailure());
    EXPECT_EQ(web->currentURL(), sameSite("/insurer/help.html"));
}

namespace {
// Answers with a failure first, then with the page.
struct FlakyPage {
    httplib::Server server;
    std::thread serving;
    // Atomic because the server may run its handlers on several threads.
    std::atomic<int> asked{0};
    int port = 0;
    FlakyPage() {
        server.Get("/earn", [this](const httplib::Request&, httplib::Response& res) {
            // The count is read before it is raised: the first request sees 0 and gets status 500,
            // and every later one gets the page.
            if (asked++ == 0) {
                res.status = 500;
                res.set_content("busy", "text/plain");
                return;
            }
            res.set_content("<html><body><p>吃喝玩乐 赚现金券</p></body></html>", "text/html; charset=UTF-8");
        });
        // Binding comes first, so the port is known before the thread starts. Listening blocks
        // until the server is stopped and so needs a thread of its own; the constructor returns
        // only once the server is running.
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    // Stopping makes the listening call return, and the join then waits for it, so no handler uses
    // the members once they are destroyed. Destroying a thread that was not joined would end the
    // process.
    ~FlakyPage() {
        server.stop();
        serving.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/earn"; }
};

// A loopback port nobody listens on: a connection there is refused at once.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one;
    // getsockname then tells which it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    // Still 0 if the bind or the lookup failed.
    return port;
}

// Counts the outcomes only. Whether a load may start is left to the base class.
class LoadWatcher : public WebViewDelegate {
public:
    int started = 0, finished = 0, failed = 0;
    void webViewDidStartLoad(WebView&) override { ++started; }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void webViewDidFailLoad(WebView&, const fnd::Error&) override { ++failed; }
};
}  // namespace

TEST(WebView, APageThatFailsToLoadSaysSoAndLoadsAgainOnATap) {
    testing::App app;
    FlakyPage flaky;
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/earn";
    // The first address fails with an HTTP error and succeeds on the second try; the other is
    // refused both times. Both must show the same message and button.
    for (const std::string& url : {flaky.url(), refused}) {
        SCOPED_TRACE(url);
        auto web = WebView::create(app.window().bounds());
        auto watcher = std::make_shared<LoadWatcher>();
        web->setDelegate(watcher);
        app.window().addSubview(web);
        web->loadRequest(url);
        ASSERT_TRUE(app.driver().waitForText("网页加载失败"));
        // An empty string means that no fault was found in how the text is drawn.
        EXPECT_EQ(app.driver().drawnTextFault("网页加载失败"), "");
        EXPECT_EQ(app.driver().drawnTextFault("重新加载"), "");
        EXPECT_EQ(app.driver().checkScreenText(), std::vector<std::string>{});
        EXPECT_EQ(watcher->failed, 1);
        ASSERT_TRUE(app.driver().tap("重新加载"));
        // Checked without running the loop in between: the tap alone must already have started the
        // second load.
        EXPECT_EQ(watcher->started, 2) << "the tap did not load the page again";
        ASSERT_TRUE(app.driver().waitUntil([&] { return !web->isLoading(); }));
        if (url == refused) {
            // Still refused: still said, and the button still there.
            EXPECT_EQ(watcher->failed, 2);
            EXPECT_TRUE(app.driver().waitForText("重新加载"));
        } else {
            // One finish for two starts: the failed first load did not count as finished.
            EXPECT_EQ(watcher->finished, 1);
            EXPECT_TRUE(app.driver().waitForTextGone("网页加载失败"));
            EXPECT_FALSE(web->isShowingFailure());
            EXPECT_EQ(web->html(), "<html><body><p>吃喝玩乐 赚现金券</p></body></html>");
        }
        web->removeFromSuperview();
    }
}

TEST(ImageLoader, CachesInMemoryAndOnDiskUnderTheAppsCaches) {
    testing::App app;
    auto& loader = ImageLoader::shared();
    // 10 by 10 points at scale 2, that is 20 by 20 pixels, which the callback checks below.
    gfx::Image red = gfx::Image::filled({10, 10}, gfx::Color::red(), 2);
    std::string url = "https://img.club.example/p/1.png";
    loader.storeImage(url, *red.encodePNG());
    EXPECT_EQ(loader.memoryCount(), 1u);
    EXPECT_GT(loader.diskSize(), 0u);
    // Going up twice from the file reaches Library/Caches, so pictures lie one folder below it.
    EXPECT_EQ(loader.diskPath(url).parent_path().parent_path(), app.dataFolder() / "Library" / "Caches");

    // Leaves only the copy on disk, so the next request has to read it from there.
    loader.clearMemory();
    auto view = ImageView::create(gfx::Rect{0, 0, 10, 10});
    int calls = 0;
    loader.setImage(view, url, {}, [&](const gfx::Image& img, const std::optional<fnd::Error>& err) {
        ++calls;
        EXPECT_FALSE(err);
        EXPECT_EQ(img.pixelWidth(), 20);
    });
    // The loop has not run since the request, so the callback was called before setImage returned.
    EXPECT_EQ(calls, 1) << "found on disk without a download";
    EXPECT_TRUE(view->image().pixel(5, 5).approxEquals(gfx::Color::red()));

    // Both have to go: with either copy left, the last lookup could still find the picture.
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
    // The handler reads the bytes by reference, so they must outlive the server's thread, which is
    // joined further down.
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
        // A failure hands the callback a null picture along with the error, not the placeholder.
        EXPECT_TRUE(img.isNull());
    });
    // The result arrives through the main run loop, which has to be run here, for at most 10
    // seconds.
    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return calls > 0; }, 10));
    // The checks before the join are EXPECTs, which carry on after a failure. An ASSERT would
    // return with the thread still joinable, and that ends the process.
    server.stop();
    serving.join();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(failure.has_value());
    // Compares the pixel storage itself, so a different picture of the same green would not pass.
    EXPECT_TRUE(view->image().sharesPixelsWith(placeholder));
    EXPECT_FALSE(loader.cachedImage(url));
    EXPECT_FALSE(fnd::files::exists(loader.diskPath(url)));
}

// A picture whose server takes the request and never answers fails after 15 s, as a page does,
// on the loop's clock; nothing is left waiting.
TEST(ImageLoader, APictureThatNeverAnswersFailsAfterFifteenSeconds) {
    testing::App app;
    // Listening and never accepting: the connection opens, the request goes out, no reply comes.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), size), 0);
    // The system completes connections for a listening socket by itself and queues them, so a
    // client connects although accept is never called.
    ASSERT_EQ(::listen(fd, 8), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/silent.png";

    auto& loader = ImageLoader::shared();
    auto view = ImageView::create(gfx::Rect{0, 0, 10, 10});
    gfx::Image placeholder = gfx::Image::filled({10, 10}, gfx::Color::green(), 2);
    std::optional<fnd::Error> failure;
    loader.setImage(view, url, placeholder,
                    [&](const gfx::Image&, const std::optional<fnd::Error>& err) { failure = err; });
    // 14.9 s and then 0.1 s put the limit between the two checks: no failure before 15 s, one at
    // 15 s.
    app.wait(14.9);
    EXPECT_FALSE(failure.has_value()) << "gave up before 15 s";
    app.wait(0.1);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, 28);
    // The failed request must also leave the loader's list of waiting requests.
    EXPECT_EQ(loader.waitingCount(), 0u);
    EXPECT_TRUE(view->image().sharesPixelsWith(placeholder));
    ::close(fd);
}

// A picture claiming 4096² is kept with no more pixels than the screen shows, the same size in
// points; whatever arrives, the memory cache holds no more than its bound in bytes.
TEST(ImageLoader, PicturesAreKeptNoLargerThanShownAndTheCacheIsBoundedInBytes) {
    testing::App app;
    auto& loader = ImageLoader::shared();
    loader.clearMemory();
    // Only 8 by 8 pixels; the JPEG case below gives its encoded bytes a frame size of 4096 by
    // 4096.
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
        // The picture lost pixels but not size: 1334 pixels over 2048 points is about 0.65 pixels
        // a point, so a layout using its size does not change.
        EXPECT_NEAR(kept.size().width, 2048, 1);  // 4096 pixels at two a point
        // Four bytes a pixel, at most 7,118,224 bytes for one picture.
        EXPECT_LE(loader.memoryBytes(), 1334u * 1334u * 4u);
        loader.clearMemory();
    }

    // Eleven pictures of four megabytes: the oldest go, the one just used stays.
    std::string picture = testsupport::blackAndWhitePNG(1000, 1000);
    // The limit is 41,943,040 bytes. A picture of 1000 by 1000 pixels takes 4,000,000, so ten fit
    // with 40,000,000 and an eleventh would make 44,000,000.
    EXPECT_EQ(ImageLoader::kMemoryLimitBytes, 40u << 20);
    for (int i = 0; i < 11; ++i) {
        loader.storeImage("https://img.club.example/p/" + std::to_string(i) + ".png", picture);
        // Looking picture 0 up after each store makes it the one used last, so when picture 10
        // arrives it is picture 1 that has gone unused the longest and is dropped.
        if (i >= 1) loader.cachedImage("https://img.club.example/p/0.png");
        EXPECT_LE(loader.memoryBytes(), ImageLoader::kMemoryLimitBytes) << i;
    }
    EXPECT_EQ(loader.memoryCount(), 10u);
    EXPECT_EQ(loader.memoryBytes(), 10u * 4'000'000u);
    // With the files gone, the lookups below can be answered only from memory; otherwise picture 1
    // could be read back from disk and seem never to have been dropped.
    loader.clearDisk();
    loader.storeImage("https://img.club.example/p/11.png", picture);
    EXPECT_TRUE(loader.cachedImage("https://img.club.example/p/0.png")) << "the picture used last was kept";
    EXPECT_FALSE(loader.cachedImage("https://img.club.example/p/1.png"));
    // The loader is shared, so this frees the 40 megabytes the test put in it.
    loader.clearMemory();
}

}  // namespace ui
