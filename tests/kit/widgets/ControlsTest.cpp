/*
 * Sends simulated touches to a stepper, a segment bar and a switch, and checks the layout of a few
 * decorated labels, badges and buttons. The three control fixtures put their control in the window
 * and record its actions, so a test can compare the resulting state with the events that were
 * reported. Touch points are in window coordinates, so each control's origin has to be added to a
 * position inside it. The layout tests at the end set properties and read frames, without touches.
 */
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestEnv.h"
#include "kit/widgets/KXImageButton.h"
#include "kit/widgets/KXQuantityControl.h"
#include "kit/widgets/KXShengView.h"
#include "kit/widgets/KXStrikeThroughLabel.h"
#include "kit/widgets/RWSegmentControl.h"
#include "kit/widgets/RWSegmentItem.h"
#include "kit/widgets/RWSwithControl.h"
#include "kit/widgets/UIButtonPillset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

class StepperTest : public WidgetTest {
protected:
    std::shared_ptr<KXQuantityControl> stepper;
    // Both kinds of event go into one list, so a test sees their order as well as their number.
    std::vector<std::string> events;

    void SetUp() override {
        WidgetTest::SetUp();
        // With buttons 30 wide, minus covers x 0 to 30, plus 90 to 120, and the count lies
        // between, so 10, 110 and 60 hit one zone each.
        stepper = KXQuantityControl::create(gfx::Rect{100, 100, 120, 30});
        window().addSubview(stepper);
        stepper->addAction(ui::ControlEvent::ValueChanged, [this](ui::Control&) { events.push_back("changed"); });
        stepper->addAction(ui::ControlEvent::TouchCancel, [this](ui::Control&) { events.push_back("cancel"); });
    }
    // A touch from one x to another, in the stepper's own coordinates.
    void stroke(double fromX, double toX) {
        // The stepper's origin is at x 100, and 115 is the middle of its height. Equal ends send
        // no move, which makes the stroke a plain tap.
        auto t = driver().touchDown({100 + fromX, 115});
        if (toX != fromX) driver().touchMove(t, {100 + toX, 115});
        driver().touchUp(t);
    }
};

TEST_F(StepperTest, PlusCountsUpWithoutLimitAndMinusStopsAtTheBound) {
    EXPECT_EQ(stepper->btnWidth(), 30);
    EXPECT_EQ(stepper->quantity(), 1u);
    EXPECT_FALSE(stepper->canMinus());
    stroke(10, 10);  // minus at the bound: nothing but a cancel
    EXPECT_EQ(stepper->quantity(), 1u);
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
    events.clear();
    for (int i = 0; i < 3; ++i) stroke(110, 110);
    EXPECT_EQ(stepper->quantity(), 4u);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "changed", "changed"}));
    stroke(10, 10);
    EXPECT_EQ(stepper->quantity(), 3u);
    // This switches plus off by itself, and a tap on it leaves the count alone.
    stepper->setEnabledAdd(false);
    stroke(110, 110);
    EXPECT_EQ(stepper->quantity(), 3u);
}

// The count the stepper paints is read by the drawn-text check as a label's text is.
TEST_F(StepperTest, TheCheckReadsThePaintedCount) {
    stepper->setQuantity(999);
    EXPECT_EQ(driver().checkDrawnText(*stepper), "");
    // The largest 32-bit unsigned value, ten digits long.
    stepper->setQuantity(4294967295u);
    // Too wide for its box, the count wraps past the stepper's edges.
    EXPECT_NE(driver().checkDrawnText(*stepper).find("clipped by its own frame"), std::string::npos)
        << driver().checkDrawnText(*stepper);
}

TEST_F(StepperTest, TouchesThatLeaveTheirZoneChangeNothing) {
    stepper->setQuantity(5);
    struct Stroke {
        double from, to;
    };
    // The strokes leave plus, cross from minus to plus, and enter each button from the middle. A
    // press counts only if it starts and ends on the same button.
    for (const Stroke& s : {Stroke{110, 60}, Stroke{10, 110}, Stroke{60, 110}, Stroke{60, 10}}) {
        events.clear();
        stroke(s.from, s.to);
        EXPECT_EQ(stepper->quantity(), 5u) << s.from << " -> " << s.to;
        EXPECT_EQ(events, std::vector<std::string>{"cancel"}) << s.from << " -> " << s.to;
    }
    // Set below the bound by the owner: minus stays off, plus counts up from there.
    stepper->setMinQuantity(3);
    stepper->setQuantity(2);
    stroke(10, 10);
    EXPECT_EQ(stepper->quantity(), 2u);
    stroke(110, 110);
    EXPECT_EQ(stepper->quantity(), 3u);
}

class SegmentTest : public WidgetTest {
protected:
    std::shared_ptr<RWSegmentControl> bar;
    std::shared_ptr<RWSegmentItem> time, price;
    // Handed over as the action's target. The callback works through the fixture and never reads
    // it, so a plain int will do.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<int> actions;

