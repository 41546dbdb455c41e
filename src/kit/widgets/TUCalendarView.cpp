/*
 * Keeps a title strip and a grid strip on the same month and makes four pages behave like an
 * endless calendar. When the grid settles away from page 2, updatePage moves currentDate by the
 * page difference, setCurrentDate refills both strips, and repositionViews brings them back to
 * page 2. The strips are held weakly, so the owner must keep them alive. Objects must come from
 * create, since reloadData uses the cache made there.
 */
#include "kit/widgets/TUCalendarView.h"

#include <cmath>

#include "kit/widgets/TUCalendarContentView.h"
#include "kit/widgets/TUCalendarDataCache.h"
#include "kit/widgets/TUCalendarHeaderItemView.h"
#include "kit/widgets/TUCalendarHeaderView.h"
#include "platform/foundation/Queue.h"

std::shared_ptr<TUCalendarView> TUCalendarView::create() {
    auto c = std::make_shared<TUCalendarView>();
    c->dataCache_ = TUCalendarDataCache::create();
    c->dataCache_->calendar = c;
    return c;
}

TUCalendarView::TUCalendarView() : currentDate(fnd::Date::now()) {}

TUCalendarView::~TUCalendarView() {
    // The strips can outlive this object, so their delegates are cleared.
    if (auto c = contentView()) c->setDelegate({});
    if (auto h = headerView()) h->setDelegate({});
}

fnd::Calendar& TUCalendarView::defaultCalendar() {
    // Shared by the whole process and returned by reference, so a change to it, such as a new
    // firstWeekday, reaches every caller.
    static fnd::Calendar calendar = fnd::Calendar::current();
    return calendar;
}

void TUCalendarView::setHeaderView(const std::shared_ptr<TUCalendarHeaderView>& header) {
    if (auto old = headerView()) {
        old->setDelegate({});
        old->setCalendar({});
    }
    headerView_ = header;
    if (!header) return;
    header->setCalendar(weakSelf<TUCalendarView>());
    header->setCurrentDate(currentDate);
    auto weak = weakSelf<TUCalendarView>();
    header->transferButtonPressed = [weak](bool next) {
        if (auto self = weak.lock()) next ? self->loadNextPage() : self->loadPreviousPage();
    };
    header->reloadLayout();
}

void TUCalendarView::setContentView(const std::shared_ptr<TUCalendarContentView>& content) {
    if (auto old = contentView()) {
        old->setDelegate({});
        old->setCalendar({});
    }
    contentView_ = content;
    if (!content) return;
    content->setDelegate(weakSelf<TUCalendarView>());
    content->setCalendar(weakSelf<TUCalendarView>());
    content->setCurrentDate(currentDate);
    content->reloadLayout();
}

void TUCalendarView::setCurrentDate(fnd::Date date) {
    currentDate = date;
    if (auto h = headerView()) h->setCurrentDate(date);
    auto c = contentView();
    if (c) c->setCurrentDate(date);
    repositionViews();
    if (c) c->reloadData();
}

void TUCalendarView::setLimitDays(int64_t days) {
    limitDays = days;
    // Counted once from the moment of this call, so the limit doesn't advance with the clock; a
    // later setDateLimit replaces it and leaves limitDays as it was.
    dateLimit_ = fnd::Date::now().addingTimeInterval(static_cast<double>(days) * 86400.0);
}

void TUCalendarView::reloadData() {
    dataCache_->reloadData();
    repositionViews();
    if (auto c = contentView()) c->reloadData();
}

void TUCalendarView::reloadLayout() {
    if (auto h = headerView()) h->reloadLayout();
    if (auto c = contentView()) c->reloadLayout();
    // Returns to the preset day's month if there is one; either way both strips are refilled and
    // recentred.
    setCurrentDate(currentDateSelected ? *currentDateSelected : currentDate);
}

void TUCalendarView::repositionViews() {
    auto content = contentView();
    auto header = headerView();
    // Widths are read now and offsets applied later: at width 320 a strip goes to 640, the start
    // of page 2. Before layout a width of 0 gives offset 0, so this must run again once the strips
    // have a size.
    double contentWidth = content ? content->bounds().width() : 0;
    double pageWidth = header && !header->monthsViews.empty() ? header->monthsViews.front()->frame().width() : 0;
    std::weak_ptr<TUCalendarContentView> weakContent = content;
    std::weak_ptr<TUCalendarHeaderView> weakHeader = header;
    // After the layout pass in progress.
    fnd::Queue::main().async([weakContent, weakHeader, contentWidth, pageWidth] {
        if (auto c = weakContent.lock()) c->setContentOffset({2 * contentWidth, c->contentOffset().y});
        if (auto h = weakHeader.lock()) h->setContentOffset({2 * pageWidth, h->contentOffset().y});
    });
}

void TUCalendarView::loadNextPage() {
    if (auto h = headerView()) h->setScrollEnabled(false);
    // Only starts the scroll; the month changes when the end of the animation reaches updatePage.
    if (auto c = contentView()) c->setContentOffsetAnimated({3 * c->bounds().width(), 0}, true);
}

void TUCalendarView::loadPreviousPage() {
    if (auto h = headerView()) h->setScrollEnabled(false);
    if (auto c = contentView()) c->setContentOffsetAnimated({c->bounds().width(), 0}, true);
}

void TUCalendarView::scrollViewWillBeginDragging(ui::ScrollView& s) {
    auto content = contentView();
    auto header = headerView();
    if (content && &s == content.get() && header)
        header->setScrollEnabled(false);
    else if (header && &s == header.get() && content)
        content->setScrollEnabled(false);
}

void TUCalendarView::updatePage() {
    // Keeps the object alive to the end even if a data source callback drops the last other
    // reference.
    auto keep = self<TUCalendarView>();
    auto content = contentView();
    if (!content || content->bounds().width() <= 0) return;
    // At width 320, offset 960 gives page 3 and one month forward, while 320 gives page 1 and one
    // month back. Rounding absorbs small offset errors.
    int page = static_cast<int>(std::round(static_cast<float>(content->contentOffset().x / content->bounds().width())));
    if (page == 2) {
        content->setScrollEnabled(true);
        return;
    }
    setCurrentDate(defaultCalendar().addingMonths(currentDate, page - 2));
    content->setScrollEnabled(true);
    if (auto ds = dataSource.lock()) {
        if (page > 2)
            ds->calendarDidLoadNextPage();
        else
            ds->calendarDidLoadPreviousPage();
    }
}
