#pragma once
#include <functional>
#include <memory>
#include <string>

#include "HttpKit/Local/OrderInfo.h"
#include "local/common/BaseCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

// The rows of the merchant order list: merchant, status, order number, kind, time and amount over a
// row button. OrderAllCell is an unpaid order with "去付款"; PrepaidCell a paid one with "去评价" or
// "已评价". Every binding sets every text, the logo and (paid) the button, so a reused row shows
// nothing of its earlier order.
class OrderCellBase : public BaseCell {
public:
    using Block = std::function<void(const std::shared_ptr<OrderInfo>&)>;
    explicit OrderCellBase(const std::string& reuseIdentifier);

    static constexpr double kCellHeight = 178.5;
    static double cellHeight() { return kCellHeight; }

    std::shared_ptr<ui::ImageView> markImage, leftImage;
    std::shared_ptr<ui::Label> nameLabel, payStatusLabel, numberLabel, payType, orderTime, payMoney;
    std::shared_ptr<ui::View> topLineView, bottomLineView;
    std::shared_ptr<OrderInfo> orderInfo;

protected:
    void makeConstraints(const std::shared_ptr<ui::Button>& button);
    void fill(const OrderInfo& order, const std::string& amount, const std::shared_ptr<ui::Button>& button);
    static void border(ui::Button& button, bool bordered);
};

class OrderAllCell : public OrderCellBase {
    FND_CREATE(OrderAllCell)
public:
    explicit OrderAllCell(const std::string& reuseIdentifier = "OrderAllCell");
    std::shared_ptr<ui::Button> payBtn;
    Block payAgainBlock;
    void setPayAgainBlock(Block b) { payAgainBlock = std::move(b); }
    void bindData(const std::shared_ptr<OrderInfo>& order);
    void payBtnClick(ui::Button&);
    // "￥88.00", "30 现金券", "￥12.50 + 3 现金券"; "￥0.00" when both are nothing.
    static std::string amountText(const OrderInfo& order);
};

class PrepaidCell : public OrderCellBase {
    FND_CREATE(PrepaidCell)
public:
    explicit PrepaidCell(const std::string& reuseIdentifier = "PrepaidCell");
    std::shared_ptr<ui::Button> commentBtn;
    Block goCommentBlock;
    void setGoCommentBlock(Block b) { goCommentBlock = std::move(b); }
    void bindData(const std::shared_ptr<OrderInfo>& order);
    void commentBtnClick(ui::Button&);
    // The texts as received: "￥88", "30 现金券", "￥12.5 + 3 现金券"; "￥0" when both are nothing.
    static std::string amountText(const OrderInfo& order);
};
