/*
 * Declares a cell that owns two lazily made tiles and the row data behind them. Its owner sets the
 * delegate and hands over a KXMallProductCellData; taps come back through the delegate.
 */
#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "mall/product/KXMallMainProductView.h"
#include "mall/product/KXMallProductCellData.h"

// The product detail's two-column row of further products.
class KXMallMainProductListCell : public KXBaseLineCell {
public:
    explicit KXMallMainProductListCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                       std::string reuseIdentifier = "");
    // Use this to make the cell: makeTile calls shared_from_this, which needs a shared_ptr owner.
    static std::shared_ptr<KXMallMainProductListCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallMainProductListCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    }

    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    const std::shared_ptr<KXMallProductCellData>& cellData() const { return cellData_; }
    // Setting the same object again is ignored even if its entries changed, so new content needs a
    // new object.
    void setCellData(const std::shared_ptr<KXMallProductCellData>& data);
    // Made on first use.
    const std::shared_ptr<KXMallMainProductView>& leftView();
    const std::shared_ptr<KXMallMainProductView>& rightView();
    // Tells the two tiles apart by their tag alone.
    void checkEvent(KXMallMainProductView& tile);

private:
    std::shared_ptr<KXMallMainProductView> makeTile(double x, int tag);
    std::shared_ptr<KXMallProductCellData> cellData_;
    std::shared_ptr<KXMallMainProductView> leftView_, rightView_;
};
