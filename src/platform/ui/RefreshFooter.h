#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/RefreshState.h"
#include "platform/ui/View.h"

namespace ui {

class ScrollView;
class Label;
class ActivityIndicatorView;
class GestureRecognizer;

// Sits below a scroll view's content. When it scrolls into view (or is
// tapped) it loads more until endRefreshing(); NoMoreData stops that until
// resetNoMoreData().
class RefreshFooter : public View {
    FND_CREATE(RefreshFooter)
public:
    static constexpr double kHeight = 44;

    RefreshFooter();
    ~RefreshFooter() override;
    static std::shared_ptr<RefreshFooter> attachTo(const std::shared_ptr<ScrollView>& scroll, std::function<void()> onLoadMore);

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    // Loads as soon as the footer shows, without a tap.
    bool automaticallyRefresh = true;
    void setTitleForState(const std::string& title, RefreshState state);
    std::string titleForState(RefreshState state) const;
    std::function<void()> onLoadMore;
    const std::shared_ptr<Label>& titleLabel() const { return label_; }

    void layoutSubviews() override;

private:
    void setState(RefreshState s);
    void scrolled(ScrollView& sv);
    void place(ScrollView& sv);
    std::weak_ptr<ScrollView> scroll_;
    int observer_ = 0;
    RefreshState state_ = RefreshState::Idle;
    std::map<RefreshState, std::string> titles_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<GestureRecognizer> tap_;
};

} // namespace ui
