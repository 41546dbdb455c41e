/*
 * Shows a load-more strip under a scroll view's content and runs a callback when that strip is
 * reached or tapped. Scrolling arrives through scrolled(), which first moves the strip to the
 * current end of the content and then decides whether to load; a tap comes in through the
 * recognizer. Both lead to beginRefreshing(), and the owner must call one of the end methods
 * before another load can start.
 */
#include "platform/ui/RefreshFooter.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

RefreshFooter::RefreshFooter()
    : RefreshView(gfx::Rect{0, 0, 320, kHeight}, {{RefreshState::Idle, "点击或上拉加载更多"},
                                                  {RefreshState::Pulling, "点击或上拉加载更多"},
                                                  {RefreshState::Refreshing, "正在加载更多的数据..."},
                                                  {RefreshState::NoMoreData, "已经全部加载完毕"}}) {}

std::shared_ptr<RefreshFooter> RefreshFooter::attachTo(const std::shared_ptr<ScrollView>& scroll,
                                                       std::function<void()> onLoadMore) {
    // The tap action holds the footer weakly because the footer owns tap_; a strong capture would
    // keep both alive for good.
    auto f = create();
    f->onLoadMore = std::move(onLoadMore);
    scroll->addSubview(f);
    gfx::EdgeInsets in = scroll->contentInset();
    // The extra bottom inset lets the user scroll far enough to see the strip, which lies outside
    // contentSize.
    in.bottom += kHeight;
    scroll->setContentInset(in);
    f->watch(scroll);
    std::weak_ptr<RefreshFooter> weak = f;
    f->tap_ = TapGestureRecognizer::create([weak](GestureRecognizer& g) {
        if (auto me = weak.lock(); me && g.state() == GestureState::Ended && me->state_ == RefreshState::Idle)
            me->beginRefreshing();
    });
    f->addGestureRecognizer(f->tap_);
    f->place(*scroll);
    return f;
}

void RefreshFooter::place(ScrollView& sv) { setFrame({0, sv.contentSize().height, sv.bounds().width(), kHeight}); }

void RefreshFooter::scrolled(ScrollView& sv, ScrollPhase) {
    place(sv);
    if (state_ != RefreshState::Idle || !automaticallyRefresh || isHidden()) return;
    // Only lists that fill the screen load more on their own.
    if (sv.contentSize().height + sv.contentInset().top < sv.bounds().height()) return;
    double visibleBottom = sv.contentOffset().y + sv.bounds().height();
    // Half the strip must show: with content 1000 high and a view of 600, loading starts at offset
    // 422, as 422 + 600 = 1000 + 22.
    if (visibleBottom >= sv.contentSize().height + kHeight * 0.5) beginRefreshing();
}

void RefreshFooter::beginRefreshing() {
    // Lists end their paging by hiding the footer or by no more data: neither asks again.
    if (isRefreshing() || state_ == RefreshState::NoMoreData || isHidden()) return;
    auto keep = self<RefreshFooter>();
    // The state changes before the callback, so a callback that ends the load at once still leaves
    // the footer Idle.
    setState(RefreshState::Refreshing);
    if (onLoadMore) {
        // Calling a copy lets the callback replace onLoadMore while it runs.
        auto fn = onLoadMore;
        fn();
    }
}

// NoMoreData survives this call, as only Refreshing goes back to Idle.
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

}  // namespace ui
