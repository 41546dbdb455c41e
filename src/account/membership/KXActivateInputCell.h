#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
class TextField;
}  // namespace ui

// The activation family's code row: "验证码" and the code. No screen creates it.
class KXActivateInputCell : public KXBaseLineCell {
public:
    explicit KXActivateInputCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXActivateInputCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXActivateInputCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::TextField> codeField;
};
