/*
 * Builds the labels and alerts and does the text measuring and splitting that the wish-pool
 * screens have in common.
 */
#include "promotion/desire/DesireUi.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"

namespace desire {

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text, double size, const gfx::Color& color,
                                 bool bold, gfx::TextAlignment alignment) {
    auto l = ui::Label::create(frame);
    l->setText(text);
    l->setFont(bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size));
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

// The result fits a label only if that label uses the same font and breaks lines the same way.
double textHeight(const std::string& text, double width) {
    // An empty text takes no room, not the height of one line.
    if (text.empty()) return 0;
    gfx::TextLayout layout(text, gfx::Font::system(14));
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setMaxWidth(width);
    return layout.size().height;
}

// "ab cd" gives "ab"; a text that starts with a blank gives an empty one.
std::string datePart(const std::string& text) {
    auto blank = text.find(' ');
    return blank == std::string::npos ? text : text.substr(0, blank);
}

void note(const std::string& message, const std::string& button) {
    ui::AlertView::createWith("", message, {}, button)->show();
}

}  // namespace desire
