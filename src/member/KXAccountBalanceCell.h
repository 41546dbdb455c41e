#pragma once
#include <memory>
#include <optional>

#include "HttpKit/User/KXAccountBalance.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One movement of the wallet bill: icon and kind on the left, description and time, the amount.
class KXAccountBalanceCell : public KXBaseLineCell {
public:
    explicit KXAccountBalanceCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXAccountBalanceCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXAccountBalanceCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> purchaseLabel, infoTextLabel, dateTextLabel, coinLabel;

    void setData(const std::optional<KXAccountBalance>& data);
    // The row's height on this screen: a description too long for one line wraps, and the row grows
    // with its lines.
    static double heightFor(const KXAccountBalance& data);
};
