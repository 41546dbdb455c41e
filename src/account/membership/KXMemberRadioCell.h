#pragma once
#include <functional>
#include <memory>
#include <string>

#include "shell/loading/KXBaseLineCell.h"

namespace ui {
class Button;
}

// The sex row: "男" (left, value 1) and "女" (right, value 0). The row keeps
// no value; the screen does.
class KXMemberRadioCell : public KXBaseLineCell {
public:
    explicit KXMemberRadioCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMemberRadioCell> create(std::string reuseIdentifier = "") {
        auto cell = std::make_shared<KXMemberRadioCell>(std::move(reuseIdentifier));
        cell->connect();
        return cell;
    }

    const std::shared_ptr<ui::Button>& left() const { return left_; }
    const std::shared_ptr<ui::Button>& right() const { return right_; }
    // 1 selects "男", 0 "女", anything else neither.
    void setSex(int sex);
    // Told the value of a tapped button.
    std::function<void(int sex)> onChoice;
    void layoutSubviews() override;

private:
    void connect();
    void radioAction(int value);
    std::shared_ptr<ui::Button> left_, right_;
};
