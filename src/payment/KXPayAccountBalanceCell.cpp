/*
 * Draws two kinds of cashier row with one cell class: a wallet row that can be tapped and shows a
 * radio button, and a plain amount row that cannot. Table cells are reused, so setData and
 * showAmountRow each set again what the other one changes. Both colour their text through the same
 * two-colour helper. The layout step keeps the radio button near the right edge.
 */
#include "payment/KXPayAccountBalanceCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const gfx::Color kPayOrange = gfx::Color::rgb255(255, 128, 0);
const gfx::Color kPayRed = gfx::Color::rgb255(226, 36, 36);

}  // namespace

gfx::AttributedString payTwoToneText(const std::string& text, size_t from, gfx::Color head, gfx::Color tail) {
    gfx::AttributedString s(text, gfx::Font::system(15), head);
    // The length counts UTF-16 units, as `from` does. "钱包余额:￥12.00" has 11, so from 4 the tail
    // colour covers the last 7. A start at or beyond the end leaves the whole text in the head
    // colour.
    size_t length = s.length();
    if (from < length) {
        gfx::TextAttributes red;
        red.color = tail;
        s.addAttributes(from, length - from, red);
    }
    return s;
}

KXPayAccountBalanceCell::KXPayAccountBalanceCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    rightBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    rightBtn->setTitleForState(std::string("使用余额"), ui::ControlStateBit::Normal);
    rightBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    rightBtn->setFont(gfx::Font::system(14));
    rightBtn->titleEdgeInsets = gfx::EdgeInsets{0, 10, 0, 0};
    rightBtn->setImageForState(gfx::imageNamed("pay_icon_radio"), ui::ControlStateBit::Normal);
    rightBtn->setImageForState(gfx::imageNamed("pay_icon_radio_on"), ui::ControlStateBit::Selected);
    // The row takes the tap; the button only shows the choice.
    rightBtn->userInteractionEnabled = false;
    contentView()->addSubview(rightBtn);
}

void KXPayAccountBalanceCell::setData(std::shared_ptr<KXUserCashAccountInfo> info) {
    data = std::move(info);
    // A null record shows 0.00.
    Money balance = data ? data->balanceAmount() : Money();
    textLabel()->setAttributedText(payTwoToneText("钱包余额:￥" + balance.text(), 4, kPayOrange, kPayRed));
    // Undoes the hiding and blocking done by showAmountRow in case this cell last served as an
    // amount row. The radio state is not touched here, so call setIsSelected as well.
    rightBtn->setHidden(false);
    userInteractionEnabled = true;
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
}

void KXPayAccountBalanceCell::setIsSelected(bool selected) {
    isSelected = selected;
    rightBtn->setSelected(selected);
}

void KXPayAccountBalanceCell::showAmountRow(const std::string& text) {
    // Drops the record of an earlier wallet row, so a reused cell does not hold on to it.
    data.reset();
    textLabel()->setAttributedText(payTwoToneText(text, 4, gfx::Color::whiteLevel(0.2), kPayRed));
    imageView()->setImage(gfx::Image());
    rightBtn->setHidden(true);
    userInteractionEnabled = false;
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void KXPayAccountBalanceCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width();
    // Leaves 20 points at the right: in a content view 320 wide the button spans 200 to 300.
    rightBtn->setFrame({w - 120, 3, 100, 40});
}
