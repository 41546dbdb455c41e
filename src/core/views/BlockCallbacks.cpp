/*
 * Lets alerts, action sheets and controls report to blocks. For alerts and sheets, config puts an
 * attached ButtonBlockDelegate in place of the current delegate; a click runs the block and then
 * restores the earlier delegate, and the show functions call config first. For controls, an
 * attached ControlHandlers table maps event names to blocks, and one registered action per listed
 * event looks its block up through callActionBlock. Attaching these objects ties them to the view
 * they serve.
 */
#include "core/views/BlockCallbacks.h"

#include <map>
#include <utility>

#include "core/views/ViewAttachments.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"

namespace {
constexpr const char* kButtonBlockKey = "BUIView.completion";
constexpr const char* kHandlerTableKey = "BUIControl.handlers";

// The alert's or sheet's own delegate while a block is set up.
class ButtonBlockDelegate : public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
public:
    ButtonIndexBlock block;
    std::weak_ptr<ui::AlertViewDelegate> rememberedAlertDelegate;
    std::weak_ptr<ui::ActionSheetDelegate> rememberedSheetDelegate;
    // Set by the first config. Without it a second config would remember this delegate itself as
    // the earlier one, and the click would put it back.
    bool remembered = false;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override {
        if (!block) return;
        block(index);
        alert.delegate = rememberedAlertDelegate;
    }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override {
        if (!block) return;
        block(index);
        // With the earlier delegate back in place, it can hear what the sheet reports after the
        // click, such as its dismissal.
        sheet.delegate = rememberedSheetDelegate;
    }
};

std::shared_ptr<ButtonBlockDelegate> buttonBlockDelegate(ui::View& v) {
    return attachedOrMake<ButtonBlockDelegate>(v, kButtonBlockKey,
                                               [] { return std::make_shared<ButtonBlockDelegate>(); });
}

// Hears the sheet's dismissal, after it has left the screen.
class SheetDismissDelegate : public ui::ActionSheetDelegate {
public:
    std::function<void(ui::ActionSheet&, int)> block;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override {
        if (!block) return;
        // Calling a copy keeps the running function alive if the block is replaced meanwhile.
        auto fn = block;
        fn(sheet, index);
    }
};

// Both maps use the name from eventName as key. An entry in actionIds means the control already
// has an action for that event, even if the block has since been replaced.
struct ControlHandlers {
    std::map<std::string, ControlActionBlock> blocks;
    std::map<std::string, int> actionIds;
};

// Lookups compare the whole value and do not test bits: 65 (touch down plus touch up inside) has
// no entry, while 0xFFF has one of its own.
const std::vector<std::pair<ui::ControlEvents, const char*>>& eventNames() {
    static const std::vector<std::pair<ui::ControlEvents, const char*>> names = {
        {1, "UIControlEventTouchDown"},
        {2, "UIControlEventTouchDownRepeat"},
        {4, "UIControlEventTouchDragInside"},
        {8, "UIControlEventTouchDragOutside"},
        {16, "UIControlEventTouchDragEnter"},
        {32, "UIControlEventTouchDragExit"},
        {64, "UIControlEventTouchUpInside"},
        {128, "UIControlEventTouchUpOutside"},
        {256, "UIControlEventTouchCancel"},
        {4096, "UIControlEventValueChanged"},
        {0x10000, "UIControlEventEditingDidBegin"},
        {0x20000, "UIControlEventEditingChanged"},
        {0x40000, "UIControlEventEditingDidEnd"},
        {0x80000, "UIControlEventEditingDidEndOnExit"},
        {0xFFF, "UIControlEventAllTouchEvents"},
        {0xF0000, "UIControlEventAllEditingEvents"},
        {0xF000000, "UIControlEventApplicationReserved"},
        {0xF0000000, "UIControlEventSystemReserved"},
        {0xFFFFFFFF, "UIControlEventAllEvents"},
    };
    return names;
}
}  // namespace

void config(ui::AlertView& alert, ButtonIndexBlock block) {
    // An empty block leaves the current delegate in place, so the show functions still show the
    // alert and it reports as before.
    if (!block) return;
    auto d = buttonBlockDelegate(alert);
    if (!d->remembered) {
        d->rememberedAlertDelegate = alert.delegate;
        d->remembered = true;
    }
    alert.delegate = std::static_pointer_cast<ui::AlertViewDelegate>(d);
    d->block = std::move(block);
}

void config(ui::ActionSheet& sheet, ButtonIndexBlock block) {
    if (!block) return;
    auto d = buttonBlockDelegate(sheet);
    if (!d->remembered) {
        d->rememberedSheetDelegate = sheet.delegate;
        d->remembered = true;
    }
    sheet.delegate = std::static_pointer_cast<ui::ActionSheetDelegate>(d);
    d->block = std::move(block);
}

void showWithCompletionHandler(ui::AlertView& alert, ButtonIndexBlock block) {
    config(alert, std::move(block));
    alert.show();
}

