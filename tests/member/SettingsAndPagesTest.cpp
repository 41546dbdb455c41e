/*
 * Walks the settings page and the pages behind it by tapping drawn texts, then checks the
 * navigation stack, the requests, the service log and the screen's pixels. The fixture opens
 * settings with or without the QQ app, and the tests go on from there to About, help, sharing and
 * the information pages. The information page's failures are tested by scripting one server path
 * again and again, so scripts, recorded calls and the loading indicator are cleared between
 * passes. The QQ flag lives in a shared service and outlasts a single test unless it is put back.
 */
#include "member/MemberPagesTestEnv.h"

#include <cmath>

#include "core/AppInfo.h"
#include "kit/loading/KXNullView.h"
#include "member/KXAboutViewController.h"
#include "member/KXAttentionMeViewController.h"
#include "member/KXCopyrightNoticeViewController.h"
#include "member/KXHelpViewController.h"
#include "member/KXIntroductionViewController.h"
#include "member/KXSettingsViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"
#include "sandbox/lib/Scripted.h"

class SettingsAndPagesTest : public MemberPagesTestEnv {
protected:
    std::shared_ptr<KXSettingsViewController> settings;
    // Can be called twice in a test: each call builds a new page, so the rows are worked out
    // afresh from the flag set here. The scheme is registered for the QQ case and this helper does
    // not withdraw it.
    void open(bool qq) {
        sdk::QQService::shared().installed = qq;
        if (qq) ui::Application::shared().registerScheme("mqqwpa");
        settings = KXSettingsViewController::create();
        show(settings);
    }
    // The QQ flag belongs to a shared service, so it is cleared here or a later test would start
    // with QQ installed.
    void TearDown() override {
        sdk::QQService::shared().installed = false;
        MemberPagesTestEnv::TearDown();
    }
};

TEST_F(SettingsAndPagesTest, RowsFollowTheQQAppAndEachOpensItsPage) {
    open(true);
    EXPECT_EQ(settings->title(), "设置");
    // The whole vector is compared, so the order of the rows is fixed along with their names.
    EXPECT_EQ(settings->rowTitles(), (std::vector<std::string>{"用户反馈", "关于我们", "帮助", "分享"}));
    for (const char* row : {"用户反馈", "关于我们", "帮助", "分享"}) EXPECT_EQ(driver().drawnTextFault(row), "");
    ASSERT_TRUE(tapText("用户反馈"));
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    // rfind with position 0 can match only at the start, so 0 means the address begins with this
    // text; anything may follow it.
    EXPECT_EQ(ui::Application::shared().openedURLs().back().rfind("mqqwpa://im/chat?chat_type=wpa&uin=800012306", 0),
              0u);

    // The same page without QQ: the feedback row goes and the other three keep their order.
    open(false);
    EXPECT_EQ(settings->rowTitles(), (std::vector<std::string>{"关于我们", "帮助", "分享"}));
    EXPECT_FALSE(driver().findByText("用户反馈"));
    ASSERT_TRUE(tapText("关于我们"));
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXAboutViewController>() != nullptr; }));
    EXPECT_EQ(top<KXAboutViewController>()->title(), "关于锦葵坊");
    EXPECT_EQ(driver().drawnTextFault("版本号" + AppInfo::shortVersion()), "");
    EXPECT_EQ(driver().drawnTextFault("锦葵坊客户端iOS版"), "");

    // The information pages are pushed and come back with the back item.
    struct Page {
        // row is both the text to tap on About and the title expected on the opened page.
        const char* row;
        const char* path;
        const char* text;
    };
    for (const Page& p : {Page{"公司介绍", "/mall/v2/api/enterprise/getCompany", "锦葵坊是一家"},
                          Page{"版权声明", "/mall/v2/api/enterprise/getCopyright", "版权归锦葵坊所有"},
                          Page{"关注我们", "/mall/v2/api/enterprise/getContact", "微信公众号"}}) {
        SCOPED_TRACE(p.row);
        // Counted before the tap, so the check below measures this visit alone and does not depend
        // on earlier requests to the path.
        size_t asked = requestCount(p.path);
        ASSERT_TRUE(tapText(p.row));
        // Three controllers are settings, About and the opened page.
        ASSERT_TRUE(driver().waitUntil([&] { return nav->viewControllers().size() == 3; }));
        ASSERT_TRUE(driver().waitIdle());
        EXPECT_EQ(requestCount(p.path), asked + 1);
        EXPECT_EQ(nav->topViewController()->title(), p.row);
        auto web = driver().find<ui::WebView>();
        ASSERT_TRUE(web);
        EXPECT_FALSE(hubShowing());
        // Back to About, where the next row has to be on screen for tapText to find it.
        nav->popViewController(false);
        driver().wait(1);
    }
}

