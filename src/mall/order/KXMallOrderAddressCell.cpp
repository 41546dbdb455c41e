#include "mall/order/KXMallOrderAddressCell.h"

#include "platform/ui/Label.h"

KXMallOrderAddressCell::KXMallOrderAddressCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    accessoryType = ui::TableViewCellAccessoryType::DisclosureIndicator;
    titleLab = ui::Label::create(gfx::Rect{});
    titleLab->setFont(gfx::Font::system(15));
    titleLab->setTextColor(gfx::Color::whiteLevel(0.25));
    titleLab->setText("收货信息：");
    contentView()->addSubview(titleLab);
    for (auto* l : {&regionLab, &streetLab, &receiverLab}) {
        *l = ui::Label::create(gfx::Rect{});
        (*l)->setFont(gfx::Font::system(13));
        (*l)->setTextColor(gfx::Color::gray());
        (*l)->setNumberOfLines(2);
        contentView()->addSubview(*l);
    }
    testId = "order-address";
}

void KXMallOrderAddressCell::setAdressInfo(const std::shared_ptr<KXAddressInfo>& info) {
    adressInfo = info;
    regionLab->setText(info ? info->fullRegion() : "");
    streetLab->setText(info ? info->address.value_or("") : "");
    receiverLab->setText(info ? info->consignee.value_or("") + "   " + info->phoneMobile.value_or("") : "");
    for (auto& l : {regionLab, streetLab, receiverLab}) l->setHidden(!info);
    setNeedsLayout();
}

void KXMallOrderAddressCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width() - 20;
    if (!adressInfo) {
        titleLab->setFrame({10, 0, w, bounds().height()});
        return;
    }
    titleLab->setFrame({10, 6, w, 22});
    regionLab->setFrame({10, 30, w, 20});
    streetLab->setFrame({10, 50, w, 40});
    receiverLab->setFrame({10, 90, w, 20});
}
