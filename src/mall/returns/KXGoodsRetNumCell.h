/*
 * Declares the quantity row and the delegate that hears its taps. The row holds its delegate
 * weakly, so something else must keep it alive.
 */
#pragma once
#include "mall/returns/KXGoodsRetGrayCell.h"

namespace ui {
class Button;
}
class KXGoodsRetNumCell;

class kxGoodsRetNumberCellDelegate {
public:
    virtual ~kxGoodsRetNumberCellDelegate() = default;
    // Both calls do nothing by default and pass the cell, through which the delegate can reach
    // numLab to show a new number.
    virtual void goodsRetNumberCellDidAddNumber(KXGoodsRetNumCell& cell) {}
    virtual void goodsRetNumberCellDidMinusNumber(KXGoodsRetNumCell& cell) {}
};

// "提交数量" with minus and plus around the number; the row never changes the number itself.
class KXGoodsRetNumCell : public KXGoodsRetGrayCell {
public:
    explicit KXGoodsRetNumCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXGoodsRetNumCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXGoodsRetNumCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<ui::Label> numLab;
    std::shared_ptr<ui::Button> minusButton, plusButton;
    std::weak_ptr<kxGoodsRetNumberCellDelegate> delegate;
};
