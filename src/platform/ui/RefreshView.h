#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/ui/RefreshState.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {

class Label;
class ActivityIndicatorView;

// What the pull-to-refresh header and the load-more footer share: a state
// with a title each, a spinner while refreshing, and the scroll view they watch.
class RefreshView : public View {
public:
    ~RefreshView() override;

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    void setTitleForState(const std::string& title, RefreshState state);
    std::string titleForState(RefreshState state) const;
    const std::shared_ptr<Label>& titleLabel() const { return label_; }

    void layoutSubviews() override;

protected:
    RefreshView(const gfx::Rect& frame, std::map<RefreshState, std::string> titles);
    void setState(RefreshState s);
    // Follows the scroll view's scrolling for as long as both live.
    void watch(const std::shared_ptr<ScrollView>& scroll);
    virtual void scrolled(ScrollView& sv, ScrollPhase phase) = 0;

    std::weak_ptr<ScrollView> scroll_;
    RefreshState state_ = RefreshState::Idle;

private:
    int observer_ = 0;
    std::map<RefreshState, std::string> titles_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
};

}  // namespace ui
