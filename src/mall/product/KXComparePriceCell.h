#pragma once
#include <memory>

#include "HttpKit/Product/KXComparePriceModel.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One platform's offer: its picture, "<platform> ￥<price>" and the offer's title.
class KXComparePriceCell : public KXBaseLineCell {
public:
    explicit KXComparePriceCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                std::string reuseIdentifier = "");
    static std::shared_ptr<KXComparePriceCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXComparePriceCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    }
    std::shared_ptr<KXProductSKUWebPriceArrayModel> data;
    void setData(const std::shared_ptr<KXProductSKUWebPriceArrayModel>& entry);
    std::shared_ptr<ui::Label> price, summary;
    std::shared_ptr<ui::ImageView> picture;
    void layoutSubviews() override;

    // "%.1f" of an exact amount text, halves away from zero ("99" gives "99.0").
    static std::string oneDecimal(const std::string& amount);
};
