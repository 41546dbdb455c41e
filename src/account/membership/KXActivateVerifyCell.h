#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

// The activation family's phone row: "手机号", the number and a "获取验证码" button. No screen
// creates it.
class KXActivateVerifyCell : public KXBaseLineCell {
public:
    explicit KXActivateVerifyCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXActivateVerifyCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXActivateVerifyCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> sendBtn;
    std::shared_ptr<ui::TextField> phoneField;
};
