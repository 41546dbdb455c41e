/*
 * Shows one flower with its price and vouchers, and below it the totals for the chosen quantity.
 * The flower and the quantity arrive through separate setters, in either order; each stores its
 * value, updates its own labels and then recomputes both totals. Setting the same flower object or
 * the same quantity again does nothing.
 */
#include "flower/KXFlowerSummaryCell.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXFlowerSummaryCell::KXFlowerSummaryCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // Placed from the cell's own width: the labels keep their margins as the table sizes the cell,
    // so values placed from the screen's width would move past its edge.
    const double c = contentView()->bounds().width();
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    contentView()->setBackgroundColor(gfx::Color::white());
    picture = ui::ImageView::create(gfx::Rect{10, 10, 80, 80});
    picture->contentMode = ui::ContentMode::ScaleAspectFill;
    picture->setClipsToBounds(true);
    contentView()->addSubview(picture);
    // Stretching labels grow with the cell, while right-aligned ones keep their width and their
    // distance from the right edge. With c at 320 the former span 100 to 310 and the latter 130 to
    // 310, so both end 10 points from the edge.
    auto label = [&](gfx::Rect frame, bool stretch, bool right) {
        auto l = ui::Label::create(frame);
        l->setFont(gfx::Font::system(14));
        l->setTextColor(gfx::Color::darkGray());
        l->setBackgroundColor(std::nullopt);
        if (stretch) l->autoresizingMask = ui::Autoresizing::FlexibleWidth;
        if (right) {
            l->setTextAlignment(gfx::TextAlignment::Right);
            l->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin;
        }
        contentView()->addSubview(l);
        return l;
    };
    nameLabel = label({100, 10, c - 110, 20}, true, false);
    quantityLabel = label({100, 30, c - 110, 20}, true, false);
    priceLabel = label({100, 50, c - 110, 20}, true, false);
    pointsLabel = label({100, 70, c - 110, 20}, true, false);
    // The captions on the left never change, so they are not kept in members.
    label({10, 95, 100, 20}, false, false)->setText("商品总金额:");
    moneyTotalLabel = label({c - 190, 95, 180, 20}, false, true);
    label({10, 115, 100, 20}, false, false)->setText("运费:");
    feeLabel = label({c - 190, 115, 180, 20}, false, true);
    feeLabel->setText("包邮");
    label({10, 135, 100, 20}, false, false)->setText("赠送总现金券:");
    pointsTotalLabel = label({c - 190, 135, 180, 20}, false, true);
    pointsTotalLabel->setTextColor(gfx::Color(1, 0, 0));
}

void KXFlowerSummaryCell::setFlowerInfo(const std::shared_ptr<KXFlowerDetailInfo>& info) {
    // Compares pointers, not contents: changing the same object in place and passing it again does
    // not refresh the labels.
    if (info == flowerInfo) return;
    flowerInfo = info;
    if (!info) return;
    // Uses the first picture of the list; the bundled image fills in when there is none and is the
    // placeholder while one loads.
    if (info->midImgList.empty())
        picture->setImage(gfx::imageNamed("loading"));
    else
        ui::ImageLoader::shared().setImage(picture, info->midImgList.front(), gfx::imageNamed("loading"));
    nameLabel->setText("名称:" + info->productName.value_or(""));
    priceLabel->setText("价格:" + info->priceAmount().text());
    pointsLabel->setText("赠送现金券:" + std::to_string(info->pointCount()));
    showTotals();
}

// Updates the quantity and the totals only; the unit price and the vouchers per item stay as
// setFlowerInfo wrote them.
void KXFlowerSummaryCell::setTotal(int64_t quantity) {
    if (quantity == total) return;
    total = quantity;
    quantityLabel->setText("数量:" + std::to_string(total));
    showTotals();
}

void KXFlowerSummaryCell::showTotals() {
    // The quantity may be set before any flower is. A default Money and 0 points then stand in, so
    // the totals can still be worked out. With a flower at 19900 cents and 20 points, a quantity
    // of 3 gives 59700 cents and 60 points.
    Money price = flowerInfo ? flowerInfo->priceAmount() : Money();
    int64_t points = flowerInfo ? flowerInfo->pointCount() : 0;
    // Exact: the unit price in cents times the quantity.
    moneyTotalLabel->setText((price * total).text());
    pointsTotalLabel->setText(std::to_string(points * total));
}
