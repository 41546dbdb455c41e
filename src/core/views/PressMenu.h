#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ui {
class View;
}

// A long-press edit menu on any view whose entries call one block with the
// chosen index and title. Entry i is the action "easePressMenuClicked_i:".
using PressMenuBlock = std::function<void(int index, const std::string& title)>;

// Turns interaction on and adds the long press (once) that opens the menu.
void addPressMenuTitlesMenuClickedBlock(ui::View& view, const std::vector<std::string>& titles, PressMenuBlock block);
// Opens the menu at once.
void showMenuTitlesMenuClickedBlock(ui::View& view, const std::vector<std::string>& titles, PressMenuBlock block);
// Hides the menu and forgets the recognizer, the block and the titles.
void removePressMenu(ui::View& view);
bool isMenuVCVisible(const ui::View& view);
// While a block is stored: exactly the menu's own actions.
bool canPerformActionWithSender(const ui::View& view, const std::string& action);
// Runs the block for the entry the action names.
void pressMenuClicked(ui::View& view, const std::string& action);
