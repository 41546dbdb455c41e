/*
 * Builds single views by hand, puts them in the test window and checks what they lay out, draw and
 * report. The slide test runs on the driver's clock, since a turn ends when an animation does, and
 * follows one turn from a tap on the back arrow until the view has left its superview. The tab bar
 * tests send taps at window points and read back the index, the event count and the driver's
 * report on the drawn titles.
 */
#include <gtest/gtest.h>

#include "ShellTestEnv.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "shell/KXSuihuaView.h"
#include "shell/KXTabbar.h"
#include "shell/KXTestView.h"
#include "shell/SlashView.h"

TEST_F(ShellTestEnv, IntroSlidesTurnOnceAndLeave) {
    auto slides = SlashView::createWithFrame({0, 0, 320, 568});
    app->window().addSubview(slides);
    EXPECT_TRUE(slides->is4InchScreen);
    // The picture is a quarter larger than the view and centred on it: 320 * 1.25 = 400 and 568 *
    // 1.25 = 710, so x is (320 - 400) / 2 = -40 and y is (568 - 710) / 2 = -71.
    EXPECT_EQ(slides->imageView->frame(), gfx::Rect(-40, -71, 400, 710));
    EXPECT_EQ(slides->panelView->frame(), gfx::Rect(0, 484, 320, 84));
    // The strip is 2 high and ends at 484, where the panel begins; the panel's 84 then reach the
    // bottom edge at 568.
    EXPECT_EQ(slides->progressImage->frame(), gfx::Rect(0, 482, 106, 2));
    EXPECT_EQ(slides->leftButton->tag, 1);
    EXPECT_EQ(slides->rightButton->center(), gfx::Point(305, 42));
    EXPECT_TRUE(slides->clipsToBounds());
    // Every picture of the slides is drawn, none a placeholder.
    EXPECT_EQ(slides->imageView->image().size(), gfx::Size(320, 568));
    EXPECT_EQ(slides->wordImageView->image().size(), gfx::Size(277, 64));
    EXPECT_EQ(slides->progressImage->image().size(), gfx::Size(106, 2));
    for (const auto& arrow : {slides->leftButton, slides->rightButton})
        EXPECT_EQ(arrow->imageForState(ui::ControlStateBit::Normal).size(), gfx::Size(14, 17));
    for (const char* name :
         {"spl_1.jpg", "spl_2.jpg", "spl_3.jpg", "spl_2_568h.jpg", "spl_3_568h.jpg", "word2", "word3"})
        EXPECT_TRUE(gfx::ImageCatalog::shared().contains(name)) << name;

    slides->beginAnimate();
    auto scale = slides->imageView->layer()->animationForKey("ScaleTransform");
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->valueForKey("AnimationName"), std::optional<std::string>("ScaleTransform"));
    // Back: stopping the layer ends the shrinking at once, which turns the slide backwards.
    ASSERT_TRUE(driver().tap(*slides->leftButton));
    // At most 80 steps of 0.1, so about eight seconds; the loop ends early once the index has left
    // 1.
    for (int i = 0; i < 80 && slides->index == 1; ++i) driver().wait(0.1);
    EXPECT_EQ(slides->index, 3);  // 1 goes back round to 3
    EXPECT_FALSE(slides->prev);   // and the direction returns to forwards
    EXPECT_TRUE(slides->next);
    driver().wait(2.1);
    EXPECT_EQ(slides->superview(), nullptr);  // it slid away
    // The third step of a strip 106 wide runs from 212 to 318, so its centre is 265.
    EXPECT_DOUBLE_EQ(slides->progressImage->center().x, 106 * 2.5);
    // The centre went from 160 to -160, one full width of 320 to the left.
    EXPECT_DOUBLE_EQ(slides->center().x, -160);
    EXPECT_EQ(std::string(SlashView::slidePicture(3, true)), "spl_3_568h.jpg");
}

TEST_F(ShellTestEnv, PlaceholderViewsDrawNothingAndSayWhenTheyLeave) {
    auto quiet = KXSuihuaView::create(gfx::Rect{0, 0, 40, 40});
    // With the background cleared, an opaque pixel could come only from the view's own drawing.
    quiet->setBackgroundColor(std::nullopt);
    auto picture = gfx::Image::draw({40, 40}, 1, [&](gfx::Context& ctx) { quiet->draw(ctx, quiet->bounds()); });
    EXPECT_EQ(picture.pixel(20, 20).a, 0);

    auto view = KXTestView::create(gfx::Rect{0, 0, 10, 10});
    app->window().addSubview(view);
    ::testing::internal::CaptureStderr();
    view->removeFromSuperview();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "removeFromSuperview\n");
    EXPECT_EQ(view->superview(), nullptr);
}

TEST_F(ShellTestEnv, SubTabBarSelectsFromTheThirdIndex) {
    auto bar = KXTabbar::create(gfx::Rect{0, 100, 320, 48});
    app->window().addSubview(bar);
    std::vector<std::shared_ptr<KXTabbarItem>> items;
    for (int i = 0; i < 2; ++i) {
        auto item = KXTabbarItem::create();
        item->title = i == 0 ? "机票" : "酒店";
        // The indices are 2 and 3, so the tap at x 240, in the right half of the bar, must give 3
        // and not the position 1.
        item->index = i + 2;
        items.push_back(item);
    }
    bar->setItems(items);
    EXPECT_EQ(bar->currentIndex, -1);
    int events = 0;
    bar->addAction(ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++events; });
    driver().tapAt({240, 124});
    EXPECT_EQ(bar->currentIndex, -1);  // not a sub bar: no touches
    bar->setIsSubTabbar(true);
    driver().tapAt({240, 124});
    EXPECT_EQ(bar->currentIndex, 3);
    EXPECT_EQ(events, 1);
    driver().tapAt({240, 124});  // the same again: nothing
    EXPECT_EQ(events, 1);
    // A selection made in code moves the index but sends no event, unlike a tap.
    bar->setSelectedItemIndex(2);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(bar->currentIndex, 2);
    bar->cleanSelectStaus();
    EXPECT_EQ(bar->currentIndex, -1);
}

// The bar paints its titles itself; the drawn-text check reads them, so a title past its slot is cut.
TEST_F(ShellTestEnv, ATabBarTitlePastItsSlotIsReadAsCut) {
    auto bar = KXTabbar::create(gfx::Rect{0, 100, 120, 48});
    app->window().addSubview(bar);
    std::vector<std::shared_ptr<KXTabbarItem>> items;
    for (const char* title : {"机票", "国际及港澳台机票"}) {
        auto item = KXTabbarItem::create();
        item->title = title;
        items.push_back(item);
    }
    bar->setItems(items);
    const std::string fault = driver().checkDrawnText(*bar);
    EXPECT_NE(fault.find("\"国际及港澳台机票\": cut short"), std::string::npos) << fault;
    // The opening quote matters: the long title also ends in these two characters, but there no
    // quote stands before them.
    EXPECT_EQ(fault.find("\"机票\""), std::string::npos) << fault;
}
