#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
}

// The product detail's guarantee strip: four promises side by side; the owner hides the fourth
// (the price guarantee) for products that do not offer it.
class KXQualityCell : public KXBaseLineCell {
public:
    explicit KXQualityCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                           std::string reuseIdentifier = "");
    static std::shared_ptr<KXQualityCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXQualityCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    }

    std::shared_ptr<ui::Button> guijiupei;
};
