/*
 * Forwards the question to the calendar's data source, answering false when either is gone.
 */
#include "kit/widgets/TUCalendarDataCache.h"

#include "kit/widgets/TUCalendarView.h"

bool TUCalendarDataCache::haveCheckedin(fnd::Date date) {
    auto cal = calendar.lock();
    if (!cal) return false;
    auto ds = cal->dataSource.lock();
    return ds ? ds->calendarHaveEvent(*cal, date) : false;
}
