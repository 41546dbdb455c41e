#pragma once
#include <memory>
#include <optional>

#include "HttpKit/Cart/KXMallCartProduct.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui
class KXImageButton;
class KXQuantityControl;
class KXShengView;
class KXMallCartCell;

// What a cart row reports; every operation is optional.
class KXMallCartCellDelegate {
public:
    virtual ~KXMallCartCellDelegate() = default;
    virtual void cartCellDidClickCheckButton(KXMallCartCell& cell) {}
    virtual void cartCellDidEditQuantity(KXMallCartCell& cell, int64_t quantity) {}
    virtual void cartCellDidClickEditButton(KXMallCartCell& cell) {}
    virtual void cartCellDidClickDeleteButton(KXMallCartCell& cell) {}
};

// One cart line: tick, picture, name, size, price, saving, quantity stepper and the edit panel
// (size and "删除") that slides in over the texts while its store is being edited.
class KXMallCartCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXMallCartCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                        const std::string& reuseIdentifier);
    KXMallCartCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    bool edit = false;
    std::shared_ptr<KXMallCartProduct> product;
    ui::IndexPath indexPath;
    std::weak_ptr<KXMallCartCellDelegate> delegate;

    std::shared_ptr<ui::Button> checkBtn;
    std::shared_ptr<ui::ImageView> productView;
    std::shared_ptr<ui::Label> nameLab, sizeLab, priceLab;
    std::shared_ptr<KXShengView> shengV;
    std::shared_ptr<KXQuantityControl> quantityControl;
    std::weak_ptr<ui::Control> editView;
    std::weak_ptr<KXImageButton> delBtn;
    std::weak_ptr<ui::Label> editSizeLab;
    std::weak_ptr<ui::ImageView> editIndicator;

    void setProduct(const std::shared_ptr<KXMallCartProduct>& line);
    void setEdit(bool value) { setEditAnimated(value, false); }
    void setEditAnimated(bool value, bool animated);
    void setIndexPath(const ui::IndexPath& ip) { indexPath = ip; }
    void setDelegate(std::weak_ptr<KXMallCartCellDelegate> d) { delegate = std::move(d); }

    // The row height of a line at a table width (at least 64).
    static double heightForGoodsWithWidth(const KXMallCartProduct& line, double width);
    // "¥59.5+12现金券": the money bold red, the cash coupons small grey.
    static gfx::AttributedString getPriceDisplayWithProduct(const KXMallCartProduct& line);
    // The saving shown in the badge.
    static int64_t savingOf(const KXMallCartProduct& line);

    void layoutSubviews() override;

private:
    void coverTexts(bool covered);
    bool textsCovered_ = false;
    void wire();
    gfx::Rect editFrame() const;
    bool wired_ = false;
    gfx::Rect textArea_;
};
