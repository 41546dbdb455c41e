#pragma once
#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/TextLayout.h"

namespace ui {
class Label;
}

// Pieces the wish-pool screens share.
namespace desire {
std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text, double size,
                                 const gfx::Color& color = gfx::Color::black(), bool bold = false,
                                 gfx::TextAlignment alignment = gfx::TextAlignment::Left);
// The height of a text in the 14-point font at a width, broken between characters.
double textHeight(const std::string& text, double width);
// The part of a "date time" text before its first blank, or the whole text.
std::string datePart(const std::string& text);
// An alert without title and one button.
void note(const std::string& message, const std::string& button);
}  // namespace desire
