/*
 * Holds a field's text, selection and marked (still composing) range, and derives its layout and
 * painting from them. Ranges count UTF-16 units, so text lengths are taken with fnd::u16len.
 * Typing, deleting and committing a composition meet in replace, which asks the delegate before
 * changing anything and announces the result; setText goes around it. Gaining or losing focus
 * flips editing_, which decides the side views shown and whether text may wrap or scroll. textRect
 * and shownLayout serve both drawing and the caret helpers, which keeps them aligned.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/ca/Layer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/TextFieldCaret.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kClearButtonSize = 19;
}

// The button is 27 points square and starts hidden; layoutSubviews decides when it appears and
// connects its action.
TextField::TextField(const gfx::Rect& frame) : Control(frame) {
    clearButton_ = Button::create(gfx::Rect{0, 0, kClearButtonSize + 8, kClearButtonSize + 8});
    clearButton_->setTitleForState("×", ControlStateBit::Normal);
    clearButton_->setTitleColorForState(gfx::Color::gray(), ControlStateBit::Normal);
    clearButton_->testId = "textfield.clear";
    clearButton_->setHidden(true);
    addSubview(clearButton_);
}

void TextField::setBorderStyle(TextBorderStyle s) {
    borderStyle_ = s;
    switch (s) {
        case TextBorderStyle::None:
            setBorder(0, gfx::Color::black());
            setCornerRadius(0);
            break;
        case TextBorderStyle::Line:
            setBorder(1, gfx::Color::black());
            setCornerRadius(0);
            break;
        case TextBorderStyle::Bezel:
            setBorder(1, gfx::Color::gray());
            setCornerRadius(0);
            break;
        case TextBorderStyle::RoundedRect:
            setBorder(0.5, gfx::Color::lightGray());
            setCornerRadius(5);
            // White is a fallback, so a background colour set earlier by the caller survives.
            if (!backgroundColor()) setBackgroundColor(gfx::Color::white());
            break;
    }
}

// Replaces everything without asking the delegate or sending EditingChanged. Any composition is
// dropped and the caret goes to the end.
void TextField::setText(const std::string& text) {
    text_ = text;
    marked_.reset();
    selection_ = {fnd::u16len(text_), 0};
    setNeedsLayout();
    setNeedsDisplay();
}

// Returns false, with the text untouched, when the delegate refuses.
bool TextField::replace(TextRange range, const std::string& replacement) {
    // Delegate and action handlers may release the last outside reference to the field; this one
    // keeps it alive until the method returns.
    auto keep = self<TextField>();
    // Clamping comes first so that the delegate is asked about the range that will be used.
    range = range.clamped(fnd::u16len(text_));
    if (auto d = delegate.lock(); d && !d->textFieldShouldChangeCharactersInRange(*this, range, replacement))
        return false;
    text_ = TextRange::replace(text_, range, replacement);
    // The caret lands after the new text: putting two units in place of the range {2, 3} leaves it
    // at 4.
    selection_ = {range.location + fnd::u16len(replacement), 0};
    setNeedsLayout();
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    fnd::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, self<TextField>());
    return true;
}

// A lone newline counts as the return key and is not inserted. Other text replaces the composition
// if there is one, otherwise the selection.
void TextField::insertText(const std::string& text) {
    if (text == "\n") return returnKey();
    TextRange r = marked_ ? *marked_ : selection_;
    marked_.reset();
    replace(r, text);
}

// Removes the whole composition if there is one, else the selection, else the character before the
// caret. At the start of the text with nothing selected it does nothing, and the delegate is not
// asked.
void TextField::deleteBackward() {
    if (marked_) {
        TextRange r = *marked_;
        marked_.reset();
        replace(r, "");
        return;
    }
    TextRange r = selection_;
    if (r.length == 0) {
        if (r.location == 0) return;
        std::u16string u = fnd::toU16(text_);
        // With "a" and one emoji the text is 3 units long. A caret at 3 gives start 2, the second
        // half of the pair, so start drops to 1 and two units are removed.
        size_t start = r.location - 1;
        // A surrogate pair goes as one character.
        if (start > 0 && u[start] >= 0xDC00 && u[start] <= 0xDFFF) --start;
        r = {start, r.location - start};
    }
    replace(r, "");
}

// The delegate can stop the action. This method neither changes the text nor gives up focus.
void TextField::returnKey() {
    auto keep = self<TextField>();
    auto d = delegate.lock();
    if (d && !d->textFieldShouldReturn(*this)) return;
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
}

void TextField::setSelectedRange(TextRange r) {
    selection_ = r.clamped(fnd::u16len(text_));
    setNeedsDisplay();
}

// Each update overwrites the previous composition, or the selection when one begins. If "k" is
// marked at 2 and "ka" arrives, the marked range becomes {2, 2} and the caret moves to 4.
void TextField::setMarkedText(const std::string& text) {
    TextRange r = marked_ ? *marked_ : selection_;
    r = r.clamped(fnd::u16len(text_));
    // Composition is not yet input: no delegate question.
    text_ = TextRange::replace(text_, r, text);
    marked_ = TextRange{r.location, fnd::u16len(text)};
    selection_ = {r.location + fnd::u16len(text), 0};
    setNeedsDisplay();
}

void TextField::unmarkText() {
    if (!marked_) return;
    // Committing the composition is input like any other.
    TextRange r = *marked_;
    // The composed text is taken out and offered again through replace, so the delegate sees a
    // plain insertion. With "abka" and {2, 2} marked, the text becomes "ab" and then "ka" is
    // inserted at 2.
    std::string committed = fnd::u16substr(text_, r.location, r.length);
    text_ = TextRange::replace(text_, r, "");
    selection_ = {r.location, 0};
    marked_.reset();
    // After a refusal the composition stays removed. replace returned before asking for a redraw,
    // so it is requested here.
    if (!replace({r.location, 0}, committed)) setNeedsDisplay();
}

// Asks the delegate's clear question instead of the one about changing characters, and works
// whether or not the field is being edited.
void TextField::clear() {
    auto d = delegate.lock();
    if (d && !d->textFieldShouldClear(*this)) return;
    text_.clear();
    marked_.reset();
    selection_ = {};
    setNeedsLayout();
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
}

// A field that already has focus returns true without asking the delegate again. The editing state
// itself changes in didBecomeFirstResponder.
bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto d = delegate.lock(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    return Control::becomeFirstResponder();
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (auto d = delegate.lock(); d && !d->textFieldShouldEndEditing(*this)) return false;
    return Control::resignFirstResponder();
}

void TextField::didBecomeFirstResponder() {
    auto keep = self<TextField>();
    editing_ = true;
    // Goes through setText, so this clearing sends no EditingChanged and the delegate cannot
    // refuse it.
    if (clearsOnBeginEditing) setText("");
    selection_ = {fnd::u16len(text_), 0};
    setNeedsLayout();
    setNeedsDisplay();
    Keyboard::shared().show(window().get());
    if (auto d = delegate.lock()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    fnd::NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, keep);
}

void TextField::didResignFirstResponder() {
    auto keep = self<TextField>();
    editing_ = false;
    // The composition is committed before the end of editing is announced, so listeners read the
    // final text.
    if (marked_) unmarkText();
    setNeedsLayout();
    setNeedsDisplay();
    // When focus is being handed to another responder the keyboard stays up.
    if (!Responder::isHandingOver()) Keyboard::shared().hide();
    if (auto d = delegate.lock()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    fnd::NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, keep);
}

// Focus is taken when the finger lifts inside the field, not when it lands, so sliding off cancels
// it.
void TextField::touchesEnded(const Touches& touches, const Event& event) {
    Control::touchesEnded(touches, event);
    if (!isEnabled()) return;
    if (!isInsideForTracking(touches.front()->locationInView(this))) return;
    if (!editing_) becomeFirstResponder();
}

bool TextField::shows(TextFieldViewMode m, bool editing) {
    switch (m) {
        case TextFieldViewMode::Never:
            return false;
        case TextFieldViewMode::Always:
            return true;
        case TextFieldViewMode::WhileEditing:
            return editing;
        case TextFieldViewMode::UnlessEditing:
            return !editing;
    }
    return false;
}

// Decides which side views are visible and places them. textRect reads the resulting frames, so it
// is current only after this has run.
void TextField::layoutSubviews() {
    Control::layoutSubviews();
    gfx::Rect b = bounds();
    if (leftView) {
        bool show = shows(leftViewMode, editing_);
        // The superview check avoids adding the view again on each layout pass.
        if (show && leftView->superview().get() != this) addSubview(leftView);
        if (!show) leftView->removeFromSuperview();
        gfx::Rect f = leftView->frame();
        leftView->setFrame({0, (b.height() - f.height()) / 2, f.width(), f.height()});
    }
    bool clearShown = shows(clearButtonMode, editing_) && !text_.empty();
    clearButton_->setHidden(!clearShown);
    // Connected here because no shared_ptr owns the object yet during construction. The check
    // stops later passes from adding the action twice.
    if (!clearButton_->hasActions(ControlEvent::TouchUpInside)) {
        std::weak_ptr<TextField> weak = self<TextField>();
        clearButton_->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
            if (auto me = weak.lock()) me->clear();
        });
    }
    double right = b.width();
    if (rightView) {
        // The right view gives way to the clear button, so a visible clear button sits flush with
        // the right edge.
        bool show = shows(rightViewMode, editing_) && !clearShown;
        if (show && rightView->superview().get() != this) addSubview(rightView);
        if (!show) rightView->removeFromSuperview();
        gfx::Rect f = rightView->frame();
        rightView->setFrame({b.width() - f.width(), (b.height() - f.height()) / 2, f.width(), f.height()});
        if (show) right -= f.width();
    }
    gfx::Rect cf = clearButton_->frame();
    clearButton_->setFrame({right - cf.width(), (b.height() - cf.height()) / 2, cf.width(), cf.height()});
}

// With zero insets, a border and a visible clear button, a field 200 wide has its text between 7
// and 173, a width of 166. Side views limit the text only while they are attached to this field.
gfx::Rect TextField::textRect() const {
    gfx::Rect b = bounds().inset(textInsets);
    double left = b.x(), right = b.maxX();
    if (borderStyle_ != TextBorderStyle::None) left += 7, right -= 7;
    if (leftView && leftView->superview().get() == this) left = std::max(left, leftView->frame().maxX());
    if (!clearButton_->isHidden())
        right = std::min(right, clearButton_->frame().x());
    else if (rightView && rightView->superview().get() == this)
        right = std::min(right, rightView->frame().x());
    return {left, b.y(), std::max(0.0, right - left), b.height()};
}

std::string TextField::displayText() const {
    if (!secureTextEntry) return text_;
    std::string dots;
    // One dot per UTF-16 unit keeps selection indexes valid in the masked text; a surrogate pair
    // therefore shows two dots.
    for (size_t i = 0, n = fnd::u16len(text_); i < n; ++i) dots += "\u2022";
    return dots;
}

gfx::Font TextField::displayFont() const {
    // An empty secure field shows its placeholder, which keeps the normal font.
    if (!secureTextEntry || text_.empty()) return font;
    return gfx::Font("DejaVu Sans", font.size, font.weight, font.italic);
}

gfx::Size TextField::sizeThatFits(gfx::Size size) const {
    const double width = size.width > 0 ? size.width : bounds().width();
    double text = font.lineHeight();
    if (numberOfLines != 1 && !editing_) {
        // The lines the text takes at that width, beside what the field keeps at its sides.
        gfx::TextLayout layout(text_.empty() ? placeholder : displayText(), displayFont());
        layout.setNumberOfLines(numberOfLines);
        // Takes off what the current frame loses at its sides. If bounds are 200 wide and the text
        // area 166, a proposed width of 300 leaves 266 for the lines.
        layout.setMaxWidth(std::max(1.0, width - (bounds().width() - textRect().width())));
        text = std::max(text, layout.size().height);
    }
    return {width, std::ceil(text + textInsets.top + textInsets.bottom + 8)};
}

// Picks one of three forms: wrapped with a truncated tail when idle and multi-line, one clipped
// line, or one unbroken line while editing text too wide for the field. textScroll recognises the
// last form by singleLine().
gfx::TextLayout TextField::shownLayout() const {
    bool empty = text_.empty();
    gfx::TextLayout layout(empty ? placeholder : displayText(), displayFont(), empty ? placeholderColor : textColor);
    layout.setAlignment(textAlignment);
    const gfx::Rect r = textRect();
    layout.setMaxWidth(r.width());
    if (numberOfLines != 1 && !editing_) {
        layout.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
        layout.setNumberOfLines(numberOfLines);
        layout.setMaxHeight(r.height());
        return layout;
    }
    layout.setLineBreakMode(gfx::LineBreakMode::Clip);
    layout.setNumberOfLines(1);
    if (editing_ && !empty && layout.isTruncated()) {
        // Wider than the field while typed into: one unbroken line that slides under the field.
        layout.setMaxWidth(0);
        layout.setSingleLine(true);
    }
    return layout;
}

namespace {
constexpr double kCaretWidth = 2;

// Where the caret stands in a layout: before the character at the selection, or after the last one.
double caretOffset(const gfx::TextLayout& layout, size_t location, size_t length) {
    if (length == 0) return 0;
    if (location == 0) return layout.inkOffsetX();
    // Uses the right edge of the character before the caret, so location 3 reads index 2. A
    // location past the end is treated as the end.
    return layout.rectForIndex(std::min(location, length) - 1).maxX();
}
}  // namespace

double textScroll(const TextField& field) {
    if (!field.isEditing() || field.text().empty()) return 0;
    gfx::TextLayout layout = field.shownLayout();
    if (!layout.singleLine()) return 0;
    // As far left as keeps the caret in view, never so far that room is left after the end.
    const double width = field.textRect().width();
    const double caret = caretOffset(layout, field.selectedRange().location, fnd::u16len(field.text()));
    const double end = layout.exactSize().width + kCaretWidth;
    // With a field 100 wide and text of 180, a caret at 180 scrolls by 82, one at 120 by 22 and
    // one at 50 not at all. The inner max keeps the upper limit from falling below zero, which
    // std::clamp does not allow.
    return std::clamp(caret + kCaretWidth - width, 0.0, std::max(0.0, end - width));
}

gfx::Rect caretRect(const TextField& field) {
    if (!field.isEditing()) return {};
    gfx::Rect r = field.textRect();
    const double x = r.x() - textScroll(field) +
                     caretOffset(field.shownLayout(), field.selectedRange().location, fnd::u16len(field.text()));
    // The height comes from the font and not from the layout, so an empty field still shows a full
    // caret.
    const double line = field.font.lineHeight();
    return {x, r.y() + (r.height() - line) / 2, kCaretWidth, line};
}

gfx::Rect characterRect(const TextField& field, size_t index) {
    gfx::Rect r = field.textRect();
    gfx::TextLayout layout = field.shownLayout();
    gfx::Rect c = layout.rectForIndex(index);
    // Applies the same scroll and vertical centring as draw, so the result is where the character
    // appears in the field.
    return {r.x() - textScroll(field) + c.x(), r.y() + (r.height() - layout.size().height) / 2 + c.y(), c.width(),
            c.height()};
}

gfx::Rect TextField::drawnTextRect() const {
    gfx::Rect r = textRect();
    gfx::TextLayout layout = shownLayout();
    gfx::Size e = layout.exactSize();
    // The extent is the exact text size, but centring uses size().height as draw does, so the top
    // edge agrees with the painted text.
    return {r.x() - textScroll(*this) + layout.inkOffsetX(), r.y() + (r.height() - layout.size().height) / 2, e.width,
            e.height};
}

void TextField::draw(gfx::Context& ctx, const gfx::Rect&) {
    gfx::Rect r = textRect();
    gfx::TextLayout layout = shownLayout();
    gfx::Size s = layout.size();
    ctx.save();
    // A scrolled line is wider than the text area and would otherwise run under the side views.
    // restore lifts the clip again.
    ctx.clipToRect(r);
    gfx::Point origin{r.x() - textScroll(*this), r.y() + (r.height() - s.height) / 2};
    layout.draw(ctx, origin);
    if (editing_) ctx.fillRect(caretRect(*this), effectiveTintColor());
    ctx.restore();
}

}  // namespace ui
