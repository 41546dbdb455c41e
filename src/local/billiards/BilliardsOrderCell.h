#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "HttpKit/Local/BilliardsOrderInfo.h"
#include "local/common/BaseCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

// A row of the billiards order list: the hall, table, pay type or rate, time and (unpaid) the table's
// state with "购买酒水" for a running table or "去支付" for a closed one; a paid row shows an arrow.
class BilliardsOrderCell : public BaseCell {
    FND_CREATE(BilliardsOrderCell)
public:
    using Block = std::function<void(const std::shared_ptr<BilliardsOrderInfo>&)>;
    explicit BilliardsOrderCell(const std::string& reuseIdentifier = "BilliardsOrderCell");

    std::shared_ptr<ui::ImageView> topMarkImage, logoImage, arrowImage;
    std::shared_ptr<ui::Label> titleLabel, tableNo, orderNo, tablePrice, startTime, tableStatus;
    std::shared_ptr<ui::View> topLineView;
    std::shared_ptr<ui::Button> buyButton;
    std::shared_ptr<BilliardsOrderInfo> orderInfo;
    bool besidePayWay = true;  // a paid row's amount on the pay way's line (false: on the line under it)
    Block buyBtnClickBlock, payBtnClickBlock;

    void bindData(const std::shared_ptr<BilliardsOrderInfo>& order, int64_t type);
    void btnClick(ui::Button&);
    void setHighlighted(bool highlighted, bool animated = false) override;
    void setSelected(bool selected, bool animated = false) override;

    // "￥80 + 20现金券" and the like from two amount texts shown as received; "" when both are zero.
    static std::string priceText(const std::optional<std::string>& money, const std::optional<std::string>& coupons,
                                 const std::string& suffix = "");
};