TEST_F(SettingsAndPagesTest, SettingsAndAboutLogTheirPageViewsUnderTheirNames) {
    sdk::ServiceLog::clear();
    open(false);
    ASSERT_TRUE(tapText("关于我们"));
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXAboutViewController>() != nullptr; }));
    nav->popViewController(false);
    ASSERT_TRUE(driver().waitUntil([&] { return top<KXSettingsViewController>() != nullptr; }));
    std::vector<std::string> views;
    // Keeps the analytics entries that name a page; other services and other analytics events
    // write to the same log.
    for (const auto& e : sdk::ServiceLog::entries())
        if (e.rfind("analytics.", 0) == 0 && e.find(" Page") != std::string::npos) views.push_back(e);
    // The order matters: a page's end is logged before the next page's begin, and coming back to
    // settings begins it a second time.
    EXPECT_EQ(views, (std::vector<std::string>{
                         "analytics.begin PageKXSettingsViewController", "analytics.end PageKXSettingsViewController",
                         "analytics.begin PageKXAboutViewController", "analytics.end PageKXAboutViewController",
                         "analytics.begin PageKXSettingsViewController"}));
}

TEST_F(SettingsAndPagesTest, HelpIsModalAndClosesWithItsButton) {
    open(false);
    ASSERT_TRUE(tapText("帮助"));
    ASSERT_TRUE(driver().waitIdle());
    auto presented = nav->presentedViewController();
    ASSERT_TRUE(presented);
    EXPECT_EQ(driver().drawnTextFault("帮助"), "");
    // Its title is read on the bar as every page's is: glyphs far lighter or darker than the bar.
    auto title = std::dynamic_pointer_cast<ui::Label>(driver().findByText("帮助"));
    ASSERT_TRUE(title);
    // The glyphs' own rectangle rather than the label's frame, so the samples below fall on the
    // text and not on empty margins.
    const gfx::Rect drawn = title->convertRectTo(title->drawnTextRect(), nullptr);
    const gfx::Image picture = driver().snapshot();
    // Takes a position in points, multiplies it by the picture's scale to reach the pixel, and
    // returns its brightness. The weights add up to 1, so a grey pixel gives back its own channel
    // value.
    auto at = [&](double x, double y) {
        gfx::Color c = picture.pixel(static_cast<int>(x * picture.scale()), static_cast<int>(y * picture.scale()));
        return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    };
    // Four points left of the first glyph, level with the text's middle: plain bar to compare
    // with.
    const double bar = at(drawn.x() - 4, drawn.midY());
    int standOut = 0;
    // Half-point steps, so a text box 30 by 16 points gives about 60 by 32 samples. Only those
    // more than 0.5 away from the bar in brightness count, which leaves out faint edge pixels.
    for (double y = drawn.y(); y < drawn.maxY(); y += 0.5)
        for (double x = drawn.x(); x < drawn.maxX(); x += 0.5)
            if (std::abs(at(x, y) - bar) > 0.5) ++standOut;
    EXPECT_GT(standOut, 20) << "the title's glyphs stand out from the bar";
    EXPECT_TRUE(driver().find<ui::WebView>());
    ASSERT_TRUE(tapText("关闭"));
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_FALSE(nav->presentedViewController());
}

