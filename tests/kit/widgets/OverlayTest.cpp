/*
 * Puts overlay widgets through simulated time and touches: a countdown ring, a popover and a
 * pop-up sheet, a photo slot, two photo browsers, an image zoom and a section letter. A test
 * builds its widget, lets the driver pass time so that layout, timers and animations run, then
 * reads back frames, texts and recorded callbacks. The waits matter: a frame or superview read too
 * early may still belong to a running animation. PopoverTest prepares a popover with three items;
 * the other fixtures are plain aliases of WidgetTest.
 */
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestEnv.h"
#include "kit/widgets/GWPhotoBrowserViewController.h"
#include "kit/widgets/KXPhotoControl.h"
#include "kit/widgets/KXPopUpView.h"
#include "kit/widgets/KXSectionIndexView.h"
#include "kit/widgets/KXZoomImage.h"
#include "kit/widgets/PhotoBrowser.h"
#include "kit/widgets/PhotoBrowserDelegate.h"
#include "kit/widgets/RWPopoverItem.h"
#include "kit/widgets/RWPopoverView.h"
#include "kit/widgets/RingTimerLayer.h"
#include "kit/widgets/RingTimerView.h"
#include "platform/ca/Layer.h"
#include "platform/ca/ShapeLayer.h"
#include "platform/ca/TextLayer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ViewController.h"

using CountdownTest = WidgetTest;

TEST_F(CountdownTest, RunsToTheLimitOnTheManualClockAndEndsOnce) {
    auto ring = RingTimerView::create(gfx::Rect{60, 100, 200, 200});
    window().addSubview(ring);
    ring->setTimeLimit(300);
    ring->setElapsedTime(0);
    auto& layer = *ring->progressLayer;
    EXPECT_EQ(layer.textLayer->string, "00:00");
    // At zero the tip of the ring is at the top, (100, 0) in a 200-point view; the position is
    // that point less 25 on both axes.
    EXPECT_EQ(layer.circleLayer->position(), gfx::Point(75, -25));
    int ends = 0;
    ring->timeDidEnd = [&](bool finished) { ends += finished ? 1 : 0; };
    ring->start();
    driver().wait(150);
    EXPECT_EQ(layer.textLayer->string, "02:30");
    EXPECT_DOUBLE_EQ(ring->percent(), 0.5);
    EXPECT_EQ(ends, 0);
    // Half way: the tip is at the bottom of the ring.
    EXPECT_NEAR(layer.circleLayer->position().x, 100 - 25, 1e-9);
    EXPECT_NEAR(layer.circleLayer->position().y, 200 - 25, 1e-9);

    ring->pause();
    driver().wait(30);
    EXPECT_EQ(layer.textLayer->string, "02:30");
    ring->resume();
    // 150 s run plus 30 s paused make 180 s, hence 03:00; the tiny wait lets a tick redraw the
    // text.
    driver().wait(0.01);
    EXPECT_EQ(layer.textLayer->string, "03:00");  // paused time counts

    // From 180 s on, 200 s more would reach 380, but the text stops at 05:01: the tick that sees
    // the limit passed is the last one, and the percentage is held at 1.
    driver().wait(200);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(layer.textLayer->string, "05:01");  // the last tick shows the time past the limit
    EXPECT_DOUBLE_EQ(ring->percent(), 1);
    EXPECT_FALSE(ring->timer());
    driver().wait(10);
    EXPECT_EQ(ends, 1);
}

TEST_F(CountdownTest, ZeroLimitEndsAtTheFirstTickAndLongTimesShowThreeDigitMinutes) {
    auto ring = RingTimerView::create(gfx::Rect{0, 0, 200, 200});
    int ends = 0;
    ring->timeDidEnd = [&](bool) { ++ends; };
    ring->start();
    driver().wait(1);
    EXPECT_EQ(ends, 1);
    // A limit of zero gives 0 here, not a division by zero.
    EXPECT_EQ(ring->percent(), 0);
    ring->setTimeLimit(300);
    // 6000 s are 100 minutes, so the minutes grow to three digits. 6000 / 300 would be 20, and the
    // percentage is held at 1.
    ring->setElapsedTime(6000);
    EXPECT_EQ(ring->progressLayer->textLayer->string, "100:00");
    EXPECT_EQ(RingTimerLayer::calculatePercentToTime(6000, 300), 1);
}

