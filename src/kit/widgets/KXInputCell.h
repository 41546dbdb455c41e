#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
}
class KXTextField;

// A form row: a name label, a text field that can group digits and a hidden
// two-line value label. The form sets their frames, texts and fonts.
class KXInputCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXInputCell> createWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                       const std::string& reuseIdentifier);
    KXInputCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    std::shared_ptr<ui::Label> nameLab;
    std::shared_ptr<KXTextField> textField;
    std::shared_ptr<ui::Label> textLab;
};
