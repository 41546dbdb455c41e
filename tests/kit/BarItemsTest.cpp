#include <cmath>

#include "kit/KXActiveWebViewController.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"
#include "support/AppTestEnv.h"

// Every screen's single bar item sits closer to the edge, and every bar not given a picture of its
// own shows "nav_btn_bg".
TEST_F(AppTestEnv, SingleBarItemsOfScreensComeAfterAnEdgeSpace) {
    show(KXMallViewBaseController::create());
    auto second = KXMallViewBaseController::create();
    nav->pushViewController(second, false);
    driver().wait(0.5);
    const auto& left = second->navigationItem()->leftBarButtonItems();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->kind, ui::BarButtonItem::Kind::FixedSpace);
    EXPECT_EQ(left[0]->width, -20);
    EXPECT_EQ(second->navigationItem()->leftBarButtonItem(), second->backItemBar());
    auto back = driver().findByTestId("back");
    ASSERT_TRUE(back);
    gfx::Rect inBar = back->superview()->convertRectTo(back->frame(), nav->navigationBar().get());
    EXPECT_DOUBLE_EQ(inBar.x(), 16 - 20);  // the bar's margin less the space

    // A screen with one right item: a -10 space before it.
    auto page = KXActiveWebViewController::create();
    page->needShare = true;
    nav->pushViewController(page, false);
    driver().wait(0.5);
    const auto& right = page->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0]->width, -10);
    auto share = driver().findByText("分享");
    ASSERT_TRUE(share);
    gfx::Rect shareInBar = share->superview()->convertRectTo(share->frame(), nav->navigationBar().get());
    EXPECT_DOUBLE_EQ(shareInBar.maxX(), 320 - 16 + 10);

    // Taking the item away leaves the space alone.
    page->navigationItem()->setRightBarButtonItem(nullptr);
    ASSERT_EQ(page->navigationItem()->rightBarButtonItems().size(), 1u);
    EXPECT_EQ(page->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST_F(AppTestEnv, BarsWithoutAPictureOfTheirOwnDrawTheCommonOne) {
    show(ui::ViewController::create());  // a plain screen: its bar gets no picture of its own
    driver().wait(0.1);
    auto picture = gfx::imageNamed("nav_btn_bg");
    ASSERT_FALSE(picture.isNull());
    gfx::Image frame = driver().snapshot();
    // The same point of the bar (64 points high, as the picture) in both.
    auto expected = picture.pixel(static_cast<int>(160 * picture.scale()), static_cast<int>(40 * picture.scale()));
    auto drawn = frame.pixel(static_cast<int>(160 * frame.scale()), static_cast<int>(40 * frame.scale()));
    EXPECT_NEAR(drawn.r, expected.r, 0.02);
    EXPECT_NEAR(drawn.g, expected.g, 0.02);
    EXPECT_NEAR(drawn.b, expected.b, 0.02);
    EXPECT_GT(std::abs(drawn.r - 0.97) + std::abs(drawn.b - 0.97), 0.1);  // not the bare bar
}

// A caller may touch a screen's view before pushing it: the back item still comes with the push,
// and a screen loaded before it became a stack's first one gets none.
TEST_F(AppTestEnv, AScreenLoadedBeforeItsPushStillShowsItsBackItem) {
    auto first = KXMallViewBaseController::create();
    first->view();
    show(first);
    EXPECT_FALSE(driver().findByTestId("back"));
    auto second = KXMallViewBaseController::create();
    second->view();
    nav->pushViewController(second, true);
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_FALSE(driver().findByTextContaining("返回"));
    auto back = driver().findByTestId("back");
    ASSERT_TRUE(back);
    ASSERT_TRUE(driver().tap(*back));
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(nav->topViewController(), first);
}
