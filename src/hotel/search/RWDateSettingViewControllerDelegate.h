#pragma once
#include <string>

// Receives the stay picked on the stay-date screen: dates as "yyyy-MM-dd" and their week-day names.
class RWDateSettingViewControllerDelegate {
public:
    virtual ~RWDateSettingViewControllerDelegate() = default;
    virtual void didSelectCheckInDate(const std::string& checkIn, const std::string& checkInWeek,
                                      const std::string& checkOut, const std::string& checkOutWeek) = 0;
};
