/*
 * Draws one billiards order as a table row in either a paid or an unpaid form. The constructor
 * only creates the views; bindData fills and places them from the screen width, because the text
 * widths decide where the neighbours go. Cells are reused, so each form also undoes what the other
 * may have left behind. Button taps go out through one of two blocks, chosen by the button's
 * current title, together with the order bound last.
 */
#include "local/billiards/BilliardsOrderCell.h"

#include "kit/MainScreen.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/HexColor.h"
#include "local/order/LocalOrderSupport.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> billiardsLabel(double size, const char* colour) {
    auto l = ui::Label::create(gfx::Rect{});
    l->setFont(gfx::Font::system(size));
    l->setTextColor(colorFromHexText(colour));
    return l;
}

// Sizes the label to its text, then centres it on the height cy. A negative maxWidth counts as 0,
// and a text that is too wide loses width but keeps its height. With cy 20 and a height of 18 the
// label starts at y 11.
void fitLabelAt(ui::Label& l, double x, double cy, double maxWidth) {
    l.sizeToFit();
    const double w = std::min(l.frame().width(), std::max(0.0, maxWidth));
    l.setFrame({x, cy - l.frame().height() / 2, w, l.frame().height()});
}

// UTF-16 units of a UTF-8 text.
size_t utf16Length(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes the character takes, so the text must be valid UTF-8.
        // Four-byte characters count as two units because UTF-16 stores them as a surrogate pair;
        // a Chinese character of three bytes counts as one.
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

}  // namespace

BilliardsOrderCell::BilliardsOrderCell(const std::string& reuseIdentifier)
    : BaseCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    topMarkImage = ui::ImageView::create(gfx::imageNamed("orderShop"));
    logoImage = ui::ImageView::create();
    logoImage->setClipsToBounds(true);
    titleLabel = billiardsLabel(16, "343434");
    tableNo = billiardsLabel(14, "343434");
    orderNo = billiardsLabel(13, "343434");
    tablePrice = billiardsLabel(13, "343434");
    startTime = billiardsLabel(13, "606060");
    tableStatus = billiardsLabel(14, "343434");
    topLineView = ui::View::create(gfx::Rect{});
    topLineView->setBackgroundColor(colorFromHexText("E5E5E5"));
    buyButton = ui::Button::createWithType(ui::ButtonType::Custom);
    buyButton->setTitleColorForState(colorFromHexText("606060"), ui::ControlStateBit::Normal);
    buyButton->setFont(gfx::Font::system(14));
    buyButton->layer()->setCornerRadius(5);
    buyButton->layer()->setBorderWidth(0.6);
    buyButton->layer()->setBorderColor(colorFromHexText("606060"));
    buyButton->testId = "billiards.order.button";
    // The button lives inside the cell, so the cell outlives every tap it reports.
    buyButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { btnClick(*buyButton); });
    for (const auto& v :
         std::vector<std::shared_ptr<ui::View>>{topMarkImage, logoImage, titleLabel, tableNo, orderNo, tablePrice,
                                                startTime, tableStatus, topLineView, buyButton})
        contentView()->addSubview(v);
}

std::string BilliardsOrderCell::priceText(const std::optional<std::string>& money,
                                          const std::optional<std::string>& coupons, const std::string& suffix) {
    // The parsed amounts serve only to test for zero; the output uses the received texts, so no
    // digits are reformatted. "80", "20" and the suffix "/小时" give "￥80 + 20现金券/小时", with the
    // suffix once at the end.
    const bool hasMoney = !localorders::amountOf(money).isZero();
    const bool hasCoupons = !localorders::amountOf(coupons).isZero();
    if (hasMoney && !hasCoupons) return "￥" + money.value_or("") + suffix;
    if (!hasMoney && hasCoupons) return coupons.value_or("") + "现金券" + suffix;
    if (hasMoney && hasCoupons) return "￥" + money.value_or("") + " + " + coupons.value_or("") + "现金券" + suffix;
    return "";
}

