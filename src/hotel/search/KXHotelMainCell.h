#pragma once
#include <string>

#include "hotel/KXHotelViewBaseCell.h"

// A spare row style of the hotel search page: its detail text at a fixed place.
class KXHotelMainCell : public KXHotelViewBaseCell {
public:
    KXHotelMainCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    void layoutSubviews() override;
};
