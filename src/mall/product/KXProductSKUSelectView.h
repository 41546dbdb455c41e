#pragma once
#include <memory>
#include <optional>

#include "HttpKit/Product/KXMallGoodsDetail.h"
#include "mall/product/KXProductParamInfoCell.h"
#include "mall/product/KXProductSummaryCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class KXQuantityControl;

// What the sheet tells its caller; every operation is optional.
class KXProductSKUSelectViewDelegate : public KXProductSummaryCellDelegate {
public:
    // The member chose another SKU.
    virtual void didFinishedSelectSKU() {}
    // A closing button: true for "加入购物车" and "确定", false for "立即购买".
    virtual void didFinishedSelectSKUToAddShoppingCar(bool toCart) {}
    // The panel has slid away; the sheet leaves the screen next.
    virtual void didDismiss() {}
};

// The bottom sheet in which the member chooses a mall product's SKU and quantity, then puts it in
// the cart or buys it at once; in its edit mode (the cart's) one "确定" button closes it. Every
// choice is written into the caller's record.
class KXProductSKUSelectView : public ui::View,
                               public KXProductParamInfoCellDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    // The frame is not used: the sheet takes the main screen's bounds.
    static std::shared_ptr<KXProductSKUSelectView> initWithFrame(const gfx::Rect& frame, bool showDone = false);
    explicit KXProductSKUSelectView(bool showDone);

    std::weak_ptr<KXProductSKUSelectViewDelegate> delegate;
    const std::shared_ptr<KXMallGoodsDetail>& goodsDetail() const { return goodsDetail_; }
    void setGoodsDetail(const std::shared_ptr<KXMallGoodsDetail>& detail);

    void showWithAnimation(bool animated);
    void dismiss();
    // Redraws the price line and the saving badge from the current SKU.
    void updatePriceInfo();

    void didSelectProductSKU(const std::shared_ptr<KXProductSKU>& sku) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }

    // The stepper's value changed.
    void quantityChanged();
    // The dimmed area was tapped at a point of the sheet.
    void tappedAt(gfx::Point p);

    bool showsDone() const { return showDone_; }
    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::View> iconBgView;
    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> priceLab, stockLab, selectSKULab;
    std::shared_ptr<ui::Button> closeBtn;
    std::shared_ptr<ui::TableView> skuTableView;
    std::shared_ptr<KXQuantityControl> quantityControl;
    std::shared_ptr<ui::ImageView> shengView;
    std::shared_ptr<ui::Label> shengLab;
    std::shared_ptr<ui::Button> doneBtn, cartBtn, buyBtn;

    // "卖光啦～" for a SKU without stock, else "库存%@件".
    static std::string stockText(const KXProductSKU& sku);
    // The address of the current SKU's picture: its first own picture, else the product's first
    // small picture; nothing without either.
    static std::optional<std::string> pictureURL(KXMallGoodsDetail& detail);

private:
    void showFirstChoices();
    void build();
    void connect();
    void showStockPictureAndChoice();
    double panelTop() const;
    void closeWith(bool toCart, const char* event);

    bool showDone_;
    std::shared_ptr<KXMallGoodsDetail> goodsDetail_;
    int shows_ = 0;
};
