/*
 * Shows an after-sale case's contact in a table cell that sets its own height. The constructor
 * builds the labels once, and setSaleInfo fills them from a record and calls fitHeight, which runs
 * the layout and takes the cell's height from the bottom of the address. The width must be set
 * before that, because the wrapped name and address are measured against it.
 */
#include "mall/aftersale/KXAfterSaleAddressCell.h"

#include <algorithm>

#include "kit/KitImages.h"

namespace {
std::shared_ptr<ui::Label> addressCellLabel(const char* color, const std::string& text = {}) {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(14));
    l->setTextColor(gfx::Color::fromHex(color));
    l->setBackgroundColor(gfx::Color::clear());
    l->setText(text);
    return l;
}
}  // namespace

KXAfterSaleAddressCell::KXAfterSaleAddressCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSeparatorLeftInset(0);
    background_ = ui::ImageView::create(kitImage("mallOrder_address").resizable({12, 0, 12, 0}));
    contentView()->addSubview(background_);
    icon_ = ui::ImageView::create(kitImage("mallOrder_addressIcon"));
    contentView()->addSubview(icon_);
    title_ = addressCellLabel("494949", "收货信息");
    nameCaption_ = addressCellLabel("888888", "联系人:");
    phoneCaption_ = addressCellLabel("888888", "手机号码:");
    addressCaption_ = addressCellLabel("888888", "收货地址:");
    name = addressCellLabel("494949");
    phone = addressCellLabel("494949");
    address = addressCellLabel("494949");
    // A contact's name wraps like the address: a long one would otherwise be cut.
    name->setNumberOfLines(0);
    address->setNumberOfLines(0);
    for (auto* l : {&title_, &nameCaption_, &phoneCaption_, &addressCaption_, &name, &phone, &address})
        contentView()->addSubview(*l);
}

// Compares pointers, not contents: a record edited in place and passed again is not read again. A
// null record blanks the three values.
void KXAfterSaleAddressCell::setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record) {
    if (record == saleInfo) return;
    saleInfo = record;
    name->setText(record ? record->contactName.value_or("") : "");
    phone->setText(record ? record->contactMobile.value_or("") : "");
    address->setText(record ? record->fullRegion() + record->contactAddress.value_or("") : "");
    fitHeight();
}

void KXAfterSaleAddressCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double w = bounds().width();
    auto is = icon_->image().size();
    icon_->setFrame({20, 20, is.width, is.height});
    const double lineH = title_->sizeThatFits({1000, 1000}).height;
    const double x = 20 + is.width + 8;
    title_->setFrame({x, 20 + (is.height - lineH) / 2, w - x - 10, lineH});
    double captionW = 0;
    for (auto& l : {nameCaption_, phoneCaption_, addressCaption_})
        captionW = std::max(captionW, l->sizeThatFits({1000, 1000}).width);
    // All values start in one column, past the widest caption. With x 48, captions 62 wide and a
    // cell 320 wide, valueX is 118 and valueW is 192.
    const double valueX = x + captionW + 8;
    const double valueW = std::max(0.0, w - 10 - valueX);
    double y = title_->frame().maxY() + 10;
    nameCaption_->setFrame({x, y, captionW, lineH});
    name->setFrame({valueX, y, valueW, std::max(lineH, name->sizeThatFits({valueW, 10000}).height)});
    y = name->frame().maxY() + 10;
    phoneCaption_->setFrame({x, y, captionW, lineH});
    phone->setFrame({valueX, y, valueW, lineH});
    y += lineH + 10;
    addressCaption_->setFrame({x, y, captionW, lineH});
    address->setFrame({valueX, y, valueW, std::max(lineH, address->sizeThatFits({valueW, 10000}).height)});
    background_->setFrame(contentView()->bounds());
}

// The layout runs at once because the new height is read from the address frame it sets.
void KXAfterSaleAddressCell::fitHeight() {
    layoutSubviews();
    auto f = frame();
    setFrame({f.x(), f.y(), f.width(), address->frame().maxY() + 10});
    // Layout sized the background to the content view before the cell's height changed, so it is
    // set again here to the new height.
    background_->setFrame({0, 0, f.width(), address->frame().maxY() + 10});
}