// Writes both callbacks into one list, so a test can compare their order as well as their number.
// A choice is recorded by the item's tag, not by its place in the vector.
struct RecordingPopoverDelegate : RWPopoverViewDelegate {
    std::vector<std::string> calls;
    void popoverDidSelectItem(RWPopoverItem& item) override { calls.push_back("select " + std::to_string(item.tag)); }
    void popoverDidHidden() override { calls.push_back("hidden"); }
};

class PopoverTest : public WidgetTest {
protected:
    std::shared_ptr<RWPopoverView> popover;
    std::vector<std::shared_ptr<RWPopoverItem>> items;
    std::shared_ptr<RecordingPopoverDelegate> delegate = std::make_shared<RecordingPopoverDelegate>();

    void SetUp() override {
        WidgetTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            auto item =
                RWPopoverItem::createWithFrameTitleImage({0, 0, 100, 40}, "排序" + std::to_string(i), gfx::Image());
            // Tags start at 1 while the vector starts at 0: items[1] is recorded as "select 2".
            item->tag = i + 1;
            items.push_back(item);
        }
        popover = RWPopoverView::createWithPointBgImagePopoverItem({220, 300}, gfx::Image(), items);
        popover->delegate = delegate;
    }
};

TEST_F(PopoverTest, ItemsStackInTheBackgroundAndAChoiceNotifiesAndDismisses) {
    // The given point becomes the corner of the background, the width is the items' 100, and the
    // height is 3 * 40 plus 7.
    EXPECT_EQ(popover->backgroundView->frame(), gfx::Rect(220, 300, 100, 127));
    EXPECT_EQ(items[2]->frame(), gfx::Rect(0, 80, 100, 40));
    EXPECT_EQ(popover->preIndex, -1);
    // The argument counts from one: 2 picks items[1]. Selecting this way sends no callback, as the
    // list compared below holds just the two entries that the tap causes.
    popover->setCurrentSelectItem(2);
    EXPECT_TRUE(items[1]->isSelected());
    EXPECT_EQ(popover->selectImageView()->center(), items[1]->center());

    popover->showWithAnimation(false);
    driver().wait(0.3);
    EXPECT_EQ(popover->superview().get(), &window());
    ASSERT_TRUE(driver().tap(*items[1]));  // the item already selected: still notifies and dismisses
    driver().wait(0.5);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"select 2", "hidden"}));
    EXPECT_TRUE(items[1]->isSelected());
    EXPECT_FALSE(popover->superview());

    popover->showWithAnimation(true);
    driver().wait(0.3);
    ASSERT_TRUE(driver().tap(*items[0]));
    driver().wait(0.5);
    EXPECT_FALSE(items[1]->isSelected());
    EXPECT_TRUE(items[0]->isSelected());
    EXPECT_EQ(popover->preIndex, 1);

    delegate->calls.clear();
    popover->dismiss();  // not on screen: nobody is told
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(PopoverTest, ATouchOutsideTheItemsDismisses) {
    popover->showWithAnimation(true);
    driver().wait(0.3);
    // The background covers x 220 to 320 and y 300 to 427, so (40, 100) is well outside it. The
    // list then holds "hidden" with no "select" before it.
    driver().tapAt({40, 100});
    driver().wait(0.5);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"hidden"});
    EXPECT_FALSE(popover->superview());
}

TEST_F(PopoverTest, PopUpSlidesUpAndATapOnTheDimmedAreaDismisses) {
    auto up = KXPopUpView::createWithSize(320, 200);
    up->showWithAnimation(true);
    driver().wait(0.5);
    // The sheet rests on the bottom edge of the 568-point window: 568 - 200 = 368. The tap at y
    // 100 is therefore above it, on the dimmed area.
    EXPECT_EQ(up->frame(), gfx::Rect(0, 368, 320, 200));
    EXPECT_EQ(up->dimView->alpha(), 0.7);
    driver().tapAt({160, 100});
    driver().wait(0.5);
    EXPECT_FALSE(up->superview());
    EXPECT_FALSE(up->dimView->superview());
    // Of the given frame the height alone is kept: x and width are those of the window, and y is
    // 568, just below the visible area, where the sheet stays until it is shown.
    auto framed = KXPopUpView::createWithFrame({10, 20, 30, 150});
    EXPECT_EQ(framed->frame(), gfx::Rect(0, 568, 320, 150));
    EXPECT_EQ(framed->dimView->alpha(), 0.5);
}

