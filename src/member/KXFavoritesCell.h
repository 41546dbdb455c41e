#pragma once
#include <memory>
#include <string>

#include "HttpKit/Member/KXMallFavouriteItem.h"
#include "kit/loading/KXBaseLineCell.h"
#include "member/KXFavoritesCellDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// One favourite: the store line with the bin, then picture, name and member price.
class KXFavoritesCell : public KXBaseLineCell {
public:
    explicit KXFavoritesCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXFavoritesCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXFavoritesCell>(std::move(reuseIdentifier));
    }

    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> storeNameLab;
    std::shared_ptr<ui::Button> deleteBtn, storeBtn;
    std::weak_ptr<KXFavoritesCellDelegate> delegate;
    std::shared_ptr<KXMallFavouriteItem> goodsinfo;

    // "会员价：¥%0.0f+%ld现金券": whole yuan of the exact price (half away from zero), then the coupons.
    static std::string priceText(const KXMallFavouriteItem& item);

    void setGoodsinfo(const std::shared_ptr<KXMallFavouriteItem>& item);
    void deleteFavorite();
    void storeAction();
    void layoutSubviews() override;
};
