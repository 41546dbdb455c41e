#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Rect.h"
#include "platform/ui/ControlEvents.h"

namespace ui {
class ActionSheet;
class BarButtonItem;
class AlertView;
class Control;
class View;
}  // namespace ui

// Alerts and action sheets that report the pressed button to one block.
// The set-up makes the alert or sheet its own delegate (remembering the
// delegate it had) and stores the block; a press calls the block with the
// button's index and gives the remembered delegate back.
using ButtonIndexBlock = std::function<void(int buttonIndex)>;

// With a block: set-up, then show; without: only show.
void showWithCompletionHandler(ui::AlertView& alert, ButtonIndexBlock block);
void showWithCompletionHandler(ui::ActionSheet& sheet, ButtonIndexBlock block);
void showInViewWithCompletionHandler(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& view,
                                     ButtonIndexBlock block);
// The sheet rises over the toolbar's, tab bar's or view's window here.
void showFromToolbarWithCompletionHandler(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& toolbar,
                                          ButtonIndexBlock block);
void showFromTabBarWithCompletionHandler(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& tabBar,
                                         ButtonIndexBlock block);
void showFromRectInViewAnimatedWithCompletionHandler(ui::ActionSheet& sheet, const gfx::Rect& rect,
                                                     const std::shared_ptr<ui::View>& view, bool animated,
                                                     ButtonIndexBlock block);
void showFromBarButtonItemAnimatedWithCompletionHandler(ui::ActionSheet& sheet, const ui::BarButtonItem& item,
                                                        bool animated, ButtonIndexBlock block);
// The set-up alone; nothing happens without a block.
void config(ui::AlertView& alert, ButtonIndexBlock block);
void config(ui::ActionSheet& sheet, ButtonIndexBlock block);

// One block per control event, kept by the event's name. Group values (all
// touch events, all editing events, all events) are entries of their own;
// a value that is no single entry is kept under "description" and never runs.
using ControlActionBlock = std::function<void(ui::Control& sender)>;
void handleControlEventWithBlock(ui::Control& control, ui::ControlEvents event, ControlActionBlock block);
void removeHandlerForEvent(ui::Control& control, ui::ControlEvents event);
void callActionBlock(ui::Control& control, ui::ControlEvents event);
// "UIControlEventTouchUpInside" and the others; "description" for any other value.
std::string eventName(ui::ControlEvents event);
// 0xFFFFFFFF for a name not in the table.
ui::ControlEvents eventWithName(const std::string& name);

// A sheet (not shown) with the titles from index 0, then the destructive and
// the cancel button; the block hears the sheet and the pressed index.
std::shared_ptr<ui::ActionSheet> bk_actionSheetCustomWithTitleButtonTitlesDestructiveTitleCancelTitleAndDidDismissBlock(
    const std::string& title, const std::optional<std::vector<std::string>>& buttonTitles,
    const std::optional<std::string>& destructiveTitle, const std::optional<std::string>& cancelTitle,
    std::function<void(ui::ActionSheet& sheet, int buttonIndex)> didDismiss);
