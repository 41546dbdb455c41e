#include "platform/ui/RefreshFooter.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

RefreshFooter::RefreshFooter() : View(gfx::Rect{0, 0, 320, kHeight}) {
    titles_ = {{RefreshState::Idle, "点击或上拉加载更多"},
               {RefreshState::Pulling, "点击或上拉加载更多"},
               {RefreshState::Refreshing, "正在加载更多的数据..."},
               {RefreshState::NoMoreData, "已经全部加载完毕"}};
    label_ = Label::create();
    label_->setFont(gfx::Font::system(13));
    label_->setTextColor(gfx::Color::gray());
    label_->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(label_);
    spinner_ = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
    addSubview(spinner_);
    setState(RefreshState::Idle);
}

RefreshFooter::~RefreshFooter() {
    if (auto s = scroll_.lock()) s->removeScrollObserver(observer_);
}

std::shared_ptr<RefreshFooter> RefreshFooter::attachTo(const std::shared_ptr<ScrollView>& scroll,
                                                       std::function<void()> onLoadMore) {
    auto f = create();
    f->onLoadMore = std::move(onLoadMore);
    f->scroll_ = scroll;
    scroll->addSubview(f);
    gfx::EdgeInsets in = scroll->contentInset();
    in.bottom += kHeight;
    scroll->setContentInset(in);
    std::weak_ptr<RefreshFooter> weak = f;
    f->observer_ = scroll->addScrollObserver([weak](ScrollView& sv, ScrollPhase) {
        if (auto me = weak.lock()) me->scrolled(sv);
    });
    f->tap_ = TapGestureRecognizer::create([weak](GestureRecognizer& g) {
        if (auto me = weak.lock(); me && g.state() == GestureState::Ended && me->state_ == RefreshState::Idle)
            me->beginRefreshing();
    });
    f->addGestureRecognizer(f->tap_);
    f->place(*scroll);
    return f;
}

void RefreshFooter::place(ScrollView& sv) {
    setFrame({0, sv.contentSize().height, sv.bounds().width(), kHeight});
}

void RefreshFooter::scrolled(ScrollView& sv) {
    place(sv);
    if (state_ != RefreshState::Idle || !automaticallyRefresh) return;
    // Only lists that fill the screen load more on their own.
    if (sv.contentSize().height + sv.contentInset().top < sv.bounds().height()) return;
    double visibleBottom = sv.contentOffset().y + sv.bounds().height();
    if (visibleBottom >= sv.contentSize().height + kHeight * 0.5) beginRefreshing();
}

void RefreshFooter::beginRefreshing() {
    if (isRefreshing() || state_ == RefreshState::NoMoreData) return;
    auto keep = self<RefreshFooter>();
    setState(RefreshState::Refreshing);
    if (onLoadMore) {
        auto fn = onLoadMore;
        fn();
    }
}

void RefreshFooter::endRefreshing() {
    if (isRefreshing()) setState(RefreshState::Idle);
    if (auto sv = scroll_.lock()) place(*sv);
}

void RefreshFooter::endRefreshingWithNoMoreData() {
    setState(RefreshState::NoMoreData);
    if (auto sv = scroll_.lock()) place(*sv);
}

void RefreshFooter::resetNoMoreData() {
    if (state_ == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

void RefreshFooter::setTitleForState(const std::string& title, RefreshState s) {
    titles_[s] = title;
    setState(state_);
}

std::string RefreshFooter::titleForState(RefreshState s) const {
    auto it = titles_.find(s);
    return it == titles_.end() ? std::string() : it->second;
}

void RefreshFooter::setState(RefreshState s) {
    state_ = s;
    label_->setText(titleForState(s));
    if (s == RefreshState::Refreshing) spinner_->startAnimating();
    else spinner_->stopAnimating();
    setNeedsLayout();
}

void RefreshFooter::layoutSubviews() {
    View::layoutSubviews();
    gfx::Rect b = bounds();
    label_->setFrame(b);
    gfx::Size ts = label_->sizeThatFits({0, 0});
    spinner_->setFrame({b.midX() - ts.width / 2 - 30, b.midY() - 10, 20, 20});
}

} // namespace ui
