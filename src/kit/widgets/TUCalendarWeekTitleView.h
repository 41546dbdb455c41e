#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {
class Label;
}
class TUCalendarView;

// The weekday titles, starting with the shared calendar's first weekday.
class TUCalendarWeekTitleView : public ui::View {
    FND_CREATE(TUCalendarWeekTitleView)
public:
    explicit TUCalendarWeekTitleView(const gfx::Rect& frame = {});

    std::weak_ptr<TUCalendarView> calendar;
    // Cached for the process until beforeReloadLayout.
    static std::vector<std::string> daysOfWeek();
    static void beforeReloadLayout();
    const std::vector<std::shared_ptr<ui::Label>>& labels() const { return labels_; }

    void reloadLayout();
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<ui::Label>> labels_;
};