TEST_F(SettingsAndPagesTest, PagesWithoutAWebAddressSayTheInformationFailed) {
    struct Case {
        std::optional<sandbox::Scripted> script;
    };
    // Three groups: replies whose address is not a web one or is absent, refusals and broken
    // transport, and bodies of the wrong shape. All must end in the same failure view.
    const sandbox::Scripted scripts[] = {
        sandbox::Scripted::withJson({{"status", 200}, {"data", {{"url", "javascript:alert(1)"}}}}),
        sandbox::Scripted::withJson({{"status", 200}, {"data", {{"url", "file:///etc/passwd"}}}}),
        sandbox::Scripted::withJson({{"status", 200}, {"data", {}}}),
        sandbox::Scripted::reply("500", "系统繁忙"),
        sandbox::Scripted::drop(),
        sandbox::Scripted::raw("oops"),
        sandbox::Scripted::http(500),
        sandbox::Scripted::withJson(nlohmann::ordered_json::array({1})),
        sandbox::Scripted::delayed(std::chrono::milliseconds(1)),  // stands for the time-out below
    };
    for (const auto& script : scripts) {
        // The delayed entry is recognised by its kind and exchanged for timedOut() on this path;
        // its one millisecond is never played.
        const bool late = script.kind == sandbox::Scripted::Kind::Route;
        // Drops what the previous pass scripted, so each page meets its own reply.
        server->clearScripts();
        server->script("/mall/v2/api/enterprise/getCompany",
                       late ? timedOut("/mall/v2/api/enterprise/getCompany") : script);
        auto page = KXIntroductionViewController::create();
        show(page);
        ASSERT_TRUE(driver().waitIdle());
        endTimeOuts();
        // Stops the test here if there is no failure view, since the next two lines read through
        // the pointer.
        ASSERT_TRUE(page->loader->nullView);
        EXPECT_EQ(page->loader->nullView->descInfo(), "获取信息失败");
        // The failure view does not ask for a tap.
        EXPECT_FALSE(page->loader->nullView->needTouch());
        EXPECT_FALSE(page->loader->webView);
        EXPECT_FALSE(hubShowing());
    }
    // -1 and 918 go to the app as a whole; the page is left without a busy state.
    for (const auto& [status, asked] : {std::pair{"-1", "loginOther:YES"}, std::pair{"918", "showUpGrade"}}) {
        server->clearScripts();
        server->script("/mall/v2/api/enterprise/getCompany", sandbox::Scripted::reply(status, "请重新登录"));
        seam->calls.clear();
        auto page = KXIntroductionViewController::create();
        show(page);
        // The recording seam leaves the indicator up, as only the app's shell takes it down.
        ASSERT_TRUE(until([&] { return seam->calls.size() >= 2; }));
        // Exactly two calls in this order, the app-wide one first and then the request to take the
        // indicator down.
        EXPECT_EQ(seam->calls, (std::vector<std::string>{asked, "dismiss"}));
        EXPECT_FALSE(page->loader->webView);
        // Taken down by hand, or the indicator would still be up for the next status.
        KXLoadHubView::reset();
    }
    // Schemes are read without case.
    for (const auto& [address, web] :
         {std::pair{"https://example.org/a", true}, std::pair{"HTTP://example.org/a", true},
          std::pair{"Https://Example.ORG/a", true}, std::pair{"tel:10086", false},
          std::pair{"FILE:///etc/passwd", false}, std::pair{"JavaScript:alert(1)", false}})
        EXPECT_EQ(WebLinkLoader::isWebAddress(address), web) << address;
}

TEST_F(SettingsAndPagesTest, ShareOpensOneSheetAtATime) {
    open(false);
    // Cleared after the page is open, so the entries read below come from the two taps.
    sdk::ServiceLog::clear();
    ASSERT_TRUE(tapText("分享"));
    ASSERT_TRUE(tapText("分享"));
    std::vector<std::string> sheets;
    for (const auto& e : sdk::ServiceLog::entries())
        if (e.rfind("share.sheet", 0) == 0) sheets.push_back(e);
    // Must hold before sheets[0] is read.
    ASSERT_EQ(sheets.size(), 2u) << "the stand-in sheet closes before the next tap";
    EXPECT_NE(sheets[0].find("image=share_icon platforms=qq,wxsession,wxtimeline,sina"), std::string::npos);
    EXPECT_FALSE(settings->isShare);
}
