#pragma once
#include <functional>
#include <memory>
#include <string>

#include "HttpKit/Product/KXMallGoodsDetail.h"
#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class KXQuantityControl;
class KXStrikeThroughLabel;
class KXExpensiveExplainRequest;

// What the price row and the SKU sheet ask of the product detail; every operation is optional.
class KXProductSummaryCellDelegate {
public:
    virtual ~KXProductSummaryCellDelegate() = default;
    virtual void playVideoWithUrl(const std::string& url) {}
    virtual void shareProduct() {}
    virtual void comparePrice() {}
    virtual void checkDiscountdDesc() {}
    // Prices a new quantity of the current SKU and calls back with whether it worked; the default
    // answers at once with YES.
    virtual void quantityChange(uint64_t quantity, std::function<void(bool)> callBack) {
        if (callBack) callBack(true);
    }
    // Whether the delegate prices quantities itself (otherwise the stepper is left to its own).
    virtual bool answersQuantityChange() const { return false; }
};

// The price row of the product detail: name, price and market price, discount, cash coupons, the
// quantity stepper, the "越买越省" hint, the compare button and the video indicator.
class KXProductSummaryCell : public KXBaseLineCell {
public:
    explicit KXProductSummaryCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                  std::string reuseIdentifier = "");
    ~KXProductSummaryCell() override;
    static std::shared_ptr<KXProductSummaryCell> create(std::string reuseIdentifier = "");

    std::weak_ptr<KXProductSummaryCellDelegate> delegate;
    const std::shared_ptr<KXMallGoodsDetail>& goodsDetail() const { return goodsDetail_; }
    void setGoodsDetail(const std::shared_ptr<KXMallGoodsDetail>& detail);
    // Restarts the video indicator's animation while it is shown.
    void setPlayAnimations(bool play);
    // The row's own height.
    static constexpr double kHeight = 176;

    std::shared_ptr<KXQuantityControl> quantityControl;
    std::shared_ptr<ui::Button> comparePriceBtn;
    // Made on first use.
    const std::shared_ptr<ui::ImageView>& cameraView();
    std::shared_ptr<KXExpensiveExplainRequest> expensiveRequest;  // nothing fills it; cancelled on leaving
    std::shared_ptr<ui::Label> descLab, priceLab, discountLab, pointLab, saveLab, marketCaptionLab, hintLab;
    std::shared_ptr<ui::ImageView> saveBgView, saveIconView;
    std::shared_ptr<KXStrikeThroughLabel> marketPriceLab;
    std::shared_ptr<ui::Button> hintButton;

    void quantityChanged();
    void cameraTapped();

private:
    void connect();
    std::shared_ptr<KXMallGoodsDetail> goodsDetail_;
    std::shared_ptr<ui::ImageView> cameraView_;
};
