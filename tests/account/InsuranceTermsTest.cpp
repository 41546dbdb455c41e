/*
 * Covers the insurance terms page, which shows either a provision text handed to it or the page
 * behind a link it asks the server for by card number. The fixture's open() sets the page up and
 * pushes it, and settled() waits until both the web view and the loading indicator are idle.
 * Scripted replies stand in for refusals, dropped connections and slow answers. The last two tests
 * scroll the terms to the end and count how often the delegate hears of it.
 */
#include "support/AppTestEnv.h"

#include "account/KXCheckInsuranceViewController.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

namespace {
constexpr const char* kTermsLinkPath = "/mall/v2/api/enterprise/getInsurance";
constexpr const char* kCard = "880012345601";
}  // namespace

// Counts the notices of agreement. The fixture holds it for the whole test, so the delegate stays
// alive as long as the page may call it.
struct InsuranceTermsReader : KXCheckInsuranceDelegate {
    int told = 0;
    void didAgreeInsurance() override { ++told; }
};

class InsuranceTermsTest : public AppTestEnv {
protected:
    std::shared_ptr<InsuranceTermsReader> reader = std::make_shared<InsuranceTermsReader>();

    void SetUp() override {
        AppTestEnv::SetUp();
        show(ui::ViewController::create());
    }

    // The fields are set before the push because the page picks its source from them: an empty
    // provision makes it ask for the link. The wait lets the push animation finish.
    std::shared_ptr<KXCheckInsuranceViewController> open(const std::string& provision, bool isAgree = false) {
        auto page = KXCheckInsuranceViewController::create();
        page->insuranceProvision = provision;
        page->cardNum = kCard;
        page->isAgree = isAgree;
        page->delegate = reader;
        nav->pushViewController(page, true);
        driver().wait(0.5);
        return page;
    }

    // The web view may be idle while the link is still being fetched, so the indicator has to be
    // gone as well.
    bool settled(const KXCheckInsuranceViewController& page) {
        return untilSettled([&] { return !page.webView->isLoading() && !KXLoadHubView::isShowing(); });
    }

    std::string toast() const {
        auto huds = ui::Hud::visibleHuds();
        return huds.empty() ? std::string("<none>") : huds.back()->text();
    }
};

TEST_F(InsuranceTermsTest, AProvisionIsShownWithoutAsking) {
    auto page = open("<p>赠险条款正文</p>");
    EXPECT_EQ(page->title(), "保险条款");
    EXPECT_EQ(page->webView->frame(), page->view()->bounds());
    EXPECT_TRUE(page->webView->scalesPageToFit);
    ASSERT_TRUE(settled(*page));
    EXPECT_EQ(page->webView->html(), "<p>赠险条款正文</p>");
    // Text loaded directly has no address of its own, unlike terms loaded by link.
    EXPECT_EQ(page->webView->currentURL(), "about:blank");
    EXPECT_EQ(requestCount(kTermsLinkPath), 0u);
}

TEST_F(InsuranceTermsTest, WithoutAProvisionTheCardsTermsLinkIsLoaded) {
    auto page = open("");
    // A web view that has not begun to load is not loading either, so content is awaited first and
    // idleness only afterwards.
    ASSERT_TRUE(untilSettled([&] { return !page->webView->html().empty(); }));
    ASSERT_TRUE(settled(*page));
    EXPECT_EQ(sent(kTermsLinkPath, "card"), kCard);
    EXPECT_EQ(page->webView->currentURL(), server->baseUrl() + "/pages/insurance.html?card=" + kCard);
    EXPECT_NE(page->webView->html().find("平安意外伤害保险条款"), std::string::npos);
    EXPECT_FALSE(alertShown());
}

TEST_F(InsuranceTermsTest, ACardNumberCannotAddFieldsToTheTermsLink) {
    auto page = KXCheckInsuranceViewController::create();
    // The appended text would add a type field if it went into the address as it stands. Escaped,
    // "&" becomes %26 and "=" becomes %3D, and the whole string remains the value of card.
    page->cardNum = std::string(kCard) + "&type=GIFT01";
    nav->pushViewController(page, true);
    ASSERT_TRUE(untilSettled([&] { return !page->webView->html().empty(); }));
    ASSERT_TRUE(settled(*page));
    EXPECT_EQ(page->webView->currentURL(),
              server->baseUrl() + "/pages/insurance.html?card=" + kCard + "%26type%3DGIFT01");
    EXPECT_NE(page->webView->html().find("平安意外伤害保险条款"), std::string::npos);
}

