/*
 * Edits, lays out and draws wrapped text inside a scroll view. Insertions, deletions and committed
 * compositions go through replace, which asks the delegate, changes the text, moves the caret,
 * measures again and then reports the change. setText, setAttributedText and setMarkedText change
 * the text without asking. Becoming and resigning first responder show and hide the keyboard and
 * bracket the editing state.
 */
#include "platform/ui/TextView.h"

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/Window.h"

namespace ui {

TextView::TextView(const gfx::Rect& frame) : ScrollView(frame) {
    setBackgroundColor(gfx::Color::white());
    // Lines past its bounds are scrolled to, not drawn over what lies below.
    setClipsToBounds(true);
}

// Programmatic: the delegate is neither asked nor told. Rich text and any composition are dropped,
// and the caret goes to the end.
void TextView::setText(const std::string& text) {
    text_ = text;
    attributed_.reset();
    marked_.reset();
    selection_ = {fnd::u16len(text_), 0};
    updateContentSize();
}

void TextView::setAttributedText(std::optional<gfx::AttributedString> text) {
    // The plain copy is taken before the move below empties the argument; lengths and ranges are
    // counted in this copy.
    text_ = text ? text->text : std::string();
    attributed_ = std::move(text);
    marked_.reset();
    selection_ = {fnd::u16len(text_), 0};
    updateContentSize();
}

gfx::TextLayout TextView::textLayout() const {
    gfx::TextLayout layout = attributed_ ? gfx::TextLayout(*attributed_) : gfx::TextLayout(text_, font, textColor);
    layout.setAlignment(textAlignment);
    layout.setLineBreakMode(gfx::LineBreakMode::WordWrap);
    // At least one point wide: with side insets of 5 each, a view of zero width would otherwise
    // ask for -10.
    layout.setMaxWidth(std::max(1.0, bounds().width() - textContainerInset.left - textContainerInset.right));
    return layout;
}

void TextView::updateContentSize() {
    gfx::Size s = textLayout().size();
    setContentSize({bounds().width(), s.height + textContainerInset.top + textContainerInset.bottom});
    setNeedsDisplay();
}

bool TextView::replace(TextRange range, const std::string& text) {
    // Holds the view while the delegate runs, as its answer may drop the last other reference; it
    // is also the object of the notification.
    auto keep = self<TextView>();
    // Clamped before the question, so the delegate sees a range that fits the current text.
    range = range.clamped(fnd::u16len(text_));
    if (auto d = delegate_.lock(); d && !d->textViewShouldChangeTextInRange(*this, range, text)) return false;
    text_ = TextRange::replace(text_, range, text);
    attributed_.reset();  // typing edits plain text
    // The caret lands after the new text: two units put in at 3 leave it at 5.
    selection_ = {range.location + fnd::u16len(text), 0};
    updateContentSize();
    // Locked again, because the delegate may have gone away since it was asked.
    if (auto d = delegate_.lock()) d->textViewDidChange(*this);
    fnd::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, keep);
    return true;
}

void TextView::insertText(const std::string& text) {
    // While composing, the new text takes the place of the marked text, not of the selection.
    TextRange r = marked_ ? *marked_ : selection_;
    marked_.reset();
    replace(r, text);
}

void TextView::deleteBackward() {
    TextRange r = marked_ ? *marked_ : selection_;
    marked_.reset();
    if (r.length == 0) {
        if (r.location == 0) return;
        std::u16string u = fnd::toU16(text_);
        size_t start = r.location - 1;
        // Steps over a whole surrogate pair: in "a😀" with the caret at 3, start goes from 2 to 1
        // and the range becomes {1, 2}.
        if (start > 0 && u[start] >= 0xDC00 && u[start] <= 0xDFFF) --start;
        r = {start, r.location - start};
    }
    replace(r, "");
}

void TextView::setSelectedRange(TextRange r) {
    selection_ = r.clamped(fnd::u16len(text_));
    if (auto d = delegate_.lock()) d->textViewDidChangeSelection(*this);
}

// Swaps the previous composition, or the selection, for the new one without asking the delegate;
// the question comes when unmarkText commits it.
void TextView::setMarkedText(const std::string& text) {
    TextRange r = (marked_ ? *marked_ : selection_).clamped(fnd::u16len(text_));
    text_ = TextRange::replace(text_, r, text);
    marked_ = TextRange{r.location, fnd::u16len(text)};
    selection_ = {r.location + fnd::u16len(text), 0};
    updateContentSize();
}

void TextView::unmarkText() {
    if (!marked_) return;
    TextRange r = *marked_;
    std::string committed = fnd::u16substr(text_, r.location, r.length);
    // The composed text is taken out and put back through replace, so the delegate judges it as an
    // ordinary insertion. On a veto it stays out, and only the size is left to update.
    text_ = TextRange::replace(text_, r, "");
    marked_.reset();
    selection_ = {r.location, 0};
    if (!replace({r.location, 0}, committed)) updateContentSize();
}

bool TextView::becomeFirstResponder() {
    // A view that is already editing answers true without asking the delegate again.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate_.lock(); d && !d->textViewShouldBeginEditing(*this)) return false;
    return ScrollView::becomeFirstResponder();
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = delegate_.lock(); d && !d->textViewShouldEndEditing(*this)) return false;
    return ScrollView::resignFirstResponder();
}

void TextView::didBecomeFirstResponder() {
    editing_ = true;
    selection_ = {fnd::u16len(text_), 0};
    Keyboard::shared().show(window().get());
    if (auto d = delegate_.lock()) d->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder() {
    editing_ = false;
    // Commits the open composition first, so the delegate hears of that change before the end of
    // editing.
    if (marked_) unmarkText();
    // When another responder is taking over, the keyboard stays up.
    if (!Responder::isHandingOver()) Keyboard::shared().hide();
    if (auto d = delegate_.lock()) d->textViewDidEndEditing(*this);
}

void TextView::touchesEnded(const Touches&, const Event&) {
    if (editable && !editing_) becomeFirstResponder();
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    gfx::Size s = textLayout().size();
    double h = s.height + textContainerInset.top + textContainerInset.bottom;
    // The wrapped height depends on the width, so it is worked out again at layout; an unchanged
    // size is not set again.
    if (contentSize().height != h || contentSize().width != bounds().width()) setContentSize({bounds().width(), h});
}

std::vector<View::PaintedText> TextView::paintedTexts() const {
    if (text_.empty()) return {};
    gfx::TextLayout layout = textLayout();
    PaintedText t = paintedText(layout, {textContainerInset.left, textContainerInset.top});
    // Half a point of slack keeps rounding from counting as a cut: 100.4 points of text in a
    // height of 100 is not cut.
    if (!isScrollEnabled() &&
        layout.size().height + textContainerInset.top + textContainerInset.bottom > bounds().height() + 0.5)
        t.cut = true;
    return {t};
}

void TextView::draw(gfx::Context& ctx, const gfx::Rect&) {
    textLayout().draw(ctx, {textContainerInset.left, textContainerInset.top});
}

}  // namespace ui
