// Back with a screen's overlay up, as the window's Escape and a walk's `back` go back.
#include "app/Script.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/ui/Label.h"
#include "support/AppTestEnv.h"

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