    void SetUp() override {
        WidgetTest::SetUp();
        time = RWSegmentItem::create();
        time->title = "起飞";
        price = RWSegmentItem::create();
        price->title = "价格";
        price->hightlightImage = gfx::ImageCatalog::placeholder("up", {10, 10});
        price->doubleImage = gfx::ImageCatalog::placeholder("down", {10, 10});
        // Two items share 320 points, 160 each: x 100 is item 0 and x 240 is item 1. The bar
        // covers y 500 to 548, so touches at 520 hit it.
        bar = RWSegmentControl::createWithFrameItems({0, 500, 320, 48}, {time, price});
        bar->supportDouble = true;
        bar->showSelectStatus = true;
        bar->selectColor = "0099FF";
        bar->normalColor = "333333";
        // The index is read inside the callback, so it has to be updated before the action runs.
        bar->addEventforSelectChangeTargetAction(owner,
                                                 [this](RWSegmentControl& c) { actions.push_back(c.currentIndex); });
        window().addSubview(bar);
    }
};

TEST_F(SegmentTest, TapsSelectAndARepeatedTapSwapsThePictures) {
    bar->setSelectedItemIndex(0);
    // Lets the loop turn before looking at the actions, so that a deferred callback is counted
    // too.
    driver().runLoop();
    // Selecting in code reports to the action just as a tap does.
    EXPECT_EQ(actions, std::vector<int>{0});
    driver().tapAt({240, 520});
    driver().runLoop();
    EXPECT_EQ(bar->currentIndex, 1);
    // Taken before the second tap, because that tap exchanges the item's two pictures.
    auto up = price->hightlightImage;
    driver().tapAt({240, 520});
    driver().runLoop();
    EXPECT_TRUE(price->doubleImage.sharesPixelsWith(up));
    // The repeated tap leaves the index at 1 but is still reported.
    EXPECT_EQ(actions, (std::vector<int>{0, 1, 1}));

    bar->supportDouble = false;
    driver().tapAt({240, 520});
    driver().runLoop();
    // With supportDouble off, a tap on the item already selected reports nothing.
    EXPECT_EQ(actions.size(), 3u);

    bar->cancelSelcteStatus();
    EXPECT_EQ(bar->currentIndex, -1);
    EXPECT_EQ(actions.size(), 3u);
}

// The index follows the x of the release over the item width of 160. At -30 it is held at 0, but
// 330 / 160 gives 2, one past the last item, and the action still runs. Code that looks up an item
// by currentIndex must allow for that value.
TEST_F(SegmentTest, ReleasesOutsideTheBarGiveZeroOrAnIndexPastTheItems) {
    auto t = driver().touchDown({100, 520});
    driver().touchMove(t, {-30, 520});
    driver().touchUp(t);
    driver().runLoop();
    EXPECT_EQ(bar->currentIndex, 0);
    t = driver().touchDown({100, 520});
    driver().touchMove(t, {330, 520});
    driver().touchUp(t);
    driver().runLoop();
    EXPECT_EQ(bar->currentIndex, 2);
    EXPECT_EQ(actions, (std::vector<int>{0, 2}));
    // A cancelled touch keeps the index and draws nothing selected.
    t = driver().touchDown({30, 520});
    // touchIndex follows the finger and is -1 when no touch is down, while currentIndex holds the
    // last settled selection.
    EXPECT_EQ(bar->touchIndex(), 0);
    driver().touchCancel(t);
    EXPECT_EQ(bar->touchIndex(), -1);
    EXPECT_EQ(bar->currentIndex, 2);
}

class SwitchTest : public WidgetTest {
protected:
    std::shared_ptr<RWSwithControl> sw;
    int changes = 0;
    void SetUp() override {
        WidgetTest::SetUp();
        sw = RWSwithControl::create(gfx::Rect{100, 100, 60, 30});
        sw->addAction(ui::ControlEvent::ValueChanged, [this](ui::Control&) { ++changes; });
        window().addSubview(sw);
    }
};

TEST_F(SwitchTest, QuickTapsFlipAndLongPressesSettleOnTheirHalf) {
    EXPECT_FALSE(sw->isOn());
    // The knob is 28 wide with a margin of 1, so off is x 1 and on is 60 - 28 - 1 = 31.
    EXPECT_EQ(sw->knobImageView->frame(), gfx::Rect(1, 1, 28, 28));
    ASSERT_TRUE(driver().tap(*sw));
    // Gives the knob time to reach its end before its frame is compared.
    driver().wait(0.4);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sw->knobImageView->frame(), gfx::Rect(31, 1, 28, 28));

    // Held on the "on" half for a second: stays on, no event.
    auto t = driver().touchDown({150, 115});
    // A press this long no longer flips the switch; the half under the finger at release decides.
    // Here that is 150 - 100 = 50, right of the middle at 30.
    driver().wait(1);
    driver().touchUp(t);
    driver().wait(0.4);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);

    // Dragged to the off half and held: off.
    t = driver().touchDown({150, 115});
    // Now 10 inside the switch, on the off half.
    driver().touchMove(t, {110, 115});
    driver().wait(1);
    driver().touchUp(t);
    driver().wait(0.4);
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(changes, 2);

    // Setting the state in code sends no event, and the knob is in place without a wait.
    sw->setOn(true);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sw->knobImageView->frame(), gfx::Rect(31, 1, 28, 28));
}

