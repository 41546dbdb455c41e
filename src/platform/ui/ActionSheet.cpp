/*
 * Shows a modal sheet of buttons over a dimmed window and reports the choice to a delegate and a
 * completion function. Titles are collected first; showing turns them into buttons, and a button's
 * index in the title list identifies it in layout, styling and callbacks. A tap runs the click
 * callbacks and then dismissal. A file-wide list owns each sheet while it is on screen, so a
 * caller need not keep it.
 */
#include "platform/ui/ActionSheet.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kRow = 44;
constexpr double kSheetMargin = 8;

std::vector<std::shared_ptr<ActionSheet>>& sheets() {
    static std::vector<std::shared_ptr<ActionSheet>> s;
    return s;
}
}  // namespace

ActionSheet::ActionSheet() {
    setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    panel_ = View::create();
    addSubview(panel_);
    // The title stands on the sheet's own ground, as the buttons do, never on the dimmed screen.
    titleGround_ = View::create();
    titleGround_->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    panel_->addSubview(titleGround_);
    titleLabel_ = Label::create();
    titleLabel_->setFont(gfx::Font::system(13));
    titleLabel_->setTextColor(gfx::Color::gray());
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    panel_->addSubview(titleLabel_);
}

std::shared_ptr<ActionSheet> ActionSheet::createWith(const std::string& title,
                                                     const std::weak_ptr<ActionSheetDelegate>& delegate,
                                                     const std::optional<std::string>& cancel,
                                                     const std::optional<std::string>& destructive,
                                                     const std::vector<std::string>& others) {
    // The order of adding fixes the indices: with a destructive button, two others and a cancel
    // button they are 0, 1 and 2, and 3.
    auto s = create();
    s->title = title;
    s->delegate = delegate;
    if (destructive) s->destructiveButtonIndex = s->addButtonWithTitle(*destructive);
    for (auto& o : others) s->addButtonWithTitle(o);
    if (cancel) s->cancelButtonIndex = s->addButtonWithTitle(*cancel);
    return s;
}

int ActionSheet::addButtonWithTitle(const std::string& t) {
    titles_.push_back(t);
    return static_cast<int>(titles_.size()) - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int i) const {
    return i >= 0 && i < numberOfButtons() ? titles_[static_cast<size_t>(i)] : std::string();
}

int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != cancelButtonIndex && i != destructiveButtonIndex) return i;
    // Reached when there are no buttons besides cancel and destructive.
    return -1;
}

void ActionSheet::show() { showInView(Application::shared().keyWindow()); }

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    auto window = view ? view->window() : Application::shared().keyWindow();
    if (!window) window = Application::shared().keyWindow();
    // Showing a visible sheet again changes nothing, which also keeps it from entering the list
    // twice.
    if (!window || visible_) return;
    auto keep = self<ActionSheet>();
    // Buttons are rebuilt at each showing, one per title in the same order, because layoutSubviews
    // indexes buttons_ by title index.
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    titleLabel_->setText(title);
    for (int i = 0; i < numberOfButtons(); ++i) {
        auto b = Button::createWithType(ButtonType::System);
        b->setBackgroundColor(gfx::Color::whiteLevel(0.97));
        b->setTitleForState(titles_[static_cast<size_t>(i)], ControlStateBit::Normal);
        if (i == destructiveButtonIndex)
            b->setTitleColorForState(gfx::Color::rgb255(255, 59, 48), ControlStateBit::Normal);
        b->setFont(i == cancelButtonIndex ? gfx::Font::boldSystem(20) : gfx::Font::system(20));
        b->tag = i;
        // The sheet owns its buttons, so a strong pointer in the action would form a cycle and
        // keep the sheet alive for good.
        std::weak_ptr<ActionSheet> weak = keep;
        b->addAction(ControlEvent::TouchUpInside, [weak, i](Control&) {
            if (auto me = weak.lock()) me->tapped(i);
        });
        buttons_.push_back(b);
        panel_->addSubview(b);
    }
    setFrame(window->bounds());
    window->addSubview(keep);
    visible_ = true;
    sheets().push_back(keep);
    setNeedsLayout();
    // Lays out at once, so the buttons have their frames when this returns.
    layoutIfNeeded();
}

// Stacks title and buttons from the panel's top, then places the panel by the total height.
// Without a title, two plain buttons and a cancel button give 44 + 44 + 8 + 44 = 140, so in a view
// 480 high the panel starts at 480 - 140 - 8 = 332.
void ActionSheet::layoutSubviews() {
    View::layoutSubviews();
    gfx::Rect b = bounds();
    double w = b.width() - 2 * kSheetMargin;
    double y = 0;
    if (!title.empty()) {
        gfx::Size s = titleLabel_->sizeThatFits({w - 20, 0});
        titleLabel_->setFrame({10, 10, w - 20, s.height});
        y = s.height + 20;
        titleGround_->setFrame({0, 0, w, y - 0.5});
    }
    titleGround_->setHidden(title.empty());
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelButtonIndex) continue;
        // The half point left free below each row lets the dimmed background through as a dividing
        // line.
        buttons_[static_cast<size_t>(i)]->setFrame({0, y, w, kRow - 0.5});
        y += kRow;
    }
    // Cancel goes last, set apart by a gap, whatever its index.
    if (cancelButtonIndex >= 0 && cancelButtonIndex < numberOfButtons()) {
        y += kSheetMargin;
        buttons_[static_cast<size_t>(cancelButtonIndex)]->setFrame({0, y, w, kRow});
        y += kRow;
    }
    panel_->setFrame({kSheetMargin, b.height() - y - kSheetMargin, w, y});
}

void ActionSheet::touchesEnded(const Touches& touches, const Event&) {
    // A tap on the dimmed area outside the panel cancels.
    gfx::Point p = touches.front()->locationInView(panel_.get());
    // Without a cancel button a tap outside does nothing. With one, the delegate hears
    // actionSheetCancel first and then the same calls as for a tap on the cancel button.
    if (!panel_->pointInside(p) && cancelButtonIndex >= 0) {
        auto keep = self<ActionSheet>();
        if (auto d = delegate.lock()) d->actionSheetCancel(*this);
        tapped(cancelButtonIndex);
    }
}

void ActionSheet::tapped(int index) {
    auto keep = self<ActionSheet>();
    if (auto d = delegate.lock()) d->actionSheetClickedButtonAtIndex(*this, index);
    if (completion) {
        // Runs a copy, so the handler may replace or clear completion while it is running.
        auto fn = completion;
        fn(*this, index);
    }
    // If a callback above has already dismissed the sheet, this returns early and the dismissal
    // callbacks are not repeated.
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool) {
    if (!visible_) return;
    // Erasing the sheet from the list may drop its last other owner, and the members are still
    // used after that.
    auto keep = self<ActionSheet>();
    if (auto d = delegate.lock()) d->actionSheetWillDismissWithButtonIndex(*this, index);
    visible_ = false;
    removeFromSuperview();
    auto& s = sheets();
    s.erase(std::remove(s.begin(), s.end(), keep), s.end());
    // By now the sheet is off the list and not visible, so the delegate can show it again from
    // here.
    if (auto d = delegate.lock()) d->actionSheetDidDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() { return sheets(); }

// Takes down the sheets without telling delegates or completion functions. The list is moved out
// first, and the local copy keeps each sheet alive until it has left its window.
void ActionSheet::removeAll() {
    auto all = std::move(sheets());
    sheets().clear();
    for (auto& s : all) {
        s->visible_ = false;
        s->removeFromSuperview();
    }
}

}  // namespace ui
