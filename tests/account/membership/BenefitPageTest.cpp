/*
 * Runs the membership benefits page inside a navigation stack against the test server and checks
 * when its upgrade bar appears, which address it loads and which page views it reports. Each test
 * pushes the page with open(), waits with settled() until the web view stops loading, then reads
 * the view tree, the server's last request or the service log. The mobile site setting and the
 * service log outlive a page: the log is cleared before each test, and a test that moves the
 * setting puts it back once done with the changed value.
 */
#include "support/AppTestEnv.h"

#include <algorithm>
#include <chrono>

#include "account/membership/KXBenefitViewController.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "core/Constants.h"
#include "kit/MainScreen.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/Button.h"

class BenefitPageTest : public AppTestEnv {
protected:
    // Root of the stack, so popping the page leaves a controller behind; with the page and the
    // upgrade form above it the stack holds three.
    std::shared_ptr<ui::ViewController> memberCentre = std::make_shared<ui::ViewController>();
    std::shared_ptr<KXBenefitViewController> page;

    void SetUp() override {
        AppTestEnv::SetUp();
        // The entries are kept outside the fixture, so without this a line left by an earlier test
        // could satisfy logged().
        sdk::ServiceLog::clear();
        show(memberCentre);
    }

    void open() {
        page = KXBenefitViewController::create();
        nav->pushViewController(page, false);
        driver().wait(0.5);
    }

    // Runs the loop until the web view has finished or given up.
    bool settled() {
        // An empty address means that no load has begun, when isLoading() alone could pass too
        // early. A failed load has an address as well, so true says nothing about success; callers
        // look at the html or the bar for that.
        return untilSettled(
            [this] { return page->webView && page->webView->currentURL() != "" && !page->webView->isLoading(); });
    }

    std::shared_ptr<ui::Button> upgradeButton() {
        return std::dynamic_pointer_cast<ui::Button>(driver().findByTestId("benefit-upgrade"));
    }

    bool logged(const std::string& entry) {
        const auto& log = sdk::ServiceLog::entries();
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    // Points the mobile site setting elsewhere, keeping every other value.
    void setMobileSiteBase(const std::string& base) {
        auto values = fnd::Settings::shared().values();
        values["mobileSiteBase"] = base;
        fnd::Settings::shared().loadValue(values, server->baseUrl());
    }
};

TEST_F(BenefitPageTest, LoadsTheSitePageAndOffersTheUpgradeOnlyOnceLoaded) {
    // Late enough that the page is surely still loading when first looked at.
    server->script("/m/index.php", sandbox::Scripted::delayed(std::chrono::milliseconds(1500)), 1);
    open();
    EXPECT_EQ(page->title(), "会员权益");
    // open() has used 0.5 s of the 1.5 s delay, so the reply is still about a second away.
    ASSERT_TRUE(page->webView->isLoading());
    EXPECT_FALSE(upgradeButton());
    EXPECT_FALSE(driver().findByText("升级为付费会员"));

    ASSERT_TRUE(settled());
    EXPECT_EQ(setting("mobileSiteBase"), server->baseUrl() + "/m");
    EXPECT_EQ(page->webView->currentURL(), server->baseUrl() + "/m/index.php?app=users&act=welfare");
    auto sentPage = server->lastRequest("/m/index.php");
    ASSERT_TRUE(sentPage);
    EXPECT_EQ(sentPage->method, "GET");
    EXPECT_EQ(sentPage->field("app"), "users");
    EXPECT_EQ(sentPage->field("act"), "welfare");
    EXPECT_NE(page->webView->html().find("赠送保险"), std::string::npos);
    EXPECT_EQ(page->webView->title(), "会员权益");

    auto screen = MainScreen::bounds();
    auto bounds = page->view()->bounds();
    EXPECT_EQ(bounds.width(), screen.width());
    EXPECT_EQ(bounds.height(), screen.height() - 64);
    // The web view ends where the bar begins, 54 above the bottom; the bar is 44 high, which
    // leaves 10 below it.
    EXPECT_EQ(page->webView->frame().height(), bounds.height() - 54);
    auto button = upgradeButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(driver().findByText("升级为付费会员"));
    auto bar = button->superview();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame().y(), bounds.height() - 54);
    EXPECT_EQ(bar->frame().height(), 44);
    EXPECT_EQ(button->frame().x(), 24);
    EXPECT_EQ(button->frame().width(), bounds.width() - 48);

    // Loading again (a reload, a link in the page) keeps the one bar.
    page->webView->reload();
    ASSERT_TRUE(settled());
    EXPECT_EQ(driver().findAllByText("升级为付费会员").size(), 1u);
}

TEST_F(BenefitPageTest, AFailedLoadShowsNoUpgradeBar) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"page missing on the site", [this] { setMobileSiteBase(server->baseUrl() + "/no-such-site"); }},
        {"server error", [this] { server->script("/m/index.php", sandbox::Scripted::http(500), 1); }},
        {"connection dropped", [this] { server->script("/m/index.php", sandbox::Scripted::drop(), 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        open();
        ASSERT_TRUE(settled());
        // settled() is true for good and failed loads alike, so the empty html is what shows that
        // this one failed.
        EXPECT_TRUE(page->webView->html().empty());
        EXPECT_FALSE(upgradeButton());
        EXPECT_FALSE(driver().findByText("升级为付费会员"));
        // Back to the root before the next case, so that the lookups by id and text cannot meet
        // this case's page.
        nav->popViewController(false);
        driver().wait(0.5);
        server->clearScripts();
        setMobileSiteBase(server->baseUrl() + "/m");
    }
}

TEST_F(BenefitPageTest, SiteAnswersOnlyTheBenefitsPage) {
    // The scheme and host come from the setting as they are (production decides on https).
    setMobileSiteBase("https://m.example.invalid");
    EXPECT_EQ(KXBenefitViewController::pageURL(), "https://m.example.invalid/index.php?app=users&act=welfare");
    setMobileSiteBase(server->baseUrl() + "/m");

    // Any other page of the site is missing.
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(upgradeButton());
    page->webView->clickLink(server->baseUrl() + "/m/index.php?app=users&act=other");
    ASSERT_TRUE(settled());
    // The address moves on to the failed link while the html stays that of the first page.
    EXPECT_EQ(page->webView->currentURL(), server->baseUrl() + "/m/index.php?app=users&act=other");
    EXPECT_NE(page->webView->html().find("赠送保险"), std::string::npos);  // the failed load keeps what showed
    auto last = server->lastRequest("/m/index.php");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->field("act"), "other");
}

TEST_F(BenefitPageTest, UpgradeButtonPushesTheFormAndPageViewsAreReported) {
    open();
    EXPECT_TRUE(logged("analytics.begin PageKXBenefitViewController"));
    EXPECT_FALSE(logged("analytics.end PageKXBenefitViewController"));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(tapText("升级为付费会员"));
    driver().wait(1);
    ASSERT_TRUE(top<KXUpdateToOfficialUserViewController>());
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->viewControllers()[1], page);
    // Being covered by the form ends the page view, although the page stays in the stack at index
    // 1.
    EXPECT_TRUE(logged("analytics.end PageKXBenefitViewController"));

    // Drops the begin and end of the first visit, so the entries found below must come from the
    // return and the final pop.
    sdk::ServiceLog::clear();
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_TRUE(logged("analytics.begin PageKXBenefitViewController"));
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_TRUE(logged("analytics.end PageKXBenefitViewController"));
}
