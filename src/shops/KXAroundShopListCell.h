#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

class KXQRCodeShop;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One partner shop in the list: name, distance and category on top, then its picture, short
// introduction and opening hours.
class KXAroundShopListCell : public KXBaseLineCell {
public:
    static constexpr const char* kIdentifier = "CellIdentifier";
    explicit KXAroundShopListCell(std::string reuseIdentifier = kIdentifier);
    static std::shared_ptr<KXAroundShopListCell> create(std::string reuseIdentifier = kIdentifier);

    // The distance as the row shows it: "1.25km", ">50km", or "距离未知" without a number of metres.
    static std::string distanceText(const std::optional<std::string>& metres);

    std::weak_ptr<ui::Label> nameLabel, distanceLabel, merchantCateLabel, addrLabel, onSaleTimeLabel;
    std::weak_ptr<ui::ImageView> distanceIcon, photoView, indicatorIcon;

    void setWithShop(const std::shared_ptr<KXQRCodeShop>& shop);

private:
    void build();
};
