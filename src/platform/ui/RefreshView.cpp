/*
 * Holds the state, title and spinner common to the refresh strips and links them to a scroll view.
 * setState() is the one place that changes the state, so label and spinner follow it. watch()
 * registers an observer that passes scrolling to the subclass's scrolled(), and the destructor
 * removes it again.
 */
#include "platform/ui/RefreshView.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

namespace ui {

RefreshView::RefreshView(const gfx::Rect& frame, std::map<RefreshState, std::string> titles)
    : View(frame), titles_(std::move(titles)) {
    label_ = Label::create();
    label_->setFont(gfx::Font::system(13));
    label_->setTextColor(gfx::Color::gray());
    label_->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(label_);
    spinner_ = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
    addSubview(spinner_);
    // Needs label_ and spinner_, so it comes after both are created.
    setState(RefreshState::Idle);
}

RefreshView::~RefreshView() {
    if (auto s = scroll_.lock()) s->removeScrollObserver(observer_);
}

void RefreshView::watch(const std::shared_ptr<ScrollView>& scroll) {
    scroll_ = scroll;
    std::weak_ptr<RefreshView> weak = self<RefreshView>();
    // The scroll view stores this closure, so a strong capture would keep the strip alive through
    // its own observer.
    observer_ = scroll->addScrollObserver([weak](ScrollView& sv, ScrollPhase p) {
        if (auto me = weak.lock()) me->scrolled(sv, p);
    });
}

void RefreshView::setTitleForState(const std::string& title, RefreshState s) {
    titles_[s] = title;
    // Setting the same state again shows a title changed for the current state.
    setState(state_);
}

std::string RefreshView::titleForState(RefreshState s) const {
    auto it = titles_.find(s);
    return it == titles_.end() ? std::string() : it->second;
}

void RefreshView::setState(RefreshState s) {
    state_ = s;
    label_->setText(titleForState(s));
    if (s == RefreshState::Refreshing)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
    setNeedsLayout();
}

void RefreshView::layoutSubviews() {
    View::layoutSubviews();
    gfx::Rect b = bounds();
    label_->setFrame(b);
    gfx::Size ts = label_->sizeThatFits({0, 0});
    // The spinner ends 10 points before the centred text: in a width of 320 with text 120 wide, it
    // spans 70 to 90 and the text starts at 100.
    spinner_->setFrame({b.midX() - ts.width / 2 - 30, b.midY() - 10, 20, 20});
}

}  // namespace ui
