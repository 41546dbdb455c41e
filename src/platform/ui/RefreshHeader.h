#pragma once
#include <functional>
#include <memory>

#include "platform/ui/RefreshView.h"

namespace ui {

// Sits above a scroll view's content. Pulled down past its height it turns
// to Pulling; released there it refreshes (the content stays pushed down by
// its height) until endRefreshing().
class RefreshHeader : public RefreshView {
    FND_CREATE(RefreshHeader)
public:
    static constexpr double kHeight = 54;

    RefreshHeader();
    static std::shared_ptr<RefreshHeader> attachTo(const std::shared_ptr<ScrollView>& scroll,
                                                   std::function<void()> onRefresh);

    void beginRefreshing();
    void endRefreshing();
    std::function<void()> onRefresh;

private:
    void scrolled(ScrollView& sv, ScrollPhase phase) override;
};

}  // namespace ui
