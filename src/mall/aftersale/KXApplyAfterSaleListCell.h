/*
 * Declares a table cell for one order line and the interface through which it reports a tap. The
 * table's owner sets the order, the line and the delegate each time it hands out a cell.
 */
#pragma once
#include <memory>
#include <string>

#include "HttpKit/Order/KXMallChildOrder.h"
#include "HttpKit/Order/KXMallOrderItem.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class KXApplyAfterSaleListCellDelegate {
public:
    virtual ~KXApplyAfterSaleListCellDelegate() = default;
    // The empty body makes answering optional for a delegate.
    virtual void didRequestReturnGoods(const std::shared_ptr<KXMallOrderItem>& line, const std::string& orderCode) {}
};

// One order line open to after-sale, with its "申请售后" button.
class KXApplyAfterSaleListCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXApplyAfterSaleListCell> create() { return std::make_shared<KXApplyAfterSaleListCell>(); }
    KXApplyAfterSaleListCell();

    std::shared_ptr<KXMallOrderItem> returnOrder;
    std::shared_ptr<KXMallChildOrder> goodsInfo;
    // Weak, since the controller acting as delegate also holds the table and its cells.
    std::weak_ptr<KXApplyAfterSaleListCellDelegate> delegate;
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<ui::Label> attributes, price, quantity;
    std::shared_ptr<ui::Button> button;

    void setReturnOrder(const std::shared_ptr<KXMallOrderItem>& line);
    void setGoodsInfo(const std::shared_ptr<KXMallChildOrder>& order) { goodsInfo = order; }
    void didRequestSalesService();
    void layoutSubviews() override;
};
