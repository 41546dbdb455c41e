#pragma once
#include <memory>
#include <string>

#include "platform/gfx/Rect.h"

namespace ui {
class Button;
class TableView;
}  // namespace ui

// The wide red action button of the sign-in family of screens ("开始", "登录",
// "下一步" ...): white title, the sign-in button images, a lighter disabled state.
std::shared_ptr<ui::Button> LoginV2Button(const std::string& title, const gfx::Rect& frame);

// The borderless table of those screens: 60-point rows on a clear background.
std::shared_ptr<ui::TableView> LoginV2Table(const gfx::Rect& bounds);
