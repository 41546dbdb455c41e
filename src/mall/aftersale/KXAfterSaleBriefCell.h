#pragma once
#include <memory>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

// The first row of a case in the after-sale list: its order code and the server's status text.
class KXAfterSaleBriefCell : public KXBaseLineCell {
public:
    explicit KXAfterSaleBriefCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXAfterSaleBriefCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXAfterSaleBriefCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<KXMallAfterSaleInfo> item;
    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::Label> caption, orderNo, status;

    // The same case again changes nothing.
    void setItem(const std::shared_ptr<KXMallAfterSaleInfo>& info);
    void layoutSubviews() override;
};