using SmallViewsTest = WidgetTest;

TEST_F(SmallViewsTest, TheSavedBadgeHoldsItsAmountWholeAtItsAnchorAndHidesANilSaving) {
    struct Case {
        int32_t direction;
        gfx::Point anchor;
        const char* amount;
    };
    for (const Case& c : {Case{0, {295, 9}, "790"}, Case{0, {295, 9}, "12345"}, Case{1, {55, 30}, "416"}}) {
        SCOPED_TRACE(c.amount);
        // The host clips, so an amount running over its edges would really be cut, which the
        // drawn-text check below is there to notice.
        auto host = ui::View::create(gfx::Rect{0, 100, 320, 60});
        host->setClipsToBounds(true);
        app->window().addSubview(host);
        auto sheng = KXShengView::createWithDirectionHeight(c.direction, 20);
        host->addSubview(sheng);
        // The anchor and the limit are set before the amount, whose text then decides the width.
        // The anchored end stays put and the other end moves.
        sheng->setPointMaxWidth(c.anchor, 200);
        sheng->setSheng(c.amount);
        driver().runLoop();
        // Anchored where its owner put it: the right end for direction 0, the left for 1.
        EXPECT_NEAR(c.direction == 1 ? sheng->frame().x() : sheng->frame().maxX(), c.anchor.x, 1e-9);
        EXPECT_FALSE(sheng->isHidden());
        EXPECT_EQ(driver().drawnTextFault(c.amount), "");
        // The label must end before the margin kept free at the right of the badge.
        EXPECT_LE(sheng->shengLab->frame().maxX(), sheng->bounds().width() - sheng->right);
        // Nothing saved: no badge at all.
        sheng->setSheng("0");
        EXPECT_TRUE(sheng->isHidden());
        // Taken out so that the next case finds only its own badge in the window.
        host->removeFromSuperview();
    }
}

TEST_F(SmallViewsTest, SavedBadgeLabelsAndButtonsLayOutAsDrawn) {
    auto sheng = KXShengView::createWithDirectionHeight(1, 24);
    EXPECT_EQ(sheng->left, 19);
    sheng->setPointMaxWidth({100, 50}, 80);
    EXPECT_EQ(sheng->frame().origin, gfx::Point(100, 50));
    sheng->setSheng("省¥123456789");
    // Cut to the maximum width, the amount inside the picture's ends.
    EXPECT_NEAR(sheng->frame().width(), 80, 1e-9);
    EXPECT_EQ(sheng->frame().origin, gfx::Point(100, 50));
    EXPECT_NEAR(sheng->shengLab->frame().x(), 19, 1e-9);
    // The right margin is 24 * 29 / 72, about 9.67, so the label must end by about 70.33. The 72.0
    // matters: whole-number division would give 9 and let the label run to 71.
    EXPECT_LE(sheng->shengLab->frame().maxX(), 80 - 24 * 29 / 72.0);

    auto strike = KXStrikeThroughLabel::create(gfx::Rect{0, 0, 120, 20});
    strike->setText("¥99");
    // The text alone gives no bar; it appears once striking is enabled.
    EXPECT_TRUE(strike->strikeRect().isEmpty());
    strike->setTextAlignment(gfx::TextAlignment::Right);
    strike->setStrikeThroughEnabled(true);
    gfx::Rect bar = strike->strikeRect();
    // Right-aligned text ends at the label's edge whatever its font, so only the bar's right end
    // is compared. Its y is half the height, 20 / 2.
    EXPECT_EQ(bar.maxX(), 120);
    EXPECT_EQ(bar.y(), 10);
    EXPECT_EQ(strike->text(), "¥99");

    auto button = KXImageButton::create(gfx::Rect{0, 0, 80, 80});
    button->setTitleForState(std::string("钱包"), ui::ControlStateBit::Normal);
    button->spaceInTestAndImage = 4;
    button->layoutIfNeeded();
    // Without a picture the title sits where a zero-sized picture would end.
    EXPECT_EQ(button->titleLabel()->frame().x(), 0);
    // The spacing of 4 neither shifts the title sideways nor narrows it.
    EXPECT_EQ(button->titleLabel()->frame().width(), 80);

    // No target and no action, since only the look is checked.
    auto pill = UIButtonPillset::buttonWithStyleAndTitleAndFrameTargetAction(1, "默认", {0, 0, 60, 30}, {}, nullptr);
    // Half the height of 30, which makes the ends round.
    EXPECT_EQ(pill->cornerRadius(), 15);
    EXPECT_EQ(pill->titleColorForState(ui::ControlStateBit::Normal), gfx::Color::fromHex(0x3BBD79));
}
