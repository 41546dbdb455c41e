/*
 * Declares a check row whose button and arrow are public, so the screen can attach the action and
 * set the selected state.
 */
#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// A check-box row ("平安意外险") with an arrow at the edge.
class KXLoginV2CheckCell : public KXBaseLineCell {
public:
    KXLoginV2CheckCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    // Fixes the style to Default, so callers give only the reuse identifier.
    static std::shared_ptr<KXLoginV2CheckCell> create(const std::string& reuseIdentifier) {
        return std::make_shared<KXLoginV2CheckCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }

    std::shared_ptr<ui::Button> checkBtn;
    std::shared_ptr<ui::ImageView> rightArrow;
    void layoutSubviews() override;
};
