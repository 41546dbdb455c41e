#pragma once
#include <memory>
#include <string>

#include "platform/gfx/AttributedString.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class KXShengView;

// What the cart footer reports; both optional.
class KXMallCartFooterViewDelegate {
public:
    virtual ~KXMallCartFooterViewDelegate() = default;
    virtual void footerViewDidClickCheckButton(bool isSelect) {}
    virtual void footerViewDidClickBuyButton() {}
};

// The bar under the cart: select-all, "合计:" with money and cash coupons, the saving and "去结算".
class KXMallCartFooterView : public ui::View {
public:
    // Always 44 points high, whatever the frame asks.
    static std::shared_ptr<KXMallCartFooterView> initWithFrame(const gfx::Rect& frame);
    explicit KXMallCartFooterView(const gfx::Rect& frame);

    std::weak_ptr<KXMallCartFooterViewDelegate> delegate;
    std::shared_ptr<ui::Button> checkBtn, buyBtn;
    std::shared_ptr<ui::Label> totalPriceLab;
    std::shared_ptr<KXShengView> shengV;
    std::string price = "0.00", points = "0", spare = "0";

    // The money total as exact decimal text ("199.50"), the cash coupons and the saving; one redraw.
    void setPricePointsSpare(std::string p, std::string pts, std::string s);
    void setPrice(std::string p);
    void setPoints(std::string p);
    void setSpare(std::string s);
    void layoutSubviews() override;

private:
    void wire();
    void redraw();
    gfx::AttributedString totalText(double scale) const;
};
