#pragma once
#include <memory>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

// The second row of a case: the product of its first line, the amount going back and when the
// member applied.
class KXAfterSaleInfoCell : public KXBaseLineCell {
public:
    explicit KXAfterSaleInfoCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXAfterSaleInfoCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXAfterSaleInfoCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<KXMallAfterSaleInfo> order;
    std::shared_ptr<ui::ImageView> pic;
    std::shared_ptr<ui::Label> name, price, date;

    // The same case again changes nothing.
    void setOrder(const std::shared_ptr<KXMallAfterSaleInfo>& info);
    void layoutSubviews() override;
};
