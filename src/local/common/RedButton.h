#pragma once
#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace local {

// The wide dark-red button of the pay screens ("确 认"), 42.5 points high.
std::shared_ptr<ui::Button> redButton(const std::string& title, const gfx::Rect& frame);

}  // namespace local
