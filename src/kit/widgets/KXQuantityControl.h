#pragma once
#include <memory>

#include <utility>

#include "platform/gfx/Image.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Control.h"

// The drawn minus / number / plus stepper of carts and product sheets. It
// knows a lower bound only; owners switch plus and minus off themselves.
class KXQuantityControl : public ui::Control {
    FND_CREATE(KXQuantityControl)
public:
    explicit KXQuantityControl(const gfx::Rect& frame = {});

    unsigned quantity() const { return quantity_; }
    void setQuantity(unsigned q);
    unsigned minQuantity() const { return minQuantity_; }
    void setMinQuantity(unsigned q) { minQuantity_ = q; }
    void setEnabledAdd(bool on);
    void setEnabledMinus(bool on);
    bool isAddEnabled() const { return addBtnEnabled_; }
    bool isMinusEnabled() const { return minusBtnEnabled_; }

    gfx::Image addImage, addDisabledImage, minusImage, minusDisabledImage;
    // Kept for the owner; not drawn.
    gfx::Image bgImage;

    void setFrame(const gfx::Rect& frame) override;
    double btnWidth() const { return btnWidth_; }
    // The zone the running touch began in: -1 minus, 0 none, 1 plus.
    int touchZone() const { return index_; }
    // Whether minus works now (drawn enabled).
    bool canMinus() const { return minusBtnEnabled_ && quantity_ > minQuantity_; }

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    std::vector<PaintedText> paintedTexts() const override;
    bool beginTracking(const ui::Touch& touch, const ui::Event& event) override;
    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    void cancelTracking(const ui::Event* event) override;

private:
    // The count as drawn, with its top-left.
    std::pair<gfx::TextLayout, gfx::Point> countText() const;
    void sendAddEvent();
    void sendMinusEvent();
    void cancelTouch();
    unsigned quantity_ = 1;
    unsigned minQuantity_ = 1;
    double btnWidth_ = 0;
    int index_ = 0;
    bool addBtnEnabled_ = true;
    bool minusBtnEnabled_ = true;
};