using PhotoTest = WidgetTest;

TEST_F(PhotoTest, SlotAddsWhenEmptyAndDeletesByItsBadge) {
    auto slot = KXPhotoControl::create(gfx::Rect{20, 100, 90, 90});
    window().addSubview(slot);
    auto owner = std::make_shared<int>(0);
    std::vector<std::string> calls;
    slot->addTargetForTouchAction(owner, [&](KXPhotoControl& s) { calls.push_back("add " + std::to_string(s.idx)); });
    slot->addTargetForDeleteAction(owner,
                                   [&](KXPhotoControl& s) { calls.push_back("delete " + std::to_string(s.idx)); });
    slot->idx = 2;
    driver().runLoop();
    EXPECT_EQ(slot->contentView->frame(), gfx::Rect(0, 15, 75, 75));
    // The badge overlaps the content at its top right corner. In the window its centre is (20 +
    // 75, 100 + 15), while a tap at (60, 150) is (40, 50) in the slot: on the content and clear of
    // the badge.
    EXPECT_EQ(slot->deleteView->frame(), gfx::Rect(60, 0, 30, 30));
    driver().tapAt({60, 150});
    EXPECT_EQ(calls, std::vector<std::string>{"add 2"});

    slot->setPhoto(gfx::Image::filled({60, 60}, gfx::Color::red()));
    driver().tapAt({60, 150});  // the photo itself does nothing
    driver().tapAt({20 + 75, 100 + 15});
    EXPECT_EQ(calls, (std::vector<std::string>{"add 2", "delete 2"}));

    slot->setEnable(false);
    driver().tapAt({20 + 75, 100 + 15});
    EXPECT_EQ(calls.size(), 2u);
    slot->setEnable(true);
    // This drops the test's only reference, and neither callback captures the owner. The tap then
    // has to be ignored although the slot is enabled and still has its photo.
    owner.reset();  // the target went away
    driver().tapAt({20 + 75, 100 + 15});
    EXPECT_EQ(calls.size(), 2u);
}

struct RecordingPhotoOwner : KXAfterSaleDeletePhotoDelegate {
    std::vector<size_t> counts;
    void updatePicData(std::vector<gfx::Image>& photos) override { counts.push_back(photos.size()); }
};

TEST_F(PhotoTest, BrowserDeletesTheShownPhotoAfterConfirmation) {
    auto photos = std::make_shared<std::vector<gfx::Image>>();
    for (auto c : {gfx::Color::red(), gfx::Color::green(), gfx::Color::blue()})
        photos->push_back(gfx::Image::filled({100, 50}, c));
    auto browser = GWPhotoBrowserViewController::create();
    browser->setPicData(photos);
    browser->index = 2;
    auto owner = std::make_shared<RecordingPhotoOwner>();
    browser->delegate = owner;
    auto root = ui::ViewController::create();
    app->setRoot(root);
    root->presentViewController(ui::NavigationController::createWithRoot(browser), false);
    driver().wait(0.5);
    EXPECT_EQ(browser->scrollView->contentOffset().x, 0);  // opens on the first photo whatever index says
    EXPECT_EQ(browser->scrollView->contentSize().width, 960);
    // Full width, centred vertically.
    EXPECT_EQ(browser->scrollView->subviews().front()->frame(), gfx::Rect(0, (568 - 160) / 2.0, 320, 160));

    // One page width along is the second photo, the green one. Cancelling leaves the three photos
    // as they are; confirming removes green, so blue moves from place 2 to place 1 and a single
    // report with the count 2 arrives.
    browser->scrollView->setContentOffset({320, 0});
    EXPECT_EQ(browser->navTitle->text(), "2/3");
    browser->deletePhoto();
    driver().wait(0.5);
    ASSERT_TRUE(driver().answerAlert("取消"));
    EXPECT_EQ(photos->size(), 3u);
    browser->deletePhoto();
    driver().wait(0.5);
    ASSERT_TRUE(driver().answerAlert("删除"));
    driver().wait(0.5);
    ASSERT_EQ(photos->size(), 2u);
    EXPECT_TRUE((*photos)[1].pixel(1, 1).approxEquals(gfx::Color::blue()));
    EXPECT_EQ(owner->counts, std::vector<size_t>{2});
    EXPECT_EQ(browser->navTitle->text(), "1/2");
}

