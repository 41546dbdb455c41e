/*
 * Lays out one address row and passes its button taps on. The constructor builds the labels and
 * buttons once; setAddressInfo fills them for whichever address the row is reused for and, on its
 * first call, connects the buttons through wire. A tap hands the cell itself to the delegate,
 * which reads addressInfo from it.
 */
#include "address/KXMallOrderAdressListCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {
std::shared_ptr<ui::Button> addressCellButton(const char* title, const char* image, double x, double y, double w) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame({x, y, w, 45});
    b->setImageForState(gfx::imageNamed(image), ui::ControlStateBit::Normal);
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::gray(), ui::ControlStateBit::Normal);
    b->titleLabel()->setFont(gfx::Font::system(12));
    b->titleEdgeInsets = gfx::EdgeInsets{0, 2, 0, 0};
    return b;
}
}  // namespace

KXMallOrderAdressListCell::KXMallOrderAdressListCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Subtitle, reuseIdentifier) {
    setSeparatorLeftInset(0);
    contentView()->setBackgroundColor(gfx::Color::white());
    double s = MainScreen::bounds().width() / 320, w = MainScreen::bounds().width();
    nameLab = ui::Label::create(gfx::Rect{16 * s, 5 * s, 80 * s, 30 * s});
    numLab = ui::Label::create(gfx::Rect{110 * s, 5 * s, 260 * s, 30 * s});
    for (auto& l : {nameLab, numLab}) {
        l->setFont(gfx::Font::system(15));
        l->setTextColor(gfx::Color::whiteLevel(0.2));
        contentView()->addSubview(l);
    }
    // The name's column holds five characters; a longer consignee ends in "…" there.
    nameLab->truncatesOnPurpose = true;
    adressLab = ui::Label::create(gfx::Rect{16 * s, 30 * s, 290 * s, 44 * s});
    adressLab->setFont(gfx::Font::system(14));
    adressLab->setTextColor(gfx::Color::gray());
    adressLab->setNumberOfLines(2);
    // Two lines, as the row is laid out; a longer address ends in "…" there.
    adressLab->truncatesOnPurpose = true;
    contentView()->addSubview(adressLab);
    auto hairline = ui::View::create(gfx::Rect{0, 75 * s, w, 0.5});
    hairline->setBackgroundColor(gfx::Color::whiteLevel(0.93));
    contentView()->addSubview(hairline);
    double y = 75 * s;
    defaultBtn = addressCellButton("设为默认", "setAddress_radio", 10 * s, y, 96 * s);
    // The radio picture follows the button's selected state, so setSelected alone switches the
    // mark.
    defaultBtn->setImageForState(gfx::imageNamed("setAddress_radio_on"), ui::ControlStateBit::Selected);
    defaultBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    defaultBtn->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    // These two buttons keep a width of 60 points and are placed from the right edge: at a width
    // of 320, delete spans 200 to 260 and edit 260 to 320, while the default button ends at 106.
    deleteBtn = addressCellButton("删除", "setAddress_delete", w - 120, y, 60);
    editBtn = addressCellButton("编辑", "setAddress_edit", w - 60, y, 60);
    for (auto& b : {defaultBtn, deleteBtn, editBtn}) contentView()->addSubview(b);
}

// Called from setAddressInfo because a weak pointer to the cell is available only once a
// shared_ptr owns it, which is not yet so in the constructor. wired_ stops a reused cell from
// adding its actions again, after which one tap would call the delegate several times.
void KXMallOrderAdressListCell::wire() {
    if (wired_) return;
    wired_ = true;
    auto weak = weakSelf<KXMallOrderAdressListCell>();
    editBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock())
            if (auto d = self->delegate.lock()) d->addressCellDidClickEdit(*self);
    });
    deleteBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock())
            if (auto d = self->delegate.lock()) d->addressCellDidClickDelete(*self);
    });
    defaultBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock())
            if (auto d = self->delegate.lock()) d->addressCellDidClickDefaultBtn(*self);
    });
}

void KXMallOrderAdressListCell::setAddressInfo(const std::shared_ptr<KXAddressInfo>& info) {
    wire();
    if (!info) return;
    // The texts are set only when the pointer changes, so editing the same object in place does
    // not refresh them.
    if (info != addressInfo) {
        addressInfo = info;
        nameLab->setText(info->consignee.value_or(""));
        numLab->setText(info->phoneMobile.value_or(""));
        adressLab->setText(info->fullAddress());
    }
    // Stays outside the check above because the controller flips isDefault on objects the cells
    // already hold; after its reloadData the same pointer can need a different mark.
    defaultBtn->setSelected(info->isDefault);
    std::string id = info->addr_id.value_or("");
    defaultBtn->testId = "address-default-" + id;
    deleteBtn->testId = "address-delete-" + id;
    editBtn->testId = "address-edit-" + id;
}
