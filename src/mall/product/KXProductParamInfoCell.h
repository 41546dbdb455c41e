#pragma once
#include <memory>

#include "HttpKit/Product/KXMallGoodsDetail.h"
#include "kit/loading/KXBaseLineCell.h"
#include "mall/product/KXMallParamView.h"

namespace ui {
class Label;
}

class KXProductParamInfoCellDelegate {
public:
    virtual ~KXProductParamInfoCellDelegate() = default;
    virtual void didSelectProductSKU(const std::shared_ptr<KXProductSKU>& sku) {}
};

// The SKU choice cell: a row of first-attribute values and a row of the second-attribute values
// that exist for the chosen first value. It writes the choice into the record and tells its delegate.
class KXProductParamInfoCell : public KXBaseLineCell, public KXMallParamViewDelegate {
public:
    explicit KXProductParamInfoCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                    std::string reuseIdentifier = "");
    static std::shared_ptr<KXProductParamInfoCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXProductParamInfoCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    }

    std::weak_ptr<KXProductParamInfoCellDelegate> delegate;
    // The option grids' width, their lines ending there (a card narrower than the screen);
    // 0: the screen's width less the captions, lines as the product page's.
    double gridWidth = 0;
    // The bottom of the lowest option grid shown (0: none).
    double optionsBottom() const;
    const std::shared_ptr<KXMallGoodsDetail>& goodDetaiInfo() const { return goodDetaiInfo_; }
    // A different record is stored and laid out.
    void setGoodDetaiInfo(const std::shared_ptr<KXMallGoodsDetail>& detail);
    void updateSubviews();

    void didSelectProductParam(const std::shared_ptr<KXProductSKU>& sku, int64_t index, bool isAttribute1) override;
    // The stepper actions of an older layout; they do nothing.
    void addQuantity() {}
    void minusQuantity() {}

    // Made on first use.
    const std::shared_ptr<ui::Label>& param1Lab();
    const std::shared_ptr<KXMallParamView>& param1View();
    const std::shared_ptr<ui::Label>& param2Lab();
    const std::shared_ptr<KXMallParamView>& param2View();

private:
    std::shared_ptr<ui::Label> makeCaption();
    std::shared_ptr<KXMallParamView> makeGrid();
    std::shared_ptr<KXMallGoodsDetail> goodDetaiInfo_;
    std::shared_ptr<ui::Label> param1Lab_, param2Lab_;
    std::shared_ptr<KXMallParamView> param1View_, param2View_;
};
