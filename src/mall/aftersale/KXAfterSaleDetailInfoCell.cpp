/*
 * Lists five captioned facts of an after-sale case in two columns and grows with the problem
 * description. setSaleInfo copies the record into the value labels and calls fitHeight, which lays
 * the rows out and reads the bottom of the last one. The description is the one value allowed to
 * wrap, so the cell's width must be right before the height is taken.
 */
#include "mall/aftersale/KXAfterSaleDetailInfoCell.h"

#include "kit/KitImages.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
std::shared_ptr<ui::Label> infoCellLabel(const char* color, const std::string& text = {}) {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(14));
    l->setTextColor(gfx::Color::fromHex(color));
    l->setBackgroundColor(gfx::Color::clear());
    l->setText(text);
    return l;
}
}  // namespace

KXAfterSaleDetailInfoCell::KXAfterSaleDetailInfoCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSeparatorLeftInset(0);
    icon_ = ui::ImageView::create(kitImage("icon_order2"));
    contentView()->addSubview(icon_);
    labelOrder = infoCellLabel("888888", "对应订单号:");
    labelType = infoCellLabel("888888", "售后类型:");
    labelStatus = infoCellLabel("888888", "单据状态:");
    labelDate = infoCellLabel("888888", "申请时间:");
    labelDesc = infoCellLabel("888888", "问题描述:");
    order = infoCellLabel("494949");
    type = infoCellLabel("494949");
    status = infoCellLabel("494949");
    date = infoCellLabel("494949");
    desc = infoCellLabel("494949");
    desc->setNumberOfLines(0);
    for (auto* l :
         {&labelOrder, &labelType, &labelStatus, &labelDate, &labelDesc, &order, &type, &status, &date, &desc})
        contentView()->addSubview(*l);
}

// The same pointer returns early without a new fit, so a caller that has changed the frame must
// call fitHeight itself.
void KXAfterSaleDetailInfoCell::setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record) {
    if (record == saleInfo) return;
    saleInfo = record;
    // The description comes from the case's detail line, the other values from the case itself;
    // without a line the description is blank.
    auto line = record ? record->useDetail() : nullptr;
    order->setText(record ? record->orderCode.value_or("") : "");
    type->setText(record ? record->operationTypeName.value_or("") : "");
    status->setText(record ? record->statusShowName.value_or("") : "");
    date->setText(record ? record->createTime.value_or("") : "");
    desc->setText(line ? line->remark.value_or("") : "");
    fitHeight();
}

void KXAfterSaleDetailInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double w = bounds().width();
    auto iconSize = icon_->image().size();
    icon_->setFrame({20, 10, iconSize.width, iconSize.height});
    const double captionX = 20 + iconSize.width + 10;
    double captionW = 0;
    for (auto& l : {labelOrder, labelType, labelStatus, labelDate, labelDesc})
        captionW = std::max(captionW, l->sizeThatFits({1000, 1000}).width);
    const double lineH = labelOrder->sizeThatFits({1000, 1000}).height;
    double y = 10 + (iconSize.height - lineH) / 2;
    const double valueX = captionX + captionW + 15;
    const double valueW = std::max(0.0, w - 10 - valueX);
    // The order here is the order on screen. The description must stay last, because fitHeight
    // takes the cell's height from its frame.
    std::vector<std::pair<std::shared_ptr<ui::Label>, std::shared_ptr<ui::Label>>> rows{
        {labelOrder, order}, {labelType, type}, {labelStatus, status}, {labelDate, date}, {labelDesc, desc}};
    for (auto& [caption, value] : rows) {
        caption->setFrame({captionX, y, captionW, lineH});
        // Four values keep one line; the description takes its wrapped height, but no less than
        // one line.
        double h = value == desc ? std::max(lineH, value->sizeThatFits({valueW, 10000}).height) : lineH;
        value->setFrame({valueX, y, valueW, h});
        y += std::max(lineH, h) + 8;
    }
}

void KXAfterSaleDetailInfoCell::fitHeight() {
    layoutSubviews();
    auto f = frame();
    setFrame({f.x(), f.y(), f.width(), desc->frame().maxY() + 10});
}
