#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
class TextField;
}  // namespace ui

// The labelled text-field row of the car-insurance forms: the name at the left, the field to its right.
class KXCITableViewInputCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "inputCell";
    explicit KXCITableViewInputCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXCITableViewInputCell> create() { return std::make_shared<KXCITableViewInputCell>(); }

    std::shared_ptr<ui::Label> nameLab;
    std::shared_ptr<ui::TextField> inputField;
    void layoutSubviews() override;
};