void showWithCompletionHandler(ui::ActionSheet& sheet, ButtonIndexBlock block) {
    config(sheet, std::move(block));
    sheet.show();
}

void showInViewWithCompletionHandler(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& view,
                                     ButtonIndexBlock block) {
    config(sheet, std::move(block));
    sheet.showInView(view);
}

void showFromToolbarWithCompletionHandler(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& toolbar,
                                          ButtonIndexBlock block) {
    showInViewWithCompletionHandler(sheet, toolbar, std::move(block));
}

void showFromTabBarWithCompletionHandler(ui::ActionSheet& sheet, const std::shared_ptr<ui::View>& tabBar,
                                         ButtonIndexBlock block) {
    showInViewWithCompletionHandler(sheet, tabBar, std::move(block));
}

// The rectangle and the animation flag have no effect; the sheet is shown as showInView does it.
void showFromRectInViewAnimatedWithCompletionHandler(ui::ActionSheet& sheet, const gfx::Rect&,
                                                     const std::shared_ptr<ui::View>& view, bool,
                                                     ButtonIndexBlock block) {
    showInViewWithCompletionHandler(sheet, view, std::move(block));
}

void showFromBarButtonItemAnimatedWithCompletionHandler(ui::ActionSheet& sheet, const ui::BarButtonItem&, bool,
                                                        ButtonIndexBlock block) {
    showWithCompletionHandler(sheet, std::move(block));
}

std::string eventName(ui::ControlEvents event) {
    for (auto& [value, name] : eventNames())
        if (value == event) return name;
    // Unlisted values share this name, and eventWithName turns it into 0xFFFFFFFF, so such a value
    // does not survive the way there and back.
    return "description";
}

ui::ControlEvents eventWithName(const std::string& name) {
    for (auto& [value, n] : eventNames())
        if (name == n) return value;
    return 0xFFFFFFFF;
}

void handleControlEventWithBlock(ui::Control& control, ui::ControlEvents event, ControlActionBlock block) {
    auto handlers =
        attachedOrMake<ControlHandlers>(control, kHandlerTableKey, [] { return std::make_shared<ControlHandlers>(); });
    std::string name = eventName(event);
    // A second call for the same event just swaps the block; the action registered before finds
    // the new one when it fires.
    handlers->blocks[name] = std::move(block);
    // A value without an entry of its own sends an action that is no handler.
    if (name == "description" || handlers->actionIds.count(name)) return;
    // The action is kept by the control, so a strong pointer in it would form a cycle that keeps
    // the control alive.
    std::weak_ptr<ui::Control> weak = control.self<ui::Control>();
    handlers->actionIds[name] = control.addAction(event, [weak, event](ui::Control&) {
        if (auto c = weak.lock()) callActionBlock(*c, event);
    });
}

void removeHandlerForEvent(ui::Control& control, ui::ControlEvents event) {
    auto handlers = attached<ControlHandlers>(control, kHandlerTableKey);
    if (!handlers) return;
    std::string name = eventName(event);
    handlers->blocks.erase(name);
    if (auto it = handlers->actionIds.find(name); it != handlers->actionIds.end()) {
        control.removeAction(it->second);
        // Forgetting the id lets a later handleControlEventWithBlock register a new action instead
        // of taking the event as already served.
        handlers->actionIds.erase(it);
    }
}

void callActionBlock(ui::Control& control, ui::ControlEvents event) {
    auto handlers = attached<ControlHandlers>(control, kHandlerTableKey);
    if (!handlers) return;
    auto it = handlers->blocks.find(eventName(event));
    if (it == handlers->blocks.end() || !it->second) return;
    // A copy: the block may replace itself.
    auto block = it->second;
    block(control);
}

std::shared_ptr<ui::ActionSheet> bk_actionSheetCustomWithTitleButtonTitlesDestructiveTitleCancelTitleAndDidDismissBlock(
    const std::string& title, const std::optional<std::vector<std::string>>& buttonTitles,
    const std::optional<std::string>& destructiveTitle, const std::optional<std::string>& cancelTitle,
    std::function<void(ui::ActionSheet& sheet, int buttonIndex)> didDismiss) {
    auto sheet = ui::ActionSheet::create();
    sheet->title = title;
    if (buttonTitles)
        for (auto& t : *buttonTitles) sheet->addButtonWithTitle(t);
    // The order of adding sets the button order: with two titles, the destructive button comes
    // third and the cancel button fourth. An absent title leaves its index field as create() set
    // it.
    if (destructiveTitle) sheet->destructiveButtonIndex = sheet->addButtonWithTitle(*destructiveTitle);
    if (cancelTitle) sheet->cancelButtonIndex = sheet->addButtonWithTitle(*cancelTitle);
    auto d = std::make_shared<SheetDismissDelegate>();
    d->block = std::move(didDismiss);
    sheet->delegate = d;
    // The sheet's delegate field holds only a weak pointer, so without this attachment d would be
    // gone when the function returns.
    setAttachedObject(*sheet, "ActionSheetCommon.didDismiss", d);
    return sheet;
}
