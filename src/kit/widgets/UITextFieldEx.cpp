/*
 * Keeps the text of a field clear of its paddings and of a visible left view by turning one
 * rectangle into insets at each layout.
 */
#include "kit/widgets/UITextFieldEx.h"

gfx::Rect UITextFieldEx::textRectForBounds(const gfx::Rect& b) const {
    double left = 0;
    if (leftView && leftViewMode != ui::TextFieldViewMode::Never) left = leftView->frame().width();
    return {b.x() + left + leftPadding, b.y() + topPadding, b.width() - left - rightPadding - leftPadding,
            b.height() - bottomPadding};
}

void UITextFieldEx::layoutSubviews() {
    // The platform field places its text by insets: derive them from the rectangle.
    gfx::Rect b = bounds();
    gfx::Rect r = textRectForBounds(b);
    // Set before the base layout, which follows on the next line. A 30-point left view with
    // leftPadding 8 gives a left inset of 38.
    textInsets = {r.y() - b.y(), r.x() - b.x(), b.maxY() - r.maxY(), b.maxX() - r.maxX()};
    ui::TextField::layoutSubviews();
}

void UITextFieldEx::setIsActive(bool active) {
    setBorder(1, active ? gfx::Color(1.0, 152 / 255.0, 156 / 255.0) : gfx::Color::whiteLevel(0.91));
}
