#pragma once
#include <memory>
#include <string>

#include "hotel/KXHotelViewBaseCell.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

// A row of the hotel search page holding one text field: the keyword, or the price and star summary.
class KXHotelMainKeywordCell : public KXHotelViewBaseCell {
public:
    KXHotelMainKeywordCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    std::shared_ptr<ui::TextField> keyField;
    // "商圈" at the right of the keyword row: the keyword and area screen. Hidden unless shown.
    std::shared_ptr<ui::Button> areaBtn;
    void layoutSubviews() override;
};
