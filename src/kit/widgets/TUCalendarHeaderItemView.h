/*
 * Declares one title page, which takes a date to show and reports requests to turn the page
 * through a callback instead of moving anything itself.
 */
#pragma once
#include <functional>
#include <memory>

#include "platform/foundation/Date.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
class Button;
}  // namespace ui
class TUCalendarView;

// One page of the title strip: "2016年5月".
class TUCalendarHeaderItemView : public ui::View {
public:
    static std::shared_ptr<TUCalendarHeaderItemView> create(const gfx::Rect& frame = {});
    explicit TUCalendarHeaderItemView(const gfx::Rect& frame = {});

    std::shared_ptr<ui::Label> yearLabel, monthLabel;
    // Made and wired but not placed.
    std::shared_ptr<ui::Button> prevButton, nextButton;
    std::weak_ptr<TUCalendarView> calendar;
    // Receives true for the next month and false for the previous one; while it is empty, prevPage
    // and nextPage do nothing.
    std::function<void(bool)> transferButtonPressed;

    void setCurrentDate(fnd::Date date);
    void reloadLayout();
    void layoutSubviews() override;
    void prevPage() {
        if (transferButtonPressed) transferButtonPressed(false);
    }
    void nextPage() {
        if (transferButtonPressed) transferButtonPressed(true);
    }
};
