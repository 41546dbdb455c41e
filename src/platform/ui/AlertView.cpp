/*
 * Shows a modal box over the key window and reports which button closed it. Titles and texts are
 * only stored at first; show turns them into views through build, adds the alert to the window and
 * enters it in a shared list of shown alerts. A tap runs through tapped to
 * dismissWithClickedButtonIndex, which takes the alert out of both again. The visible_ flag guards
 * both ends, so showing twice or dismissing twice has no further effect.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kBoxWidth = 270;
constexpr double kButtonHeight = 44;
constexpr double kFieldHeight = 30;

// These strong references keep a shown alert alive even when its creator holds no pointer to it.
std::vector<std::shared_ptr<AlertView>>& shown() {
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}
}  // namespace

AlertView::AlertView() : View(gfx::Rect{}) {
    setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    box_ = View::create();
    box_->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    box_->setCornerRadius(7);
    box_->setClipsToBounds(true);
    addSubview(box_);
    titleLabel_ = Label::create();
    titleLabel_->setFont(gfx::Font::boldSystem(17));
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    messageLabel_ = Label::create();
    messageLabel_->setFont(gfx::Font::system(13));
    messageLabel_->setTextAlignment(gfx::TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
}

std::shared_ptr<AlertView> AlertView::createWith(const std::string& title, const std::string& message,
                                                 const std::weak_ptr<AlertViewDelegate>& delegate,
                                                 const std::optional<std::string>& cancel,
                                                 const std::vector<std::string>& others) {
    auto a = create();
    a->title = title;
    a->message = message;
    a->delegate = delegate;
    if (cancel) a->cancelButtonIndex = a->addButtonWithTitle(*cancel);
    for (auto& o : others) a->addButtonWithTitle(o);
    return a;
}

// The returned index is the position in titles_, and it is the number later passed to the delegate
// and the completion.
int AlertView::addButtonWithTitle(const std::string& t) {
    titles_.push_back(t);
    return static_cast<int>(titles_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(int i) const {
    return i >= 0 && i < numberOfButtons() ? titles_[static_cast<size_t>(i)] : std::string();
}

int AlertView::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex) return i;
    return -1;
}

// Makes the missing fields for the current style and then looks up the index, so a caller can fill
// a field before show and get the same one afterwards. With LoginAndPasswordInput, 0 is the plain
// field, 1 the secure one and 2 gives null.
std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) {
    size_t wanted = alertViewStyle == AlertViewStyle::LoginAndPasswordInput ? 2
                    : alertViewStyle == AlertViewStyle::Default             ? 0
                                                                            : 1;
    while (fields_.size() < wanted) {
        auto f = TextField::create();
        f->setBorderStyle(TextBorderStyle::Line);
        f->font = gfx::Font::system(14);
        // fields_.size() is the index of the field being made, so 1 marks the second of the pair.
        bool secure = alertViewStyle == AlertViewStyle::SecureTextInput ||
                      (alertViewStyle == AlertViewStyle::LoginAndPasswordInput && fields_.size() == 1);
        f->secureTextEntry = secure;
        fields_.push_back(f);
        box_->addSubview(f);
    }
    if (index < 0 || static_cast<size_t>(index) >= fields_.size()) return nullptr;
    return fields_[static_cast<size_t>(index)];
}

void AlertView::build() {
    // The buttons are made anew at each showing to match titles_; without the removal the old ones
    // would stay in the box.
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    titleLabel_->setText(title);
    messageLabel_->setText(message);
    // Called only to create the fields of the style; the result is not needed.
    textFieldAtIndex(0);
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto b = Button::createWithType(ButtonType::System);
        b->setTitleForState(titles_[static_cast<size_t>(i)], ControlStateBit::Normal);
        b->setFont(i == cancelButtonIndex ? gfx::Font::boldSystem(17) : gfx::Font::system(17));
        b->tag = i;
        // The alert owns its buttons, so a strong capture here would form a cycle and neither
        // would be freed.
        std::weak_ptr<AlertView> weak = self<AlertView>();
        b->addAction(ControlEvent::TouchUpInside, [weak, i](Control&) {
            if (auto me = weak.lock()) me->tapped(i);
        });
        buttons_.push_back(b);
        box_->addSubview(b);
    }
}

void AlertView::layoutSubviews() {
    View::layoutSubviews();
    gfx::Rect b = bounds();
    double inner = kBoxWidth - 32;
    double y = 20;
    gfx::Size ts = titleLabel_->sizeThatFits({inner, 0});
    titleLabel_->setFrame({16, y, inner, ts.height});
    // An empty title that measures zero high leaves no gap either.
    y += ts.height + (ts.height > 0 ? 4 : 0);
    gfx::Size ms = messageLabel_->sizeThatFits({inner, 0});
    messageLabel_->setFrame({16, y, inner, ms.height});
    y += ms.height + 16;
    for (auto& f : fields_) {
        f->setFrame({16, y, inner, kFieldHeight});
        y += kFieldHeight + 6;
    }
    // Two buttons share a row (cancel on the left); more are stacked with cancel last.
    std::vector<std::shared_ptr<Button>> order = buttons_;
    // cancelButtonIndex is a public field; when it names no button, the order of adding is kept.
    if (cancelButtonIndex >= 0 && cancelButtonIndex < numberOfButtons()) {
        auto c = buttons_[static_cast<size_t>(cancelButtonIndex)];
        order.erase(std::remove(order.begin(), order.end(), c), order.end());
        if (buttons_.size() == 2)
            order.insert(order.begin(), c);
        else
            order.push_back(c);
    }
    if (order.size() == 2) {
        order[0]->setFrame({0, y, kBoxWidth / 2, kButtonHeight});
        order[1]->setFrame({kBoxWidth / 2, y, kBoxWidth / 2, kButtonHeight});
        y += kButtonHeight;
    } else {
        for (auto& btn : order) {
            btn->setFrame({0, y, kBoxWidth, kButtonHeight});
            y += kButtonHeight;
        }
    }
    // By now y is the full height of the box. With a title 20 high, a message 16 high, no fields
    // and two buttons it is 20 + 20 + 4 + 16 + 16 + 44 = 120.
    box_->setFrame({(b.width() - kBoxWidth) / 2, (b.height() - y) / 2, kBoxWidth, y});
}

void AlertView::show() {
    auto window = Application::shared().keyWindow();
    if (!window || visible_) return;
    auto keep = self<AlertView>();
    // The views are built before willPresentAlertView, so a title or message changed in that
    // callback does not reach the labels of this showing.
    build();
    if (auto d = delegate.lock()) d->willPresentAlertView(*this);
    setFrame(window->bounds());
    window->addSubview(keep);
    visible_ = true;
    shown().push_back(keep);
    setNeedsLayout();
    // Laying out at once gives the box and fields their frames before the first field takes focus
    // and the delegate hears of it.
    layoutIfNeeded();
    if (!fields_.empty()) fields_.front()->becomeFirstResponder();
    if (auto d = delegate.lock()) d->didPresentAlertView(*this);
}

void AlertView::showWithCompletion(Completion c) {
    completion = std::move(c);
    show();
}

void AlertView::tapped(int index) {
    // The delegate or the completion may drop the last outside reference; this one keeps the alert
    // alive to the end of the call.
    auto keep = self<AlertView>();
    if (auto d = delegate.lock()) d->alertViewClickedButtonAtIndex(*this, index);
    if (completion) {
        // Running a copy lets the completion replace or clear the member while it runs.
        auto fn = completion;
        fn(*this, index);
    }
    // If a callback has already dismissed the alert, this returns at once and the delegate is not
    // told twice.
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (!visible_) return;
    auto keep = self<AlertView>();
    if (auto d = delegate.lock()) d->alertViewWillDismissWithButtonIndex(*this, index);
    for (auto& f : fields_) f->resignFirstResponder();
    visible_ = false;
    removeFromSuperview();
    auto& s = shown();
    s.erase(std::remove(s.begin(), s.end(), keep), s.end());
    // Sent after the alert has left the window and the list, so the delegate already finds
    // isVisible false.
    if (auto d = delegate.lock()) d->alertViewDidDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return shown(); }

void AlertView::removeAll() {
    // The list is emptied before the loop, so the alerts are walked in a local copy that nothing
    // else can change.
    auto all = std::move(shown());
    shown().clear();
    for (auto& a : all) {
        a->visible_ = false;
        a->removeFromSuperview();
    }
}

}  // namespace ui
