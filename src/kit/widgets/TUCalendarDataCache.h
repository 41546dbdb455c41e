#pragma once
#include <map>
#include <memory>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

class TUCalendarView;

// Answers whether a day carries an event by asking the data source.
class TUCalendarDataCache : public fnd::Object {
    FND_CREATE(TUCalendarDataCache)
public:
    std::weak_ptr<TUCalendarView> calendar;
    bool haveCheckedin(fnd::Date date);
    void reloadData() { answers_.clear(); }

private:
    // Nothing fills it yet: every question goes to the data source.
    std::map<double, bool> answers_;
};