void BilliardsOrderCell::bindData(const std::shared_ptr<BilliardsOrderInfo>& order, int64_t type) {
    // Stored before the null check: after a null order the old texts stay on screen, but a tap
    // reports null, which the block's receiver has to handle.
    orderInfo = order;
    if (!order) return;
    const double w = MainScreen::bounds().width();
    // The logo's side scales with the screen: 60 points at width 375 and 51.2 at width 320. The
    // text column and the lower rows are placed from its frame.
    const double side = w * 60 / 375;
    topMarkImage->setFrame({12.5, 10, 20, 17});
    titleLabel->setText(order->MerchantName.value_or(""));
    fitLabelAt(*titleLabel, 40, topMarkImage->frame().midY(), w - 55);
    topLineView->setFrame({12.5, 37, w - 12.5, 0.5});
    logoImage->setFrame({12.5, 47.5, side, side});
    ui::ImageLoader::shared().setImage(logoImage, order->MerchantLogo.value_or("") + "?imageView2/1/w/180/h/180",
                                       gfx::imageNamed("loading"));
    const double textX = logoImage->frame().maxX() + 10;
    tableNo->setText(order->TableName.value_or(""));
    tableNo->sizeToFit();
    tableNo->setFrame(
        {textX, logoImage->frame().y(), std::min(tableNo->frame().width(), w - textX - 15), tableNo->frame().height()});
    // Type 1 is a paid row. Visibility and the price colour are set in both branches, since a
    // reused cell may come from the other form.
    if (type == 1) {
        buyButton->setHidden(true);
        tableStatus->setHidden(true);
        tablePrice->setTextColor(colorFromHexText("B80000"));
        orderNo->setHidden(false);
        orderNo->setText(order->PayType.value_or(""));
        fitLabelAt(*orderNo, textX, logoImage->frame().midY(), w * 0.4);
        tablePrice->setText(priceText(order->OrderAmount, order->OrderCoupon));
        // The whole screen width is allowed here on purpose: the label keeps its natural width,
        // and the check below can see whether it runs too far right.
        fitLabelAt(*tablePrice, orderNo->frame().maxX() + 10, logoImage->frame().midY(), w);
        startTime->setText("收台时间：" + order->EndTime.value_or(""));
        // Beside a long pay way a large amount has no room on a narrow screen: it takes the line under
        // the pay way, and the time goes below the logo, where the paid row has room.
        besidePayWay = tablePrice->frame().maxX() <= w - 35;
        // At width 320 the text column starts at 73.7 and the pay way takes at most 128, so after
        // the gap of 10 the amount starts no further than 211.7. The limit is 285, which leaves it
        // at least 73.3 points before it has to move down.
        if (!besidePayWay) {
            orderNo->setFrame({textX, tableNo->frame().maxY(), orderNo->frame().width(), orderNo->frame().height()});
            tablePrice->setFrame({textX, orderNo->frame().maxY(), std::min(tablePrice->frame().width(), w - textX - 15),
                                  tablePrice->frame().height()});
        }
        // Made by the first paid binding and then kept; an unpaid binding only hides it.
        if (!arrowImage) {
            arrowImage = ui::ImageView::create(gfx::imageNamed("arrowright"));
            contentView()->addSubview(arrowImage);
        }
        const auto size = arrowImage->image().size();
        // The arrow ends 20 points from the right edge and is centred at y 72.5, so an image 16
        // points high starts at 64.5.
        arrowImage->setFrame({w - 20 - size.width, 37.5 + 35 - size.height / 2, size.width, size.height});
        arrowImage->setHidden(false);
    } else {
        besidePayWay = true;
        if (arrowImage) arrowImage->setHidden(true);
        orderNo->setHidden(true);
        tablePrice->setTextColor(colorFromHexText("343434"));
        startTime->setText("开台时间：" + order->StartTime.value_or(""));
        const std::string status = "当前状态：" + order->TableStatus.value_or("");
        gfx::AttributedString text(status, gfx::Font::system(14), colorFromHexText("343434"));
        // Attribute ranges count UTF-16 units, not bytes. The fixed label has 5, so with a
        // three-character state the length is 8 and the red range starts at 5, covering just the
        // state.
        const size_t len = utf16Length(status);
        text.addAttributes(len >= 3 ? len - 3 : 0, std::min<size_t>(3, len), {.color = colorFromHexText("B80000")});
        tableStatus->setHidden(false);
        tableStatus->setAttributedText(text);
        tableStatus->sizeToFit();
        tableStatus->setFrame(
            {15, logoImage->frame().maxY() + 12.5, tableStatus->frame().width(), tableStatus->frame().height()});
        // An end time means the table is closed and the order waits for payment; without one the
        // table is still running and can take drinks.
        const bool closed = order->EndTime && !order->EndTime->empty();
        buyButton->setTitleForState(closed ? "去支付" : "购买酒水", ui::ControlStateBit::Normal);
        const double bh = adaptiveFontSize({25, 28, 30});
        buyButton->setFrame({w - 15 - 65, logoImage->frame().maxY() + 5, 65, bh});
        buyButton->setHidden(false);
        // Tested for empty first, so that a table without a rate doesn't show the caption alone.
        tablePrice->setText(priceText(order->RateByHour, order->RateCoupon, "/小时").empty()
                                ? ""
                                : "租台单价:" + priceText(order->RateByHour, order->RateCoupon, "/小时"));
        fitLabelAt(*tablePrice, textX, logoImage->frame().midY(), w - textX - 15);
    }
    startTime->sizeToFit();
    // The time is normally aligned to the logo's bottom edge. When the amount has moved down, the
    // lower position wins: with the logo ending at 98.7, a time 16 high and an amount ending at
    // 98, the time starts at 98 instead of 82.7.
    const double timeY = std::max(logoImage->frame().maxY() - startTime->frame().height(),
                                  type == 1 && !besidePayWay ? tablePrice->frame().maxY() : 0.0);
    startTime->setFrame(
        {textX, timeY, std::min(startTime->frame().width(), w - textX - 15), startTime->frame().height()});
}

void BilliardsOrderCell::btnClick(ui::Button& button) {
    // The title is the only record of which action applies, so this text must stay identical to
    // the one bindData sets.
    if (button.titleForState(ui::ControlStateBit::Normal).value_or("") == "购买酒水") {
        if (buyBtnClickBlock) buyBtnClickBlock(orderInfo);
        return;
    }
    if (payBtnClickBlock) payBtnClickBlock(orderInfo);
}

void BilliardsOrderCell::setHighlighted(bool highlighted, bool animated) {
    BaseCell::setHighlighted(highlighted, animated);
    // Set after the base call, so the separator stays grey whatever the base does to backgrounds
    // while highlighting.
    topLineView->setBackgroundColor(colorFromHexText("E5E5E5"));
}

void BilliardsOrderCell::setSelected(bool selected, bool animated) {
    BaseCell::setSelected(selected, animated);
    // Same order as in setHighlighted: base first, then the separator's colour.
    topLineView->setBackgroundColor(colorFromHexText("E5E5E5"));
}
