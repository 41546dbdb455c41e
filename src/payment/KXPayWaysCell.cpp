/*
 * Draws one selectable payment channel as a picture, a name and a radio button. The cashier passes
 * a channel code and then the selected state. The button ignores touches, so a tap reaches the
 * row, and the table's selection handler makes the choice.
 */
#include "payment/KXPayWaysCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXPayWaysCell::KXPayWaysCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    textLabel()->setFont(gfx::Font::system(15));
    textLabel()->setBackgroundColor(std::nullopt);
    rightBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    rightBtn->setImageForState(gfx::imageNamed("pay_icon_radio"), ui::ControlStateBit::Normal);
    rightBtn->setImageForState(gfx::imageNamed("pay_icon_radio_on"), ui::ControlStateBit::Selected);
    rightBtn->userInteractionEnabled = false;
    contentView()->addSubview(rightBtn);
}

void KXPayWaysCell::setIsSelected(bool selected) {
    // Returns early only when the field and the button both hold the requested state. If they have
    // drifted apart, both are set again.
    if (selected == isSelected && rightBtn->isSelected() == selected) return;
    isSelected = selected;
    rightBtn->setSelected(selected);
}

void KXPayWaysCell::showChannel(const std::string& code) {
    const char* image = nullptr;
    const char* name = nullptr;
    // rfind with position 0 can match only at the start, so this is a prefix test: "ZFB" followed
    // by anything matches. "wap" below must match in full.
    if (code.rfind("ZFB", 0) == 0) {
        image = "pay_alipay", name = "支付宝支付";
    } else if (code.rfind("ZGYL", 0) == 0) {
        image = "pay_unionpay", name = "银联支付";
    } else if (code.rfind("WX", 0) == 0) {
        image = "pay_weixinpay", name = "微信支付";
    } else if (code == "wap") {
        image = "ctrip_icon", name = "携程支付";
    }
    // Both are written even for an unknown code, because a reused cell would otherwise keep the
    // picture and name of its previous channel.
    imageView()->setImage(image ? gfx::imageNamed(image) : gfx::Image());
    textLabel()->setText(name ? name : "");
    setNeedsLayout();
}

void KXPayWaysCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width();
    rightBtn->setFrame({w - 60, 0, 50, 40});
}
