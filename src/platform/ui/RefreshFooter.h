#pragma once
#include <functional>
#include <memory>

#include "platform/ui/RefreshView.h"

namespace ui {

class GestureRecognizer;

// Sits below a scroll view's content. When it scrolls into view (or is
// tapped) it loads more until endRefreshing(); NoMoreData stops that until
// resetNoMoreData(), and a hidden footer loads nothing until it shows again.
class RefreshFooter : public RefreshView {
    FND_CREATE(RefreshFooter)
public:
    static constexpr double kHeight = 44;

    RefreshFooter();
    static std::shared_ptr<RefreshFooter> attachTo(const std::shared_ptr<ScrollView>& scroll,
                                                   std::function<void()> onLoadMore);

    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    // Loads as soon as the footer shows, without a tap.
    bool automaticallyRefresh = true;
    std::function<void()> onLoadMore;

private:
    void scrolled(ScrollView& sv, ScrollPhase phase) override;
    void place(ScrollView& sv);
    std::shared_ptr<GestureRecognizer> tap_;
};

}  // namespace ui
