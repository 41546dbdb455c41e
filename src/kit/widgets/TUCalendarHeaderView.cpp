/*
 * Lays out the month titles side by side as pages and fills them around the current date. Each
 * item's page request is forwarded to the strip's own transferButtonPressed, which TUCalendarView
 * sets. The strip doesn't choose the visible page: TUCalendarView moves its offset to page 2,
 * where setCurrentDate puts the current month.
 */
#include "kit/widgets/TUCalendarHeaderView.h"

#include "kit/widgets/TUCalendarHeaderItemView.h"
#include "kit/widgets/TUCalendarView.h"

std::shared_ptr<TUCalendarHeaderView> TUCalendarHeaderView::create(const gfx::Rect& frame) {
    auto v = std::make_shared<TUCalendarHeaderView>(frame);
    std::weak_ptr<TUCalendarHeaderView> weak = v;
    for (auto& item : v->monthsViews)
        item->transferButtonPressed = [weak](bool next) {
            if (auto self = weak.lock(); self && self->transferButtonPressed) self->transferButtonPressed(next);
        };
    return v;
}

TUCalendarHeaderView::TUCalendarHeaderView(const gfx::Rect& frame) : ui::ScrollView(frame) {
    pagingEnabled = true;
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    setClipsToBounds(true);
    for (int i = 0; i < TUCalendarView::kPageCount; ++i) {
        auto item = TUCalendarHeaderItemView::create();
        monthsViews.push_back(item);
        addSubview(item);
    }
}

void TUCalendarHeaderView::layoutSubviews() {
    configureConstraintsForSubviews();
    ui::ScrollView::layoutSubviews();
}

void TUCalendarHeaderView::configureConstraintsForSubviews() {
    // Keeps the horizontal page but clears any vertical shift. At width 320 the four items start
    // at 0, 320, 640 and 960, and the content is 1280 wide.
    setContentOffset({contentOffset().x, 0});
    double w = bounds().width(), h = bounds().height();
    for (size_t i = 0; i < monthsViews.size(); ++i) monthsViews[i]->setFrame({w * i, 0, w, h});
    setContentSize({w * monthsViews.size(), h});
}

void TUCalendarHeaderView::setCurrentDate(fnd::Date date) {
    currentDate = date;
    // For a date in May the pages read March, April, May and June, so index 2 is the date's own
    // month.
    for (size_t i = 0; i < monthsViews.size(); ++i)
        monthsViews[i]->setCurrentDate(TUCalendarView::defaultCalendar().addingMonths(date, static_cast<int>(i) - 2));
}

void TUCalendarHeaderView::setCalendar(const std::weak_ptr<TUCalendarView>& c) {
    calendar = c;
    for (auto& item : monthsViews) item->calendar = c;
}

void TUCalendarHeaderView::reloadLayout() {
    // The titles move only with the grid.
    setScrollEnabled(false);
    configureConstraintsForSubviews();
    for (auto& item : monthsViews) item->reloadLayout();
}
