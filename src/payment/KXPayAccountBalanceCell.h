#pragma once
#include <memory>
#include <string>

#include "HttpKit/User/KXUserCashAccountInfo.h"
#include "core/Money.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/gfx/AttributedString.h"

namespace ui {
class Button;
}

// The cashier's amount rows and its wallet row with the "使用余额" radio button.
class KXPayAccountBalanceCell : public KXBaseLineCell {
public:
    explicit KXPayAccountBalanceCell(std::string reuseIdentifier = "KXPayAccountBalanceCell");
    static std::shared_ptr<KXPayAccountBalanceCell> create(std::string reuseIdentifier = "KXPayAccountBalanceCell") {
        return std::make_shared<KXPayAccountBalanceCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<KXUserCashAccountInfo> data;
    bool isSelected = false;
    std::shared_ptr<ui::Button> rightBtn;

    // Shows "钱包余额:￥%.02f" with the record's balance, the first four characters orange.
    void setData(std::shared_ptr<KXUserCashAccountInfo> info);
    void setIsSelected(bool selected);
    // An amount row: the text, red from its fifth character; no radio button, no touches.
    void showAmountRow(const std::string& text);

    void layoutSubviews() override;
};

// Text whose characters from `from` (UTF-16 units) on are in `tail`.
gfx::AttributedString payTwoToneText(const std::string& text, size_t from, gfx::Color head, gfx::Color tail);
