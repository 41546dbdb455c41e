// Back with a screen's overlay up, as the window's Escape and a walk's `back` go back.
#include "HttpKit/Local/BilliardsTableInfoRequest.h"
#include "HttpKit/Local/LocalReply.h"
#include "HttpKit/Taxi/KXCheckDidiOrderRequest.h"
#include "app/Script.h"
#include "hotel/KXHotelMainViewController.h"
#include "hotel/search/KXHotelPriceConditionView.h"
#include "local/LocalTestEnv.h"
#include "local/billiards/BilliardTisView.h"
#include "local/billiards/BilliardsScanInfoViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"
#include "taxi/KXCallTaxiViewController.h"
#include "taxi/KXTaxiAlertView.h"

class ScreenOverlayTest : public AppTestEnv {
protected:
    std::shared_ptr<KXProductDetailViewController> product;

    // The mall's first screen with a product page over it, and the page's description opened from
    // its main picture.
    void openDescription() {
        auto home = ui::ViewController::create();
        auto words = ui::Label::create(gfx::Rect{20, 100, 280, 30});
        words->setText("商城首页");
        home->view()->addSubview(words);
        show(home);
        product = KXProductDetailViewController::create();
        product->goodsId = "100001";
        nav->pushViewController(product, true);
        ASSERT_TRUE(untilSettled([&] { return product->goodsDetail() && loadingDone(); }));
        ASSERT_TRUE(driver().tap(*product->tableHeaderView));
        ASSERT_TRUE(untilSettled([&] { return description() != nullptr; }));
        EXPECT_EQ(description()->frame(), driver().window().bounds());
    }
    // The description page, while it is on the window.
    std::shared_ptr<ui::View> description() {
        auto page = driver().findByTestId("productWeb");
        return page && page->window() ? page : nullptr;
    }
};

TEST_F(ScreenOverlayTest, BackClosesTheProductsDescriptionFirstAndTheProductStays) {
    openDescription();
    ASSERT_TRUE(WalkScript::goBack(driver().window()));
    ASSERT_TRUE(untilSettled([&] { return description() == nullptr; }));
    EXPECT_EQ(nav->topViewController(), product);
    EXPECT_EQ(driver().drawnTextFault("极客派 K9 Pro 游戏电竞手机"), "");
    // Back again leaves the product for the mall's first screen.
    ASSERT_TRUE(WalkScript::goBack(driver().window()));
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_EQ(driver().drawnTextFault("商城首页"), "");
}

TEST_F(ScreenOverlayTest, TheDescriptionLeavesWithItsProduct) {
    openDescription();
    nav->popViewController(true);
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
    EXPECT_EQ(description(), nullptr);
    EXPECT_EQ(driver().drawnTextFault("商城首页"), "");
}

// Each screen whose pop-up puts itself on the window: backed out of while the pop-up shows, and
// left by its container, it takes the pop-up with it, and the screen under it takes taps again.
class OverlaysLeaveWithTheirScreenTest : public LocalTestEnv {
protected:
    std::shared_ptr<ui::ViewController> home;
    std::shared_ptr<ui::Button> homeButton;
    int homeTaps = 0;

