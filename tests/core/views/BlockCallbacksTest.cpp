/*
 * Drives alerts, action sheets, controls and long-press menus through a simulated app and checks
 * that the callback attached to each one hears the right event. A test builds the widget, attaches
 * a lambda that writes to local variables, lets the app's driver press something by its title,
 * then reads those variables. The lambdas capture by reference, so the locals have to outlive the
 * widget's use. Button indexes are the main thing checked, since alerts and sheets number their
 * buttons differently.
 */
#include <gtest/gtest.h>

#include "core/views/BlockCallbacks.h"
#include "platform/testing/App.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"

namespace {
// Plays the screen that owns an alert. An empty clicks list proves that a press went to the block
// instead, and a filled one that it reached the delegate as usual.
struct RecordingAlertDelegate : ui::AlertViewDelegate {
    std::vector<int> clicks;
    void alertViewClickedButtonAtIndex(ui::AlertView&, int index) override { clicks.push_back(index); }
};
}  // namespace

TEST(BlockCallbacks, AlertBlockGetsTheIndexAndTheDelegateComesBack) {
    testing::App app;
    auto screen = std::make_shared<RecordingAlertDelegate>();
    auto alert = ui::AlertView::createWith("提示", "找回成功，请重新登录", screen, std::string("取消"), {"确定"});
    std::vector<int> pressed;
    showWithCompletionHandler(*alert, [&](int index) { pressed.push_back(index); });
    EXPECT_TRUE(app.driver().answerAlert("确定"));
    // The cancel button holds index 0 in an alert, so the first other button is 1.
    EXPECT_EQ(pressed, std::vector<int>{1});
    EXPECT_TRUE(screen->clicks.empty()) << "only the block hears the press";
    // The delegate is held weakly, so screen must stay alive in this test for lock() to return it.
    // Getting it back shows that the block's takeover lasts for one showing only.
    EXPECT_EQ(alert->delegate.lock(), screen);

    auto plain = ui::AlertView::createWith("提示", "", screen, std::string("取消"));
    showWithCompletionHandler(*plain, nullptr);
    EXPECT_EQ(plain->delegate.lock(), screen) << "no block, no delegate change";
    EXPECT_TRUE(app.driver().answerAlert("取消"));
    EXPECT_EQ(screen->clicks, std::vector<int>{0});
}

TEST(BlockCallbacks, SheetBlockGetsTheIndexWhereverItIsShownFrom) {
    using Show = std::function<void(ui::ActionSheet&, std::shared_ptr<ui::View>, ButtonIndexBlock)>;
    auto item = ui::BarButtonItem::createWithTitle("更多");
    // Wraps the different ways of showing a sheet in one signature so that a single loop can test
    // them all. Entries that need no view ignore that argument, and the last one captures item by
    // reference.
    std::vector<Show> shows{
        [](ui::ActionSheet& s, std::shared_ptr<ui::View> v, ButtonIndexBlock b) {
            showInViewWithCompletionHandler(s, v, b);
        },
        [](ui::ActionSheet& s, std::shared_ptr<ui::View>, ButtonIndexBlock b) { showWithCompletionHandler(s, b); },
        [](ui::ActionSheet& s, std::shared_ptr<ui::View> v, ButtonIndexBlock b) {
            showFromToolbarWithCompletionHandler(s, v, b);
        },
        [](ui::ActionSheet& s, std::shared_ptr<ui::View> v, ButtonIndexBlock b) {
            showFromTabBarWithCompletionHandler(s, v, b);
        },
        [](ui::ActionSheet& s, std::shared_ptr<ui::View> v, ButtonIndexBlock b) {
            showFromRectInViewAnimatedWithCompletionHandler(s, {0, 0, 10, 10}, v, true, b);
        },
        [&](ui::ActionSheet& s, std::shared_ptr<ui::View>, ButtonIndexBlock b) {
            showFromBarButtonItemAnimatedWithCompletionHandler(s, *item, true, b);
        },
    };
    for (auto& show : shows) {
        testing::App app;
        auto sheet = ui::ActionSheet::createWith("", {}, std::string("取消"), std::nullopt, {"A", "B"});
        // No button has index -1, so a callback that never ran cannot pass for a press on button
        // 0.
        int pressed = -1;
        show(*sheet, app.windowPtr(), [&](int index) { pressed = index; });
        EXPECT_TRUE(app.driver().answerAlert("B"));
        // Unlike in an alert, cancel does not come first here: A is 0 and B is 1. Were cancel
        // numbered first, B would be 2.
        EXPECT_EQ(pressed, 1);
    }
}

