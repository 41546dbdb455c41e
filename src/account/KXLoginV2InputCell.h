#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class TextField;
}

// A titled input row of the membership forms: title, then a plain field.
class KXLoginV2InputCell : public KXBaseLineCell {
public:
    KXLoginV2InputCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<KXLoginV2InputCell> create(const std::string& reuseIdentifier) {
        return std::make_shared<KXLoginV2InputCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }

    std::shared_ptr<ui::TextField> textField;
    void layoutSubviews() override;
};
