#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
}

// The row cell the hotel search page's rows derive from: an icon at the left and a grey title.
class KXHotelViewBaseCell : public KXBaseLineCell {
public:
    KXHotelViewBaseCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<ui::ImageView> iconView;
    void layoutSubviews() override;
};
