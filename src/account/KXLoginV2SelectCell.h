#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
}

// A titled choice row: title left, chosen value right, an arrow at the edge.
// Always the title-left/detail-right style, whatever style is asked for.
class KXLoginV2SelectCell : public KXBaseLineCell {
public:
    KXLoginV2SelectCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXLoginV2SelectCell> create(const std::string& reuseIdentifier) {
        return std::make_shared<KXLoginV2SelectCell>(ui::TableViewCellStyle::Value1, reuseIdentifier);
    }

    std::shared_ptr<ui::ImageView> rightArrow;
    void layoutSubviews() override;
};
