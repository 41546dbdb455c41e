#pragma once
#include <memory>
#include <string>

#include "hotel/KXHotelViewBaseCell.h"

namespace ui {
class TextField;
}

// A row of the hotel search page holding one text field: the keyword, or the price and star summary.
class KXHotelMainKeywordCell : public KXHotelViewBaseCell {
public:
    KXHotelMainKeywordCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::shared_ptr<ui::TextField> keyField;
    void layoutSubviews() override;
};