TEST_F(PhotoTest, ZoomCoversTheWindowAndATapShrinksItBack) {
    auto thumb = ui::ImageView::create(gfx::Rect{20, 400, 64, 64});
    thumb->setImage(gfx::Image::filled({100, 200}, gfx::Color::green()));
    window().addSubview(thumb);
    KXZoomImage::showImage(*thumb);
    driver().wait(0.5);
    EXPECT_EQ(KXZoomImage::startFrame(), gfx::Rect(20, 400, 64, 64));
    auto backdrop = window().subviews().back();
    auto zoomed = backdrop->viewWithTag(1);
    ASSERT_TRUE(zoomed);
    // 640 high at full width: taller than the screen, so it starts above the top edge.
    EXPECT_EQ(zoomed->frame(), gfx::Rect(0, (568 - 640) / 2.0, 320, 640));
    driver().tapAt({160, 50});
    driver().wait(0.5);
    EXPECT_FALSE(backdrop->superview());
}

using SectionIndexTest = WidgetTest;

TEST_F(SectionIndexTest, TheLetterFadesSevenTenthsOfASecondAfterItIsShown) {
    auto letter = KXSectionIndexView::createWithDefault();
    EXPECT_EQ(letter->frame(), gfx::Rect(120, 254, 80, 60));
    // Four letters shown at 0, 0.1, 0.2 and 0.3 s, as when a finger runs down an index. After the
    // two waits below it is 1.05 s since A and 0.75 s since D, and the view has gone together with
    // its timer.
    for (const char* l : {"A", "B", "C", "D"}) {
        letter->setText(l);
        letter->show();
        driver().wait(0.1);
    }
    EXPECT_EQ(letter->text(), "D");
    EXPECT_TRUE(letter->superview());
    driver().wait(0.35);  // 0.75 s after A: fading
    driver().wait(0.3);
    EXPECT_FALSE(letter->superview());
    EXPECT_FALSE(letter->hasTimer());
    letter->setText("E");
    letter->show();
    EXPECT_TRUE(letter->superview());
    EXPECT_TRUE(letter->hasTimer());
}

TEST_F(PhotoTest, BrowserAdapterFeedsImagesOnlyAndHandlesDeletes) {
    auto adapter = PhotoBrowserDelegate::create();
    auto list = std::make_shared<std::vector<std::any>>();
    list->push_back(gfx::Image::filled({10, 10}, gfx::Color::red()));
    list->push_back(std::string("not an image"));
    list->push_back(gfx::Image::filled({10, 10}, gfx::Color::blue()));
    adapter->setImages(list);
    EXPECT_EQ(adapter->photos().size(), 2u);
    auto urls = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"u1", "u2", "u3"});
    adapter->setPhotoURLs(urls);
    ASSERT_EQ(adapter->photos().size(), 3u);
    adapter->setPhotoURLs(urls);  // the same list: nothing rebuilt
    EXPECT_EQ(adapter->photos().size(), 3u);

    std::vector<size_t> deleted;
    adapter->deleteCallback = [&](size_t i) { deleted.push_back(i); };
    auto browser = adapter->createBrowser();
    browser->displayDeleteButton = true;
    auto nav = ui::NavigationController::createWithRoot(ui::ViewController::create());
    app->setRoot(nav);
    nav->pushViewController(browser, false);
    driver().wait(0.5);
    // No index is set here and the browser starts at 1, so the first deletion takes u2 out and
    // steps back to 0, while u3 moves up to place 1.
    EXPECT_EQ(browser->currentIndex(), 1u);
    EXPECT_EQ(browser->pager->subviews().size(), 3u);
    browser->deleteCurrentPhoto();
    EXPECT_EQ(deleted, std::vector<size_t>{1});
    EXPECT_EQ(browser->currentIndex(), 0u);
    EXPECT_EQ(*adapter->photos()[1].url, "u3");
    EXPECT_EQ(urls->size(), 3u);  // the caller's list keeps its elements
    browser->deleteCurrentPhoto();
    browser->deleteCurrentPhoto();  // the last one: the browser leaves
    driver().wait(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
