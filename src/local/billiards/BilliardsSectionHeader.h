#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace billiards {

// A 44-point section header: a 20 x 20 picture 10 points from the left and the text in the
// 15-point system font 5 points right of it, both centred vertically.
std::shared_ptr<ui::View> sectionHeader(double width, const std::string& image, const std::string& text,
                                        const gfx::Color& background);

}  // namespace billiards