TEST_F(InsuranceTermsTest, AFailedLinkLeavesThePageBlankAndIdle) {
    using sandbox::Json;
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* alert;
        const char* toast;
    };
    // Each failure has its own outcome: a refusal shows the server's message as an alert, a
    // dropped connection shows a toast, and a successful reply without a link shows neither.
    for (const Case& c :
         {Case{"refused", sandbox::Scripted::withJson(Json{{"status", "500"}, {"msg", "服务暂不可用"}}), "服务暂不可用",
               "<none>"},
          Case{"connection dropped", sandbox::Scripted::drop(), "<none>", "网络出现问题,请稍后再试"},
          Case{"no address", sandbox::Scripted::withJson(Json{{"status", "200"}, {"data", Json::object()}}), "<none>",
               "<none>"}}) {
        SCOPED_TRACE(c.name);
        // The scripted reply holds for one request, so it is set again for each case.
        server->script(kTermsLinkPath, c.reply, 1);
        auto page = open("");
        // The indicator starts hiding once the reply is handled; untilSettled() lets the fade finish.
        ASSERT_TRUE(untilSettled([&] { return KXLoadHubView::sharedView()->isHiding(); }));
        EXPECT_FALSE(KXLoadHubView::isShowing());
        EXPECT_EQ(alertMessage(), c.alert);
        if (alertShown()) {
            EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, "提示");
        }
        EXPECT_EQ(toast(), c.toast);
        EXPECT_TRUE(page->webView->currentURL().empty());
        EXPECT_EQ(nav->topViewController(), page);  // the member leaves with back
        // Alerts, toasts, the page and the recorded requests are cleared so that nothing carries
        // over into the next case.
        ui::AlertView::removeAll();
        ui::Hud::hideAll();
        nav->popViewController(false);
        driver().wait(0.5);
        server->clearRequests();
    }
}

TEST_F(InsuranceTermsTest, LeavingWhileTheLinkLoadsDropsRequestAndIndicator) {
    // The delayed reply keeps the request open while the page is popped.
    server->script(kTermsLinkPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    auto page = open("");
    EXPECT_TRUE(KXLoadHubView::isShowing());
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_FALSE(page->linkRequest);
    EXPECT_FALSE(KXLoadHubView::isShowing());
    // The condition is never true, so this simply runs the loop for 0.6 seconds, twice the reply's
    // delay, and its result is ignored.
    runUntil([] { return false; }, 0.6);  // a late reply would have come by now
    EXPECT_TRUE(page->webView->currentURL().empty());
    EXPECT_FALSE(alertShown());
}

TEST_F(InsuranceTermsTest, ReadingToTheEndTellsTheListenerOnce) {
    auto page = open("<p>条款</p>");
    ASSERT_TRUE(settled(*page));
    auto& web = *page->webView;
    double h = web.bounds().height();
    // Content twice the height of the view puts the end at an offset of h. The first scroll
    // reaches h/3, and adding 0.9h gives about 1.23h, which is past it.
    web.setContentSize({web.bounds().width(), 2 * h});
    driver().scroll(web, 0, h / 3);
    EXPECT_EQ(reader->told, 0);
    EXPECT_FALSE(page->isAgree);
    driver().scroll(web, 0, h * 0.9);  // past the end of the terms
    EXPECT_TRUE(page->isAgree);
    EXPECT_EQ(reader->told, 1);
    // Going back up by half a view and down again reaches the end a second time, and the count
    // must stay at one.
    driver().scroll(web, 0, -h / 2);
    driver().scroll(web, 0, h * 0.9);
    EXPECT_EQ(reader->told, 1);
}

TEST_F(InsuranceTermsTest, AnAgreedReaderIsNotToldAgain) {
    auto page = open("<p>条款</p>", true);
    ASSERT_TRUE(settled(*page));
    auto& web = *page->webView;
    double h = web.bounds().height();
    web.setContentSize({web.bounds().width(), 2 * h});
    driver().scroll(web, 0, h * 0.9);
    driver().scroll(web, 0, h * 0.9);
    // Shows that the scrolling did take effect; without it a count of zero would prove nothing.
    EXPECT_GT(web.contentOffset().y, 0);
    EXPECT_TRUE(page->isAgree);
    EXPECT_EQ(reader->told, 0);
}
