/*
 * Each case builds one taxi view by hand, fills a model object with literal texts, hands it over
 * and reads back label texts, colours and frames; no ride is placed. Views that must be tapped or
 * drawn go into a window first, while layout and text can be checked on a detached view. Taps then
 * prove the outgoing effects: the URL the application opened, a callback's count, or the newest
 * line in the services' log.
 */
#include <memory>
#include <string>

#include "TaxiTestEnv.h"
#include "kit/MainScreen.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/Window.h"
#include "taxi/KXTaxiAlertView.h"
#include "taxi/KXTaxiEstimatedFeeViewController.h"
#include "taxi/KXTaxiPaySuccViewController.h"
#include "taxi/KXTaxiPriceView.h"
#include "taxi/KXTaxiResponseInfoView.h"

// The small taxi views: the driver panel, the fare, the estimate page, the taxi alert and the
// payment success page.
class TaxiViewsTest : public TaxiTestEnv {
protected:
    // Only the level and the order count vary. The other fields are spelled out again in the
    // expectations: the licence and car type joined by one space, and the phone number in the dial
    // prompt and URL.
    std::shared_ptr<KXTaxiOrderView> driverView(const char* level, const char* orders = "1200") {
        auto v = KXTaxiOrderView::create();
        v->driverName = "王师傅";
        v->driverPhone = "13723456781";
        v->driverLicence = "粤B·D3K728";
        v->driverCarType = "大众帕萨特 黑色";
        v->driverLevel = level;
        v->driverOrderCount = orders;
        return v;
    }
    // The host controller has to be shown first, because the view is added to whichever controller
    // tops nav. Tapping by id and looking for drawn text both need the view in that window.
    std::shared_ptr<ui::View> onScreen(const std::shared_ptr<ui::View>& v) {
        show(KXMallViewBaseController::create());
        nav->topViewController()->view()->addSubview(v);
        driver().wait(0.5);
        return v;
    }
};

TEST_F(TaxiViewsTest, TheDriversScoreIsOneDecimalAndHisStarsWhole) {
    struct Case {
        const char* level;
        const char* shown;
        double stars;
    };
    // The two readings round differently. 4.86 is written 4.9 and gets five stars, but 3.3 gets
    // four, where rounding to the nearest would give three, and 4.1 also gets four, where rounding
    // up would give five.
    const Case cases[] = {{"4.86", "4.9", 5}, {"4.1", "4.1", 4}, {"4.2", "4.2", 4}, {"3.3", "3.3", 4}};
    for (const auto& c : cases) {
        auto panel = KXTaxiResponseInfoView::instanciate();
        panel->setOrderView(driverView(c.level));
        EXPECT_EQ(panel->score->text(), c.shown) << c.level;
        EXPECT_EQ(panel->rating->rating(), c.stars) << c.level;
        EXPECT_EQ(panel->orderCount->text(), "1200单");
        EXPECT_EQ(panel->car->text(), "粤B·D3K728 大众帕萨特 黑色");
    }
}

TEST_F(TaxiViewsTest, TheCallButtonAsksBeforeDiallingAndDoesNothingWithoutADriver) {
    auto panel = KXTaxiResponseInfoView::instanciate();
    panel->setFrame({20, 100, 280, panel->frame().height()});
    onScreen(panel);
    // The button can be tapped before any order view is set, yet no prompt appears, as there is no
    // number to dial.
    ASSERT_TRUE(tapId("taxi.callDriver"));
    EXPECT_FALSE(alertShown());
    panel->setOrderView(driverView("4.86"));
    driver().wait(0.5);
    EXPECT_TRUE(shows("王师傅"));
    EXPECT_TRUE(shows("4.9"));
    ASSERT_TRUE(tapId("taxi.callDriver"));
    EXPECT_EQ(alertMessage(), "是否拨打电话13723456781");
    ASSERT_TRUE(driver().answerAlert("确定"));
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://13723456781");
}

TEST_F(TaxiViewsTest, TheFareListsItsItemsAndGrowsToHoldThem) {
    auto fare = KXTaxiPriceView::instanciate();
    // The width of 280 fixes the right edge the amounts are measured against; the height is the
    // view's own until the order arrives.
    fare->setFrame({20, 60, 280, fare->frame().height()});
    auto v = KXTaxiOrderView::create();
    v->didiOrderTotalAmount = "35.35";
    for (auto [name, amount] :
         {std::pair{"起步价", "10.00"}, {"里程费(10.4公里)", "16.95"}, {"时长费(21分钟)", "8.40"}}) {
        auto item = KXTaxiOrderFee::create();
        item->feeName = name;
        item->fee = amount;
        v->orderFee.push_back(item);
    }
    fare->setOrderView(v);
    // The total is the order's text with the unit added. The items agree with it: 10.00 + 16.95 +
    // 8.40 = 35.35.
    EXPECT_EQ(fare->totalFee->text(), "35.35元");
    ASSERT_EQ(fare->feeNameLabels.size(), 3u);
    // The first item starts at a fixed 50, and each later one starts 15 below the bottom of the
    // one before, so a taller label pushes the rest down.
    EXPECT_EQ(fare->feeNameLabels[0]->frame().y(), 50);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(fare->feeNameLabels[i]->frame().y(), fare->feeNameLabels[i - 1]->frame().maxY() + 15);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fare->feeNameLabels[i]->frame().x(), 15);
        // Amounts end at 280 - 15 = 265 whatever their width, which keeps them in one column.
        EXPECT_EQ(fare->feeLabels[i]->frame().maxX(), 280 - 15);
        EXPECT_EQ(fare->feeLabels[i]->frame().y(), fare->feeNameLabels[i]->frame().y());
    }
    // The view ends 54 below the last amount and grows downwards only, so its top stays at the 60
    // set above.
    EXPECT_EQ(fare->frame().height(), fare->feeLabels[2]->frame().maxY() + 54);
    EXPECT_EQ(fare->frame().y(), 60);
    onScreen(fare);
    for (const char* text : {"35.35元", "起步价", "10.00", "里程费(10.4公里)", "16.95", "时长费(21分钟)", "8.40"})
        EXPECT_TRUE(shows(text)) << text;
}

