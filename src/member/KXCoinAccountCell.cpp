/*
 * Shows one coupon movement as icon, description, time and signed amount. The constructor only
 * creates and styles the views; setCoinData fills them and places them by the rectangles the
 * record supplies, so the cell has no layout rules of its own.
 */
#include "member/KXCoinAccountCell.h"

#include "kit/MainScreen.h"
#include "member/BillAmount.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXCoinAccountCell::KXCoinAccountCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    accessoryType = ui::TableViewCellAccessoryType::None;
    iconView = ui::ImageView::create();
    infoTextLabel = ui::Label::create();
    infoTextLabel->setFont(gfx::Font::system(14));
    infoTextLabel->setNumberOfLines(0);
    dateTextLabel = ui::Label::create();
    dateTextLabel->setFont(gfx::Font::system(12));
    dateTextLabel->setNumberOfLines(0);
    coinLabel = ui::Label::create();
    coinLabel->setFont(gfx::Font::system(16));
    coinLabel->setTextAlignment(gfx::TextAlignment::Center);
    contentView()->addSubview(iconView);
    contentView()->addSubview(infoTextLabel);
    contentView()->addSubview(dateTextLabel);
    contentView()->addSubview(coinLabel);
}

void KXCoinAccountCell::setCoinData(const std::shared_ptr<KXCoinAccount>& data) {
    // The record already shown is recognised by its pointer, not its content, so one changed in
    // place is not drawn again.
    if (!data || data == coinData) return;
    coinData = data;
    infoTextLabel->setText(data->tradeDescription.value_or(""));
    dateTextLabel->setText(data->createdTime.value_or(""));
    std::string amount = data->tradeAmount.value_or("");
    // The sign and colour follow the exact amount: 0.50 is income, though its integer part is 0.
    if (bill::isIncome(data->tradeAmount)) {
        coinLabel->setText("+" + amount);
        coinLabel->setTextColor(gfx::Color::red());
    } else {
        coinLabel->setText(amount);
        coinLabel->setTextColor(gfx::Color::green());
    }
    if (data->iconUrl && !data->iconUrl->empty())
        ui::ImageLoader::shared().setImage(iconView, *data->iconUrl);
    else {
        // A recycled cell may still be waiting for its former record's icon; without the cancel
        // that image could arrive after the clearing.
        ui::ImageLoader::shared().cancel(iconView.get());
        iconView->setImage({});
    }
    // The returned height is not used here. The call comes first so that the record is measured
    // for this width before its four rectangles are read.
    data->cellHeight(MainScreen::bounds().width());
    iconView->setFrame(data->iconViewF());
    infoTextLabel->setFrame(data->inFoTextLabelF());
    dateTextLabel->setFrame(data->dateTextLabelF());
    coinLabel->setFrame(data->coinLabelF());
}