TEST(BlockCallbacks, ControlKeepsOneBlockPerEvent) {
    testing::App app;
    auto button = ui::Button::create(gfx::Rect{20, 100, 120, 44});
    button->setTitleForState("提交", ui::ControlStateBit::Normal);
    app.window().addSubview(button);
    int first = 0, second = 0, combined = 0, anyTouch = 0;
    handleControlEventWithBlock(*button, ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++first; });
    // The same control and event as the line above, so this block replaces the first one; after
    // the tap first is still 0 and second is 1.
    handleControlEventWithBlock(*button, ui::ControlEvent::TouchUpInside, [&](ui::Control&) { ++second; });
    // The two flags combine to 1 + 64 = 65, which is no single event and gets the name
    // "description". The block stored under that name neither runs nor displaces the TouchUpInside
    // block.
    handleControlEventWithBlock(*button, ui::ControlEvent::TouchDown | ui::ControlEvent::TouchUpInside,
                                [&](ui::Control&) { ++combined; });
    handleControlEventWithBlock(*button, ui::ControlEvent::AllTouchEvents, [&](ui::Control&) { ++anyTouch; });
    EXPECT_TRUE(app.driver().tap("提交"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(combined, 0) << "kept under \"description\", never called";
    // One tap sends several touch events, and each one inside the mask runs the block, hence a
    // lower bound and not an exact count.
    EXPECT_GE(anyTouch, 2) << "touch down and touch up inside";

    removeHandlerForEvent(*button, ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(app.driver().tap("提交"));
    EXPECT_EQ(second, 1);
}

TEST(BlockCallbacks, EventNames) {
    EXPECT_EQ(eventName(ui::ControlEvent::TouchUpInside), "UIControlEventTouchUpInside");
    EXPECT_EQ(eventName(65), "description");
    EXPECT_EQ(eventWithName("UIControlEventValueChanged"), 4096u);
    EXPECT_EQ(eventWithName("UIControlEventAllEvents"), 0xFFFFFFFFu);
    // An unknown name gives the same value as UIControlEventAllEvents, so a caller cannot tell the
    // two apart by the result.
    EXPECT_EQ(eventWithName("nothing"), 0xFFFFFFFFu);
    // Names and values must convert both ways without loss for single events and for the group
    // masks. A mix such as 65 cannot be in this list, as its name does not lead back to it.
    for (ui::ControlEvents e : {1u, 2u, 64u, 4096u, 0x80000u, 0xFFFu, 0xF0000u, 0xF0000000u})
        EXPECT_EQ(eventWithName(eventName(e)), e);
}

TEST(BlockCallbacks, SheetFromTitlesCountsTitlesThenDestructiveThenCancel) {
    struct Case {
        std::optional<std::string> destructive;
        const char* press;
        int expected;
    } cases[] = {
        {std::nullopt, "A", 0},           {std::nullopt, "B", 1},        {std::nullopt, "C", 2},
        {std::string("删除"), "删除", 2}, {std::string("删除"), "C", 3},
    };
    for (auto& c : cases) {
        testing::App app;
        int got = -1;
        auto sheet = bk_actionSheetCustomWithTitleButtonTitlesDestructiveTitleCancelTitleAndDidDismissBlock(
            "", std::vector<std::string>{"A", "B"}, c.destructive, std::string("C"),
            [&](ui::ActionSheet& s, int index) {
                EXPECT_FALSE(s.isVisible()) << "told after the sheet has gone";
                got = index;
            });
        // The function only builds the sheet; nothing appears until the caller runs show().
        EXPECT_FALSE(sheet->isVisible());
        sheet->show();
        EXPECT_TRUE(app.driver().answerAlert(c.press));
        EXPECT_EQ(got, c.expected) << c.press;
    }
}

#include "core/views/PressMenu.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuController.h"

TEST(PressMenu, LongPressOpensTheEntriesAndChoosingOneCallsBack) {
    testing::App app;
    auto label = ui::Label::create(gfx::Rect{40, 200, 200, 40});
    label->setText("订单号 1234");
    // Switched off on purpose, so that the check after attaching the menu proves that attaching
    // switches it on. Without it the label would not receive the long press.
    label->userInteractionEnabled = false;
    app.window().addSubview(label);
    int chosen = -1;
    std::string chosenTitle;
    addPressMenuTitlesMenuClickedBlock(*label, {"复制", "分享", "删除"}, [&](int index, const std::string& title) {
        chosen = index;
        chosenTitle = title;
    });
    EXPECT_TRUE(label->userInteractionEnabled);
    EXPECT_TRUE(app.driver().longPress(*label));
    EXPECT_TRUE(isMenuVCVisible(*label));
    auto buttons = ui::MenuController::shared().itemButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // The entry's index is part of the action name. Three titles allow 0 to 2, so 3 is refused,
    // and so is copy:, which keeps the standard entry out of this menu.
    EXPECT_TRUE(canPerformActionWithSender(*label, "easePressMenuClicked_2:"));
    EXPECT_FALSE(canPerformActionWithSender(*label, "easePressMenuClicked_3:"));
    EXPECT_FALSE(canPerformActionWithSender(*label, "copy:"));
    EXPECT_TRUE(app.driver().tap(*buttons[2]));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(chosenTitle, "删除");

    removePressMenu(*label);
    EXPECT_FALSE(canPerformActionWithSender(*label, "easePressMenuClicked_0:"));
    // The result of the press is ignored, because what matters is that no menu opens once it has
    // been removed.
    app.driver().longPress(*label);
    EXPECT_FALSE(ui::MenuController::shared().isMenuVisible());
    EXPECT_FALSE(isMenuVCVisible(*label));
}
