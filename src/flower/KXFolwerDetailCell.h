#pragma once
#include <memory>

#include "HttpKit/Flower/KXFlowerListSummary.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// A flower of a list: picture, name, price tag, language of flowers and the cash coupons it gives.
class KXFolwerDetailCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "FolwerListCellId";
    explicit KXFolwerDetailCell(const std::string& reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXFolwerDetailCell> create() { return std::make_shared<KXFolwerDetailCell>(); }
    void setFlowerData(const std::shared_ptr<KXProductListSummary>& entry);
    void layoutSubviews() override;

    std::shared_ptr<KXProductListSummary> flowerData;
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Label> nameLabel, priceLabel, languageLabel, couponLabel;
};
