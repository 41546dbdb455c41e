#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

// The stay row of the hotel search page: check-in and check-out halves with dates and week days,
// and the nights at the right.
class KXHotelMainCheckCell : public KXBaseLineCell {
public:
    KXHotelMainCheckCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<ui::Label> checkInDateLabel, checkInWeekLabel, checkOutDateLabel, checkOutWeekLabel, daysLabel;

    const std::string& checkInDate() const { return checkInDate_; }
    void setCheckInDate(const std::string& t);
    void setCheckOutDate(const std::string& t);
    void setCheckInweekDay(const std::string& t);
    void setCheckOutweekDay(const std::string& t);
    int64_t day() const { return day_; }
    // 0 leaves the first "共1晚" showing.
    void setDay(int64_t d);

    void layoutSubviews() override;

private:
    struct Half {
        std::shared_ptr<ui::View> box;
        std::shared_ptr<ui::ImageView> icon;
        std::shared_ptr<ui::Label> caption, date, week;
    };
    Half makeHalf(const char* caption);
    Half in_, out_;
    std::shared_ptr<ui::View> line1_, line2_;
    std::string checkInDate_, checkOutDate_, checkInweekDay_, checkOutweekDay_;
    int64_t day_ = 0;
};
