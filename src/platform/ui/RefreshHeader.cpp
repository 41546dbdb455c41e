#include "platform/ui/RefreshHeader.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace ui {

RefreshHeader::RefreshHeader() : View(gfx::Rect{0, -kHeight, 320, kHeight}) {
    titles_ = {{RefreshState::Idle, "下拉可以刷新"},
               {RefreshState::Pulling, "松开立即刷新"},
               {RefreshState::Refreshing, "正在刷新数据中..."}};
    label_ = Label::create();
    label_->setFont(gfx::Font::system(13));
    label_->setTextColor(gfx::Color::gray());
    label_->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(label_);
    spinner_ = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
    addSubview(spinner_);
    setState(RefreshState::Idle);
}

RefreshHeader::~RefreshHeader() {
    if (auto s = scroll_.lock()) s->removeScrollObserver(observer_);
}

std::shared_ptr<RefreshHeader> RefreshHeader::attachTo(const std::shared_ptr<ScrollView>& scroll,
                                                       std::function<void()> onRefresh) {
    auto h = create();
    h->onRefresh = std::move(onRefresh);
    h->scroll_ = scroll;
    h->setFrame({0, -kHeight, scroll->bounds().width(), kHeight});
    h->autoresizingMask = Autoresizing::FlexibleWidth;
    scroll->addSubview(h);
    std::weak_ptr<RefreshHeader> weak = h;
    h->observer_ = scroll->addScrollObserver([weak](ScrollView& sv, ScrollPhase p) {
        if (auto me = weak.lock()) me->scrolled(sv, static_cast<int>(p));
    });
    return h;
}

void RefreshHeader::scrolled(ScrollView& sv, int phase) {
    if (isRefreshing()) return;
    double pulled = -(sv.contentOffset().y + sv.contentInset().top);
    if (static_cast<ScrollPhase>(phase) == ScrollPhase::DragEnded) {
        if (state_ == RefreshState::Pulling) beginRefreshing();
        return;
    }
    if (!sv.isDragging()) return;
    setState(pulled >= kHeight ? RefreshState::Pulling : RefreshState::Idle);
}

void RefreshHeader::beginRefreshing() {
    if (isRefreshing()) return;
    auto keep = self<RefreshHeader>();
    setState(RefreshState::Refreshing);
    if (auto sv = scroll_.lock()) {
        gfx::EdgeInsets in = sv->contentInset();
        in.top += kHeight;
        sv->setContentInset(in);
        sv->setContentOffsetAnimated({sv->contentOffset().x, -in.top}, !sv->isDragging());
    }
    if (onRefresh) {
        auto fn = onRefresh;
        fn();
    }
}

void RefreshHeader::endRefreshing() {
    if (!isRefreshing()) return;
    setState(RefreshState::Idle);
    if (auto sv = scroll_.lock()) {
        gfx::EdgeInsets in = sv->contentInset();
        in.top -= kHeight;
        sv->setContentInset(in);
        if (sv->contentOffset().y < -in.top) sv->setContentOffsetAnimated({sv->contentOffset().x, -in.top}, true);
    }
}

void RefreshHeader::setTitleForState(const std::string& title, RefreshState s) {
    titles_[s] = title;
    setState(state_);
}

std::string RefreshHeader::titleForState(RefreshState s) const {
    auto it = titles_.find(s);
    return it == titles_.end() ? std::string() : it->second;
}

void RefreshHeader::setState(RefreshState s) {
    state_ = s;
    label_->setText(titleForState(s));
    if (s == RefreshState::Refreshing) spinner_->startAnimating();
    else spinner_->stopAnimating();
    setNeedsLayout();
}

void RefreshHeader::layoutSubviews() {
    View::layoutSubviews();
    gfx::Rect b = bounds();
    label_->setFrame(b);
    gfx::Size ts = label_->sizeThatFits({0, 0});
    spinner_->setFrame({b.midX() - ts.width / 2 - 30, b.midY() - 10, 20, 20});
}

} // namespace ui
