#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "mall/product/KXMallProductCellData.h"
#include "mall/product/KXMallProductView.h"

// Two products side by side, each in a product tile; the search results and the product list
// use it. A tapped tile's entry goes to the delegate's checkProductDetail.
class KXMallProductListCell : public KXBaseLineCell {
public:
    explicit KXMallProductListCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallProductListCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallProductListCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    }

    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    const std::shared_ptr<KXMallProductCellData>& cellData() const { return cellData_; }
    void setCellData(const std::shared_ptr<KXMallProductCellData>& data);
    // Each side shows its entry, or hides for none.
    void setLeftItem(const std::shared_ptr<fnd::Object>& left, const std::shared_ptr<fnd::Object>& right);

    // Made on first use.
    const std::shared_ptr<KXMallProductView>& leftView();
    const std::shared_ptr<KXMallProductView>& rightView();
    void checkEvent(KXMallProductView& tile);

private:
    std::shared_ptr<KXMallProductView> makeTile(double x, int tag);
    std::shared_ptr<KXMallProductCellData> cellData_;
    std::shared_ptr<KXMallProductView> leftView_, rightView_;
    std::shared_ptr<ui::ImageView> separator_;
};
