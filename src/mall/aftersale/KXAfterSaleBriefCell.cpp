/*
 * Draws a one-line summary of an after-sale case: icon, caption and order code on the left, status
 * on the right. setItem stores the record, fills the two texts and asks for a layout, where the
 * status is measured first and the order code takes what is left.
 */
#include "mall/aftersale/KXAfterSaleBriefCell.h"

#include "kit/KitImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
std::shared_ptr<ui::Label> briefLabel(const char* hex) {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(14));
    l->setTextColor(gfx::Color::fromHex(hex));
    return l;
}
}  // namespace

KXAfterSaleBriefCell::KXAfterSaleBriefCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    icon = ui::ImageView::create(kitImage("icon_order2"));
    caption = briefLabel("888888");
    caption->setText("订单:");
    orderNo = briefLabel("494949");
    status = briefLabel("494949");
    status->setTextAlignment(gfx::TextAlignment::Right);
    for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{icon, caption, orderNo, status})
        contentView()->addSubview(v);
}

void KXAfterSaleBriefCell::setItem(const std::shared_ptr<KXMallAfterSaleInfo>& info) {
    if (info == item) return;
    item = info;
    orderNo->setText(info ? info->orderCode.value_or("") : "");
    status->setText(info ? info->statusShowName.value_or("") : "");
    // The status and order code widths depend on the new text.
    setNeedsLayout();
}

void KXAfterSaleBriefCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    auto is = icon->image().size();
    icon->setFrame({12, (h - is.height) / 2, is.width, is.height});
    auto cs = caption->sizeThatFits({200, h});
    caption->setFrame({icon->frame().maxX() + 4, 0, cs.width, h});
    auto ss = status->sizeThatFits({w / 2, h});
    // The status gets at most half the cell. In a cell 320 wide, a status needing 200 is held to
    // 160 and starts at 148.
    const double statusWidth = std::min(ss.width, w / 2);
    status->setFrame({w - 12 - statusWidth, 0, statusWidth, h});
    const double x = caption->frame().maxX() + 3;
    // Leaves 4 before the status, and stops at zero width when the cell is too narrow.
    orderNo->setFrame({x, 0, std::max(0.0, status->frame().x() - 4 - x), h});
}
