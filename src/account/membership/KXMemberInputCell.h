#pragma once
#include <memory>
#include <string>

#include "shell/loading/KXBaseLineCell.h"

namespace ui {
class TextField;
}

// A titled input row of the personal-data forms: title on the left, a plain
// field from x 108.
class KXMemberInputCell : public KXBaseLineCell {
public:
    explicit KXMemberInputCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMemberInputCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMemberInputCell>(std::move(reuseIdentifier));
    }

    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::TextField> textField_;
};
