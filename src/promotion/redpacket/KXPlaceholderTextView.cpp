/*
 * Keeps a grey label inside a text view and hides it when refreshPlaceholder finds text; the label
 * is made on the first setPlaceholder and placed during layout.
 */
#include "promotion/redpacket/KXPlaceholderTextView.h"

KXPlaceholderTextView::KXPlaceholderTextView(const gfx::Rect& frame) : ui::TextView(frame) {}

void KXPlaceholderTextView::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    // The label is created once; later calls change its text. It takes no touches, so a tap on it
    // reaches the text view.
    if (!label_) {
        label_ = ui::Label::create(gfx::Rect{});
        label_->setTextColor(gfx::Color::whiteLevel(0.7));
        label_->userInteractionEnabled = false;
        addSubview(label_);
    }
    label_->setText(text);
    setNeedsLayout();
    refreshPlaceholder();
}

void KXPlaceholderTextView::refreshPlaceholder() {
    if (label_) label_->setHidden(!text().empty());
}

bool KXPlaceholderTextView::placeholderShown() const { return label_ && !label_->isHidden(); }

void KXPlaceholderTextView::layoutSubviews() {
    ui::TextView::layoutSubviews();
    if (!label_) return;
    label_->setFont(font);
    label_->setFrame({textContainerInset.left + 4, textContainerInset.top, bounds().width() - 20, font.lineHeight()});
    refreshPlaceholder();
}
