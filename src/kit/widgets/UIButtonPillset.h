#pragma once
#include <memory>
#include <string>

#include "platform/ui/Button.h"

// Rounded pill styles for buttons, with fixed palette colours.
class UIButtonPillset {
public:
    static void pillsetStyle(ui::Button& b);
    static void defaultStyle(ui::Button& b);
    static void primaryStyle(ui::Button& b);
    static void successStyle(ui::Button& b);
    static void infoStyle(ui::Button& b);
    static void warningStyle(ui::Button& b);
    static void dangerStyle(ui::Button& b);
    // An image of the button's size filled with the colour.
    static gfx::Image buttonImageFromColor(const ui::Button& b, const gfx::Color& color);
    // Style index 0 to 6: pillset, default, primary, success, info, warning, danger.
    static std::shared_ptr<ui::Button> buttonWithStyleAndTitleAndFrameTargetAction(int style, const std::string& title,
                                                                                   const gfx::Rect& frame,
                                                                                   const std::weak_ptr<void>& target,
                                                                                   ui::Control::Action action);
};
