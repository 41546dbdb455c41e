/*
 * Gives a plain view a long-press menu by attaching one state object to it, which the functions
 * here share. Opening the menu turns each title into an item whose handler sends a numbered action
 * name to pressMenuClicked, and that function parses the number back and calls the stored block.
 * Titles and block are read when the menu opens or an entry is chosen, so a later call can replace
 * them without a new recognizer.
 */
#include "core/views/PressMenu.h"

#include <memory>

#include "core/views/ViewAttachments.h"
#include "platform/foundation/Value.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/View.h"

namespace {
constexpr const char* kPressMenuKey = "PressMenu";
// openMenu builds action names from this prefix and menuActionIndex takes them apart, so the two
// must keep the same format.
constexpr const char* kMenuActionPrefix = "easePressMenuClicked_";

struct PressMenuState {
    std::vector<std::string> menuTitles;
    PressMenuBlock menuClickedBlock;
    std::shared_ptr<ui::LongPressGestureRecognizer> pressGR;
    // Set when openMenu shows the menu and cleared in removePressMenu, not when the menu closes in
    // another way; isMenuVCVisible therefore asks the controller as well.
    bool menuVC = false;
};

std::shared_ptr<PressMenuState> pressMenuState(ui::View& view) {
    return attachedOrMake<PressMenuState>(view, kPressMenuKey, [] { return std::make_shared<PressMenuState>(); });
}

// The entry index an action names, or -1.
int menuActionIndex(const std::string& action) {
    std::string prefix = kMenuActionPrefix;
    if (action.compare(0, prefix.size(), prefix) != 0) return -1;
    std::string rest = action.substr(prefix.size());
    // "easePressMenuClicked_12:" leaves "12:" here, then "12", and gives 12; without the colon the
    // name is refused.
    if (rest.empty() || rest.back() != ':') return -1;
    rest.pop_back();
    // Digits alone pass, so a sign or a space, as in "-1", is refused before the conversion.
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos) return -1;
    return fnd::intValue(rest);
}

void openMenu(ui::View& view) {
    auto state = pressMenuState(view);
    view.becomeFirstResponder();
    std::vector<ui::MenuItem> items;
    // The items go to a shared controller that may outlive the view, so their handlers hold it
    // weakly and do nothing once it is gone.
    std::weak_ptr<ui::View> weak = view.self<ui::View>();
    for (size_t i = 0; i < state->menuTitles.size(); ++i) {
        std::string action = kMenuActionPrefix + std::to_string(i) + ":";
        items.push_back({state->menuTitles[i], [weak, action] {
                             if (auto v = weak.lock()) pressMenuClicked(*v, action);
                         }});
    }
    auto& menu = ui::MenuController::shared();
    menu.setMenuItems(std::move(items));
    menu.setTargetRect(view.frame(), view.superview());
    menu.setMenuVisible(true, true);
    state->menuVC = true;
}
}  // namespace

void addPressMenuTitlesMenuClickedBlock(ui::View& view, const std::vector<std::string>& titles, PressMenuBlock block) {
    view.userInteractionEnabled = true;
    auto state = pressMenuState(view);
    state->menuClickedBlock = std::move(block);
    state->menuTitles = titles;
    // A second call has just replaced the block and titles; the recognizer already on the view
    // reads them at the next press.
    if (state->pressGR) return;
    std::weak_ptr<ui::View> weak = view.self<ui::View>();
    state->pressGR = ui::LongPressGestureRecognizer::create([weak](ui::GestureRecognizer& g) {
        auto v = weak.lock();
        if (v && g.state() == ui::GestureState::Began) openMenu(*v);
    });
    view.addGestureRecognizer(state->pressGR);
}

void showMenuTitlesMenuClickedBlock(ui::View& view, const std::vector<std::string>& titles, PressMenuBlock block) {
    auto state = pressMenuState(view);
    state->menuClickedBlock = std::move(block);
    state->menuTitles = titles;
    openMenu(view);
}

void removePressMenu(ui::View& view) {
    auto state = attached<PressMenuState>(view, kPressMenuKey);
    if (!state) return;
    if (state->menuVC) {
        ui::MenuController::shared().setMenuVisible(false, true);
        state->menuVC = false;
    }
    if (state->pressGR) {
        view.removeGestureRecognizer(state->pressGR.get());
        state->pressGR = nullptr;
    }
    state->menuClickedBlock = nullptr;
    state->menuTitles.clear();
}

bool isMenuVCVisible(const ui::View& view) {
    auto state = attached<PressMenuState>(view, kPressMenuKey);
    return state && state->menuVC && ui::MenuController::shared().isMenuVisible();
}

bool canPerformActionWithSender(const ui::View& view, const std::string& action) {
    auto state = attached<PressMenuState>(view, kPressMenuKey);
    if (!state || !state->menuClickedBlock) return false;
    int index = menuActionIndex(action);
    return index >= 0 && index < static_cast<int>(state->menuTitles.size());
}

void pressMenuClicked(ui::View& view, const std::string& action) {
    auto state = attached<PressMenuState>(view, kPressMenuKey);
    if (!state) return;
    int index = menuActionIndex(action);
    if (index < 0 || index >= static_cast<int>(state->menuTitles.size()) || !state->menuClickedBlock) return;
    // The copy keeps the callable alive while it runs, even if it calls removePressMenu or stores
    // another block.
    auto block = state->menuClickedBlock;
    block(index, state->menuTitles[static_cast<size_t>(index)]);
}
