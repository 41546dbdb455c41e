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

// Sits above a scroll view's content. Pulled down past its height it turns
// to Pulling; released there it refreshes (the content stays pushed down by
// its height) until endRefreshing().
class RefreshHeader : public View {
    FND_CREATE(RefreshHeader)
public:
    static constexpr double kHeight = 54;

    RefreshHeader();
    ~RefreshHeader() override;
    static std::shared_ptr<RefreshHeader> attachTo(const std::shared_ptr<ScrollView>& scroll, std::function<void()> onRefresh);

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    void beginRefreshing();
    void endRefreshing();
    void setTitleForState(const std::string& title, RefreshState state);
    std::string titleForState(RefreshState state) const;
    std::function<void()> onRefresh;
    const std::shared_ptr<Label>& titleLabel() const { return label_; }

    void layoutSubviews() override;

private:
    void setState(RefreshState s);
    void scrolled(ScrollView& sv, int phase);
    std::weak_ptr<ScrollView> scroll_;
    int observer_ = 0;
    RefreshState state_ = RefreshState::Idle;
    std::map<RefreshState, std::string> titles_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
};

} // namespace ui