TEST_F(TaxiViewsTest, TheEstimatePageShowsItsPricesOrItsOwnTexts) {
    auto empty = KXTaxiEstimatedFeeViewController::create();
    show(empty);
    EXPECT_TRUE(shows("价格预估"));
    EXPECT_EQ(empty->totalFeeLab->text(), "--元");

    auto page = KXTaxiEstimatedFeeViewController::create();
    page->taxiFeeModel = KXTaxiFeeModel::create();
    // The amount is shown as it was sent: 23.5 becomes "23.5元", without being padded to two
    // decimals.
    page->taxiFeeModel->carTypeFee = "23.5";
    page->taxiFeeModel->startPrice = "10.00";
    page->taxiFeeModel->normalPrice = "13.50";
    show(page);
    EXPECT_TRUE(shows("23.5元"));
    EXPECT_EQ(page->totalFeeLab->textColor(), gfx::Color::red());
    EXPECT_NE(page->startPriceLab->textColor(), gfx::Color::red());
    EXPECT_EQ(page->milesPriceLab->text(), "13.50元");
}

TEST_F(TaxiViewsTest, TheAlertRunsItsCallbackThenFadesAndStaysWhereItIs) {
    show(KXMallViewBaseController::create());
    auto alert = KXTaxiAlertView::instanceView();
    ASSERT_TRUE(alert);
    alert->show();
    driver().wait(0.5);
    EXPECT_TRUE(shows("您还有未完成的打车订单，请先处理"));
    ASSERT_TRUE(tapText("返回"));  // no callback set: it only goes
    driver().wait(0.5);
    EXPECT_EQ(alert->superview(), nullptr);

    auto held = KXTaxiAlertView::instanceView();
    auto holder = ui::View::create(gfx::Rect{0, 0, 320, 400});
    nav->topViewController()->view()->addSubview(holder);
    holder->addSubview(held);
    int seen = 0;
    held->secondBlock = [&] { ++seen; };
    held->show();
    driver().wait(0.5);
    // An alert that already has a superview stays in it when shown; the first alert had none and
    // still reached the screen.
    EXPECT_EQ(held->superview(), holder);
    ASSERT_TRUE(tapText("查看订单"));
    driver().wait(0.5);
    EXPECT_EQ(seen, 1);
    // By now the fade is over, and the alert has taken itself out of its holder.
    EXPECT_EQ(held->superview(), nullptr);
}

TEST_F(TaxiViewsTest, TheAlertsBoxIsCentredOnTheScreen) {
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        show(KXMallViewBaseController::create());
        auto alert = KXTaxiAlertView::instanceView();
        ASSERT_TRUE(alert);
        alert->show();
        driver().wait(0.5);
        // Converting to a null view gives window coordinates, so the box is measured against the
        // screen and not its parent. On a screen 320 wide the left edge is at (320 - 260) / 2 =
        // 30.
        gfx::Rect box = alert->boxView->convertRectTo(alert->boxView->bounds(), nullptr);
        EXPECT_DOUBLE_EQ(box.x(), (screen.width - 260) / 2);
        EXPECT_DOUBLE_EQ(box.y(), (screen.height - 250) / 2);
        EXPECT_DOUBLE_EQ(box.width(), 260);
        EXPECT_EQ(driver().drawnTextFault("您还有未完成的打车订单，请先处理"), "");
        // Removed by hand, since nobody taps a button here to make it go.
        alert->removeFromSuperview();
    }
}

TEST_F(TaxiViewsTest, TheSuccessPageRecommendsTheAppWithOrWithoutItsPicture) {
    auto page = KXTaxiPaySuccViewController::create();
    show(KXMallViewBaseController::create());
    nav->pushViewController(page, false);
    driver().wait(0.5);
    EXPECT_FALSE(page->canDragBack);
    for (const char* text :
         {"支付成功!", "现金券将发至您的帐户中, 请笑纳~", "推荐好友也来玩", "QQ", "微信", "朋友圈", "微博"})
        EXPECT_TRUE(shows(text)) << text;
    struct Case {
        const char* button;
        const char* expected;  // the start of the share's log line and its picture
        const char* image;
    };
    // The line must end with the picture, so a bare "image=" passes only when no picture is named.
    // Each target has its own prefix, so a tap that logs nothing leaves the previous case's line
    // and fails.
    const Case cases[] = {{"朋友圈", "share.post wxtimeline ", "image="},
                          {"微信", "share.post wxsession ", "image=share_icon"},
                          {"QQ", "share.post qq ", "image=share_icon"},
                          {"微博", "share.editor sina ", "image=share_icon"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(tapText(c.button)) << c.button;
        std::string line = logged("share.");
        EXPECT_TRUE(line.starts_with(c.expected)) << line;
        EXPECT_TRUE(line.ends_with(c.image)) << line;
    }
}
