#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Order/KXMallOrderItem.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class KXIndemnityProgresSummaryCellDelegate {
public:
    virtual ~KXIndemnityProgresSummaryCellDelegate() = default;
    virtual void checkIndemnityDetail() {}
};

// The claimed order line (picture, name, member price, quantity, attributes) with "查看上传详情".
class KXIndemnityProgresSummaryCell : public KXBaseLineCell {
public:
    explicit KXIndemnityProgresSummaryCell(std::string reuseIdentifier);
    static std::shared_ptr<KXIndemnityProgresSummaryCell> create(std::string reuseIdentifier);

    std::shared_ptr<KXMallOrderItem> goodsInfo;
    std::weak_ptr<KXIndemnityProgresSummaryCellDelegate> delegate;
    std::shared_ptr<ui::ImageView> picView;
    std::shared_ptr<ui::Label> priceLab, quantityLab, specLab;
    std::shared_ptr<ui::Button> detailBtn;

    void setGoodsInfo(const std::shared_ptr<KXMallOrderItem>& item);
    void checkIndemnityDetail();
    // "会员价: ¥12.5+30现金券": the exact price without trailing zeros.
    static std::string priceText(const KXMallOrderItem& item);
    // The name's two lines take a few points more in our font than the 34 they took: the rows below
    // move down by the difference, and the row grows by it from its 142.
    static double nameHeight(const std::optional<std::string>& name);
    // The same, for a name whose wrapped height is known.
    static double nameHeightOf(double wrapped);
    static double rowHeight(const std::shared_ptr<KXMallOrderItem>& item);
    void layoutSubviews() override;
};
