/*
 * Draws the head of one store group and reports taps on its tick and edit buttons. setShopInfo
 * fills a head from a store and can be called again to reuse it for another. A tap changes only
 * the head's own state and then tells the delegate; the store object is not written here, so the
 * delegate must record the change or the next setShopInfo brings the old state back.
 */
#include "mall/order/KXMallCartTableHeader.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXMallCartTableHeader> KXMallCartTableHeader::initWithFrame(const gfx::Rect& frame) {
    auto header = std::make_shared<KXMallCartTableHeader>(frame);
    header->wire();
    return header;
}

KXMallCartTableHeader::KXMallCartTableHeader(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::rgb255(240, 239, 245));
    checkBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    checkBtn->setImageForState(gfx::imageNamed("check_no"), ui::ControlStateBit::Normal);
    checkBtn->setImageForState(gfx::imageNamed("check_yes"), ui::ControlStateBit::Selected);
    addSubview(checkBtn);
    nameLab = ui::Label::create(gfx::Rect{});
    nameLab->setFont(gfx::Font::system(14));
    nameLab->setTextColor(gfx::Color::whiteLevel(0.2));
    addSubview(nameLab);
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setTitleForState("编辑", ui::ControlStateBit::Normal);
    button->setTitleForState("完成", ui::ControlStateBit::Selected);
    button->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    button->titleLabel()->setFont(gfx::Font::system(14));
    addSubview(button);
    // editBtn is a weak pointer, so the button lives through its place among the subviews; that is
    // why other methods lock it before use.
    editBtn = button;
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    line->setFrame({0, frame.height() - 1, frame.width(), 1});
    // Flexible width and top margin keep the line along the bottom edge when the head is resized,
    // so layoutSubviews need not place it.
    line->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin;
    addSubview(line);
}

void KXMallCartTableHeader::wire() {
    // A second round of actions would flip the tick twice per tap and leave it as it was.
    if (wired_) return;
    wired_ = true;
    auto weak =
        std::weak_ptr<KXMallCartTableHeader>(std::static_pointer_cast<KXMallCartTableHeader>(shared_from_this()));
    checkBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
        // Flipped before the delegate is called, which can therefore read the new state from
        // checkBtn.
        c.setSelected(!c.isSelected());
        if (auto self = weak.lock())
            if (auto d = self->delegate.lock()) d->cartHeaderDidClickCheckButton(*self);
    });
    if (auto button = editBtn.lock())
        button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            // The new edit value is in place before the delegate is told, so header.edit already
            // says what the member chose.
            self->setEdit(!self->edit);
            if (auto d = self->delegate.lock()) d->cartHeaderDidClickEditButton(*self);
        });
}

void KXMallCartTableHeader::setShopInfo(const std::shared_ptr<KXMallCartShopInfo>& shop) {
    // A null store leaves the head showing what it had before.
    if (!shop) return;
    checkBtn->setSelected(shop->isSelect);
    // A kept head may show a store whose count changed since.
    std::string name = shop->store_name.value_or("") + "(" + shop->quantity.value_or("") + ")";
    // The name "Shop" with quantity "3" reads "Shop(3)"; missing values leave their place empty.
    // Setting the text only when it differs spares the label needless work on reuse.
    if (name != nameLab->text()) nameLab->setText(std::move(name));
    shopInfo = shop;
    setEdit(shop->isEdit);
    std::string id = shop->store_id.value_or("");
    checkBtn->testId = "cart-store-check-" + id;
    if (auto button = editBtn.lock()) button->testId = "cart-store-edit-" + id;
    setNeedsLayout();
}

// Keeps the flag and the button together: a selected button reads "完成", an unselected one "编辑".
// Writing edit directly would leave the title behind.
void KXMallCartTableHeader::setEdit(bool value) {
    edit = value;
    if (auto button = editBtn.lock()) button->setSelected(value);
}

void KXMallCartTableHeader::layoutSubviews() {
    ui::View::layoutSubviews();
    double w = bounds().width(), h = bounds().height();
    checkBtn->setFrame({0, (h - 35) / 2, 54, 35});
    // At a width of 320 the name runs from 57 to 266, where the edit button starts; that button is
    // 44 wide and leaves 10 points free at the right.
    nameLab->setFrame({57, 0, w - 54 - 57, h});
    if (auto button = editBtn.lock()) button->setFrame({w - 54, 0, 44, h});
}