    void SetUp() override {
        LocalTestEnv::SetUp();
        signInHere("100861");
        home = ui::ViewController::create();
        homeButton = ui::Button::createWithType(ui::ButtonType::System);
        homeButton->setFrame({20, 300, 280, 44});
        homeButton->setTitleForState(std::string("首页按钮"), ui::ControlStateBit::Normal);
        homeButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { ++homeTaps; });
        home->view()->addSubview(homeButton);
        show(home);
    }

    // Views on the window besides the navigation's own.
    std::vector<std::shared_ptr<ui::View>> strays() {
        std::vector<std::shared_ptr<ui::View>> out;
        for (const auto& v : driver().window().subviews())
            if (v != nav->view() && !v->isHidden() && v->alpha() > 0 && v->userInteractionEnabled) out.push_back(v);
        return out;
    }

    struct Case {
        const char* name;
        // Pushes the screen over the home screen and brings its pop-up up; the pop-up.
        std::function<std::shared_ptr<ui::View>(OverlaysLeaveWithTheirScreenTest&, bool first)> open;
    };
    static std::vector<Case> cases() {
        return {
            {"billiards 成功开台",
             [](OverlaysLeaveWithTheirScreenTest& t, bool first) -> std::shared_ptr<ui::View> {
                 // The member's one table: opened on the host the first time, answered as opened after.
                 const std::string table = "900102";
                 if (!first)
                     t.server->script("/o2o/billiards/Share/OpenBallTable",
                                      sandbox::Scripted::withJson({{"code", 0}, {"msg", "成功"}}), 1);
                 auto page = BilliardsScanInfoViewController::create();
                 page->type = 1;
                 page->merId = "9001";
                 page->btId = table;
                 page->billiardsTableInfo = t.tableInfo(table);
                 t.nav->pushViewController(page, false);
                 if (!t.driver().waitForText("确认开台") || !t.tapText("确认开台")) return nullptr;
                 if (!t.until([&] { return page->billiardTisView && t.loadingDone(); })) return nullptr;
                 return page->billiardTisView;
             }},
            {"taxi unfinished order",
             [](OverlaysLeaveWithTheirScreenTest& t, bool) -> std::shared_ptr<ui::View> {
                 t.server->script("/traffic/didi/checkUserDidiPermission.action",
                                  sandbox::Scripted::withJson(
                                      {{"status", "300"},
                                       {"code", std::to_string(KXCheckDidiOrderRequest::kCodeUnfinishedOrder)},
                                       {"msg", "未完成"}}),
                                  1);
                 t.nav->pushViewController(KXCallTaxiViewController::create(std::string("KXCallTaxiViewController")),
                                           false);
                 if (!t.driver().waitForText("您还有未完成的打车订单，请先处理")) return nullptr;
                 return t.driver().find<KXTaxiAlertView>();
             }},
            {"hotel price and stars",
             [](OverlaysLeaveWithTheirScreenTest& t, bool) -> std::shared_ptr<ui::View> {
                 auto search = KXHotelMainViewController::create();
                 t.nav->pushViewController(search, false);
                 std::shared_ptr<ui::View> price;
                 if (!t.until([&] { return (price = t.driver().findByTestId("hotel.priceStar")) != nullptr; }) ||
                     !t.driver().tap(*price))
                     return nullptr;
                 std::shared_ptr<KXHotelPriceConditionView> sheet;
                 t.until([&] { return (sheet = t.driver().find<KXHotelPriceConditionView>()) != nullptr; });
                 return sheet;
             }},
        };
    }
};

TEST_F(OverlaysLeaveWithTheirScreenTest, BackOrLeavingTakesThePopUpAndTheScreenBelowTakesTaps) {
    for (const Case& c : cases()) {
        for (bool byBack : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (byBack ? ", back" : ", left"));
            auto popUp = c.open(*this, byBack);
            ASSERT_TRUE(popUp && popUp->window());
            if (byBack) {
                // Back as often as it takes to reach the home screen: the pop-up goes first or with it.
                for (int i = 0; i < 3 && nav->topViewController() != home; ++i) {
                    ASSERT_TRUE(WalkScript::goBack(driver().window()));
                    ASSERT_TRUE(driver().waitUntil([&] { return !nav->isTransitioning(); }));
                }
            } else {
                nav->popToRootViewController(true);
            }
            ASSERT_TRUE(driver().waitUntil(
                [&] { return nav->topViewController() == home && !nav->isTransitioning() && loadingDone(); }));
            EXPECT_EQ(popUp->window(), nullptr);
            EXPECT_TRUE(strays().empty());
            const int before = homeTaps;
            EXPECT_TRUE(driver().tap(*homeButton));
            EXPECT_EQ(homeTaps, before + 1);
            // Whatever the pop-up had still to do (the tip's 5-second return) finds nothing to move.
            driver().wait(6);
            EXPECT_EQ(nav->topViewController(), home);
            EXPECT_TRUE(strays().empty());
            ui::Hud::hideAll();
        }
    }
}
