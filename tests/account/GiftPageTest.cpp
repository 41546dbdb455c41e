/*
 * Runs the gift page on screen, both inside the sign-in navigation and inside a tab after a
 * payment. The tests open it with different settings or stack positions, leave it by the confirm
 * button or by back, and check which screen is on top afterwards. Pages shown after a payment come
 * from createAfterPayment(), which sets the amount and the card flag from a number. The fixed
 * waits give the animations and the page's own opening time to finish.
 */
#include "SignInTestEnv.h"

#include "account/KXSiRedPacketsViewController.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/Label.h"

class GiftPageTest : public SignInTestEnv {
protected:
    // Sign-in is presented first because the page is pushed onto its navigation. The settings go
    // in before the push, so they are in place when the view appears, and the short wait leaves
    // the page up but not yet opened.
    std::shared_ptr<KXSiRedPacketsViewController> pushGift(bool needClearCache, bool buyCard,
                                                           std::optional<std::string> cash) {
        presentSignIn();
        auto gift = KXSiRedPacketsViewController::create();
        gift->setNeedClearCache(needClearCache);
        gift->setBuyCard(buyCard);
        gift->setCashCard(std::move(cash));
        signInNav()->pushViewController(gift, false);
        driver().wait(0.1);
        return gift;
    }
};

TEST_F(GiftPageTest, OpensAfterASecondAndRefreshesTheStoredRecord) {
    signIn("100861");
    auto gift = pushGift(false, false, std::string("100"));
    EXPECT_TRUE(gift->cashLabel->isHidden());
    // Dragging back is off while this page is up; the confirm test sees it on again after the
    // return to the root.
    EXPECT_FALSE(signInNav()->canDragBack);
    // The amount is still hidden just after the push, and this wait covers the opening that
    // reveals it.
    driver().wait(2.5);
    EXPECT_TRUE(gift->isOpened());
    EXPECT_FALSE(gift->cashLabel->isHidden());
    EXPECT_EQ(gift->cashLabel->text(), "￥100");
    EXPECT_TRUE(until([&] { return !server->requestsTo("/user/queryUserInfo.action").empty(); }));
    shot("signin-gift.png");
}

TEST_F(GiftPageTest, ConfirmLeavesByHowThePageWasOpened) {
    struct Case {
        bool needClearCache, buyCard;
        enum { Rebuild, PopToRoot, Dismiss } exit;
    };
    for (const Case& c :
         {Case{true, false, Case::Rebuild}, Case{false, true, Case::PopToRoot}, Case{false, false, Case::Dismiss}}) {
        SCOPED_TRACE(c.exit);
        auto gift = pushGift(c.needClearCache, c.buyCard, std::nullopt);
        EXPECT_EQ(gift->cashLabel->text(), "￥");
        // Both are taken before the tap, since confirming may replace the window's root or close
        // sign-in.
        auto root = app->window().rootViewController();
        auto nav = signInNav();
        ASSERT_TRUE(driver().tap("确   定"));
        driver().wait(1);
        switch (c.exit) {
            // A rebuild swaps the root controller and takes sign-in away with it, while a
            // dismissal removes sign-in but keeps the same root.
            case Case::Rebuild:
                EXPECT_NE(app->window().rootViewController(), root);
                EXPECT_FALSE(signInShown());
                break;
            // Sign-in itself stays open here and only returns to its first screen.
            case Case::PopToRoot:
                EXPECT_EQ(nav->viewControllers().size(), 1u);
                EXPECT_TRUE(signInShown());
                EXPECT_TRUE(nav->canDragBack);
                break;
            case Case::Dismiss:
                EXPECT_EQ(app->window().rootViewController(), root);
                EXPECT_FALSE(signInShown());
                break;
        }
        // The PopToRoot case leaves sign-in on screen. It is closed and the delegate's reference
        // dropped, so the next case can present it afresh.
        if (signInShown()) app->window().rootViewController()->dismissViewController(false);
        driver().wait(1);
        delegate->baseLoginView = nullptr;
        ui::AlertView::removeAll();
    }
}

TEST_F(GiftPageTest, AfterAnUpgradePaidInATabTheTabComesBackWithItsBar) {
    signIn("100861");
    launch();
    driver().wait(10);
    tabs()->setCurrentSelectIndex(2);
    auto tab = tabs()->viewControllers[2];
    // The upgrade screen lands at index 1 of the tab, above the tab's root and below the cashier.
    tab->pushViewController(KXUpdateToOfficialUserViewController::create(), false);
    tab->pushViewController(KXPaymentViewController::create(), false);
    // For 1 there is no gift page, so the result is null. 6 gives 1000 without the card flag, and
    // 5, in the next test, gives 2000 with it.
    ASSERT_FALSE(KXSiRedPacketsViewController::createAfterPayment(1));
    auto gift = KXSiRedPacketsViewController::createAfterPayment(6);
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->cashCard.value_or(""), "1000");
    // With the card flag off, the return to the tab's root below cannot come from the card
    // purchase rule.
    EXPECT_FALSE(gift->buyCard);
    tab->pushViewController(gift, false);
    driver().wait(2.5);
    EXPECT_FALSE(tab->isNavigationBarHidden());
    EXPECT_TRUE(driver().findByText("获取现金券"));
    EXPECT_TRUE(driver().findByText("￥1000"));
    EXPECT_TRUE(driver().findByTestId("back"));
    ASSERT_TRUE(driver().tap("确   定"));
    driver().wait(1);
    EXPECT_EQ(tab->viewControllers().size(), 1u);
    EXPECT_FALSE(tab->isNavigationBarHidden());
}

TEST_F(GiftPageTest, BackUnderTheCashierReturnsToTheRoot) {
    signIn("100861");
    launch();
    driver().wait(10);
    tabs()->setCurrentSelectIndex(2);
    auto tab = tabs()->viewControllers[2];
    // The stack becomes root, mall screen, cashier, gift page. Back has to skip the two in the
    // middle and leave one controller, not three.
    tab->pushViewController(KXMallViewBaseController::create(), false);
    tab->pushViewController(KXPaymentViewController::create(), false);
    auto gift = KXSiRedPacketsViewController::createAfterPayment(5);
    EXPECT_EQ(gift->cashCard.value_or(""), "2000");
    EXPECT_TRUE(gift->buyCard);
    tab->pushViewController(gift, false);
    driver().wait(1);
    ASSERT_TRUE(driver().tapTestId("back"));
    driver().wait(1);
    EXPECT_EQ(tab->viewControllers().size(), 1u);

    // Elsewhere back pops one screen.
    auto below = KXMallViewBaseController::create();
    // No cashier lies under the gift page this time, so back uncovers the screen directly below.
    tab->pushViewController(below, false);
    tab->pushViewController(KXSiRedPacketsViewController::create(), false);
    driver().wait(1);
    ASSERT_TRUE(driver().tapTestId("back"));
    driver().wait(1);
    EXPECT_EQ(tab->topViewController(), below);
}
