/*
 * Joins a text field and a cancel button into one bar and passes their events on to the bar's own
 * delegate. The links need a smart pointer to the bar itself, which is not available during
 * construction, so wire() makes them later, from whichever comes first: layout, a request for
 * focus, access to the field or a move to a superview. The links back to the bar are weak, so its
 * children do not keep it alive.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

namespace ui {

// Turns the inner field's questions into the search bar's.
class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    std::weak_ptr<SearchBar> bar;
    bool textFieldShouldBeginEditing(TextField&) override {
        auto b = bar.lock();
        auto d = b ? b->delegate.lock() : nullptr;
        // Editing is allowed when the bar or its delegate is gone. A non-null d implies a non-null
        // b, so *b is valid here.
        return !d || d->searchBarShouldBeginEditing(*b);
    }
    void textFieldDidBeginEditing(TextField&) override {
        if (auto b = bar.lock())
            if (auto d = b->delegate.lock()) d->searchBarTextDidBeginEditing(*b);
    }
    void textFieldDidEndEditing(TextField&) override {
        if (auto b = bar.lock())
            if (auto d = b->delegate.lock()) d->searchBarTextDidEndEditing(*b);
    }
    bool textFieldShouldChangeCharactersInRange(TextField&, TextRange r, const std::string& s) override {
        auto b = bar.lock();
        auto d = b ? b->delegate.lock() : nullptr;
        return !d || d->searchBarShouldChangeTextInRange(*b, r.location, r.length, s);
    }
    bool textFieldShouldReturn(TextField&) override {
        if (auto b = bar.lock())
            if (auto d = b->delegate.lock()) d->searchBarSearchButtonClicked(*b);
        // The field gets false whether or not a delegate heard about the search.
        return false;
    }
};

// An empty frame keeps its origin but takes the size 320 by 44.
SearchBar::SearchBar(const gfx::Rect& frame)
    : View(frame.isEmpty() ? gfx::Rect{frame.x(), frame.y(), 320, 44} : frame) {
    setBackgroundColor(gfx::Color::rgb255(201, 201, 206));
    field_ = TextField::create();
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->font = gfx::Font::system(14);
    field_->returnKeyType = ReturnKeyType::Search;
    field_->clearButtonMode = TextFieldViewMode::WhileEditing;
    addSubview(field_);
    cancel_ = Button::createWithType(ButtonType::System);
    cancel_->setTitleForState("取消", ControlStateBit::Normal);
    cancel_->setHidden(true);
    addSubview(cancel_);
}

void SearchBar::wire() {
    // fieldDelegate_ doubles as the mark that wiring is done. Without this return each call would
    // add the actions again and one tap would be reported several times.
    if (fieldDelegate_) return;
    fieldDelegate_ = std::make_shared<FieldDelegate>();
    fieldDelegate_->bar = self<SearchBar>();
    field_->delegate = fieldDelegate_;
    // A strong pointer in the actions would close a cycle: the bar owns the controls, and their
    // actions would own the bar.
    std::weak_ptr<SearchBar> weak = self<SearchBar>();
    field_->addAction(ControlEvent::EditingChanged, [weak](Control&) {
        if (auto b = weak.lock())
            if (auto d = b->delegate.lock()) d->searchBarTextDidChange(*b, b->text());
    });
    cancel_->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto b = weak.lock())
            if (auto d = b->delegate.lock()) d->searchBarCancelButtonClicked(*b);
    });
}

const std::shared_ptr<TextField>& SearchBar::textField() {
    // Wiring before the field is handed out means that a delegate the caller then sets on it is
    // not replaced by a later wire().
    wire();
    return field_;
}

std::string SearchBar::text() const { return field_->text(); }
void SearchBar::setText(const std::string& text) { field_->setText(text); }
void SearchBar::setPlaceholder(const std::string& p) { field_->setPlaceholder(p); }

// The second argument is ignored: the button appears or goes at once, and the layout pass then
// resizes the field.
void SearchBar::setShowsCancelButton(bool shows, bool) {
    showsCancel_ = shows;
    cancel_->setHidden(!shows);
    setNeedsLayout();
}

bool SearchBar::becomeFirstResponder() {
    wire();
    return field_->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }

void SearchBar::layoutSubviews() {
    View::layoutSubviews();
    wire();
    if (barTintColor) setBackgroundColor(*barTintColor);
    gfx::Rect b = bounds();
    // In a bar 320 wide the field runs from 8 to 312, or to 264 when the cancel button takes the
    // last 56.
    double right = b.width() - 8;
    if (showsCancel_) {
        cancel_->setFrame({b.width() - 56, 0, 56, b.height()});
        right = b.width() - 56;
    }
    field_->setFrame({8, (b.height() - 28) / 2, right - 8, 28});
}

}  // namespace ui
