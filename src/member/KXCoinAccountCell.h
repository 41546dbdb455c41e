#pragma once
#include <memory>

#include "HttpKit/User/KXCoinAccount.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One movement of the cash-coupon bill, laid out by the record's own rectangles.
class KXCoinAccountCell : public KXBaseLineCell {
public:
    explicit KXCoinAccountCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXCoinAccountCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXCoinAccountCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<KXCoinAccount> coinData;
    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> infoTextLabel, dateTextLabel, coinLabel;

    void setCoinData(const std::shared_ptr<KXCoinAccount>& data);
};
