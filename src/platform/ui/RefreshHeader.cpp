/*
 * Turns a downward pull at the top of a scroll view into a refresh. During a drag scrolled()
 * switches between Idle and Pulling by distance, and the end of the drag starts the refresh if
 * Pulling was reached. beginRefreshing() enlarges the top inset by the header's height and
 * endRefreshing() takes the same amount away, so the two must stay paired.
 */
#include "platform/ui/RefreshHeader.h"

#include "platform/ui/ScrollView.h"

namespace ui {

RefreshHeader::RefreshHeader()
    : RefreshView(gfx::Rect{0, -kHeight, 320, kHeight}, {{RefreshState::Idle, "下拉可以刷新"},
                                                         {RefreshState::Pulling, "松开立即刷新"},
                                                         {RefreshState::Refreshing, "正在刷新数据中..."}}) {}

std::shared_ptr<RefreshHeader> RefreshHeader::attachTo(const std::shared_ptr<ScrollView>& scroll,
                                                       std::function<void()> onRefresh) {
    auto h = create();
    h->onRefresh = std::move(onRefresh);
    h->setFrame({0, -kHeight, scroll->bounds().width(), kHeight});
    h->autoresizingMask = Autoresizing::FlexibleWidth;
    scroll->addSubview(h);
    h->watch(scroll);
    return h;
}

void RefreshHeader::scrolled(ScrollView& sv, ScrollPhase phase) {
    if (isRefreshing()) return;
    // Distance past the resting position: with a top inset of 64, offset -64 gives 0 and offset
    // -118 gives 54, just enough for Pulling.
    double pulled = -(sv.contentOffset().y + sv.contentInset().top);
    if (phase == ScrollPhase::DragEnded) {
        if (state_ == RefreshState::Pulling) beginRefreshing();
        return;
    }
    // Offsets set by animation or deceleration must not arm the header.
    if (!sv.isDragging()) return;
    setState(pulled >= kHeight ? RefreshState::Pulling : RefreshState::Idle);
}

void RefreshHeader::beginRefreshing() {
    if (isRefreshing()) return;
    auto keep = self<RefreshHeader>();
    // Being in Refreshing first makes scrolled() ignore the offset changes caused below.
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
        // setContentInset() already moves content resting at the top, so this animates just what
        // is still pulled beyond it.
        if (sv->contentOffset().y < -in.top) sv->setContentOffsetAnimated({sv->contentOffset().x, -in.top}, true);
    }
}

}  // namespace ui
