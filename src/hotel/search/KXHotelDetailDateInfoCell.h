#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
}

// Told when the member asks to change the stay from the hotel detail's date row.
class KXHotelDetailDateInfoCellDelegate {
public:
    virtual ~KXHotelDetailDateInfoCellDelegate() = default;
    virtual void modifyDate() {}
};

// The stay row of the hotel detail: "入住 …" and "离店 …" with "修改" at the right.
class KXHotelDetailDateInfoCell : public KXBaseLineCell {
public:
    KXHotelDetailDateInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    std::weak_ptr<KXHotelDetailDateInfoCellDelegate> delegate;
    std::shared_ptr<ui::Label> checkInLabel, checkOutLabel;

    const std::string& checkInDate() const { return checkInDate_; }
    const std::string& checkOutDate() const { return checkOutDate_; }
    // Only a text longer than five characters is taken.
    void setCheckInDate(const std::string& t);
    void setCheckOutDate(const std::string& t);
    void modifyCheckDate();
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> calendarIcon_, arrow_;
    std::shared_ptr<ui::Label> modify_;
    std::string checkInDate_, checkOutDate_;
};
