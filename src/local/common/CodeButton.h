#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace local {

// The round button that opens the member's pay code, floating over a merchant list or map.
std::shared_ptr<ui::ImageView> payCodeButton(const gfx::Rect& frame, const std::string& testId,
                                             std::function<void()> tapped);

}  // namespace local
