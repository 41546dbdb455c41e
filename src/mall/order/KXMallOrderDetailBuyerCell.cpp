#include "mall/order/KXMallOrderDetailBuyerCell.h"

#include <algorithm>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallOrderDetailBuyerCell::KXMallOrderDetailBuyerCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const double w = MainScreen::bounds().width(), s = MainScreen::factor();
    backgroundImage = ui::ImageView::create(gfx::Rect{0, 0, w, s * 90});
    backgroundImage->setImage(kitImage("mallOrder_address"));
    contentView()->addSubview(backgroundImage);
    receiverIcon = ui::ImageView::create(gfx::Rect{15, 20, 20, 20});
    receiverIcon->setImage(kitImage("mallOrder_receiver"));
    contentView()->addSubview(receiverIcon);
    addressIcon = ui::ImageView::create(gfx::Rect{15, 50, 20, 20});
    addressIcon->setImage(kitImage("mallOrder_AddressIcon"));
    contentView()->addSubview(addressIcon);
    auto label = [this, s](const gfx::Rect& frame) {
        auto l = ui::Label::create(frame);
        l->setFont(gfx::Font::system(s * 13));
        l->setTextColor(gfx::Color::black());
        l->setBackgroundColor(gfx::Color::clear());
        contentView()->addSubview(l);
        return l;
    };
    receiverLab = label({40, 20, 120, 20});
    mobileLab = label({w - 140, 20, 120, 20});
    mobileLab->setTextAlignment(gfx::TextAlignment::Right);
    captionLab = label({40, 50, s * 70, 20});
    captionLab->setText("收获地址:");
    // Beside the caption, as many lines as the street needs; the row grows with it (heightFor).
    addressLab = label({captionLab->frame().maxX(), 50, w - 10 - captionLab->frame().maxX(), 20});
    addressLab->setNumberOfLines(0);
    addressLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
}

void KXMallOrderDetailBuyerCell::setAdressInfo(const std::shared_ptr<KXAddressInfo>& address) {
    if (address == adressInfo) return;
    adressInfo = address;
    if (!address) {
        receiverLab->setText("");
        mobileLab->setText("");
        addressLab->setText("");
        return;
    }
    receiverLab->setText("收货人：  " + address->realName.value_or(""));
    mobileLab->setText(address->mobile.value_or(""));
    std::string text;
    for (const auto* part : {&address->provinceName, &address->cityName, &address->regionName, &address->address})
        if (*part) text += **part;
    addressLab->setText(text);
    auto f = addressLab->frame();
    addressLab->setFrame({f.x(), f.y(), f.width(), std::max(20.0, addressLab->sizeThatFits({f.width(), 1000}).height)});
}

double KXMallOrderDetailBuyerCell::heightFor(const std::shared_ptr<KXAddressInfo>& address) {
    const double s = MainScreen::factor(), w = MainScreen::bounds().width();
    if (!address) return s * 90;
    std::string text;
    for (const auto* part : {&address->provinceName, &address->cityName, &address->regionName, &address->address})
        if (*part) text += **part;
    const double width = w - 10 - (40 + s * 70);
    gfx::TextLayout layout(text, gfx::Font::system(s * 13));
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setMaxWidth(width);
    // Below the address, room for the envelope's stripe.
    return std::max(s * 90, 50 + layout.size().height + 16);
}

void KXMallOrderDetailBuyerCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    backgroundImage->setFrame(contentView()->bounds());
}
