/*
 * Fills and lays out a table row with the product picture, name, refund amount and application
 * time of a case. setOrder takes the values from the line that useDetail returns, and
 * layoutSubviews stacks the three labels to the right of the picture. Each label depends on the
 * bottom edge of the one above it, so they are placed from top to bottom.
 */
#include "mall/aftersale/KXAfterSaleInfoCell.h"

#include "kit/KitImages.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
std::shared_ptr<ui::Label> infoLabel() {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(13));
    l->setTextColor(gfx::Color::fromHex("494949"));
    return l;
}

// A grey caption followed by a darker value.
gfx::AttributedString captioned(const std::string& caption, const std::string& value) {
    // The caption's font and colour are the base style; the appended value overrides only the
    // colour.
    gfx::AttributedString text(caption, gfx::Font::system(13), gfx::Color::fromHex("888888"));
    gfx::TextAttributes dark;
    dark.color = gfx::Color::fromHex("494949");
    text.append(value, dark);
    return text;
}
}  // namespace

KXAfterSaleInfoCell::KXAfterSaleInfoCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    pic = ui::ImageView::create(gfx::Rect{12, 15, 72, 72});
    pic->setClipsToBounds(true);
    pic->setBorder(1, gfx::Color::fromHex("cecece"));
    pic->setImage(kitImage("loading"));
    name = infoLabel();
    name->setNumberOfLines(2);
    price = infoLabel();
    date = infoLabel();
    for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{pic, name, price, date})
        contentView()->addSubview(v);
}

void KXAfterSaleInfoCell::setOrder(const std::shared_ptr<KXMallAfterSaleInfo>& info) {
    // Compares pointers, not contents: a record changed in place would not be shown again.
    if (info == order) return;
    order = info;
    // Stays null for a null case as well, and every field below then falls back to empty text.
    auto line = info ? info->useDetail() : nullptr;
    // A reused row never keeps its earlier case's picture: the placeholder until this one loads.
    const std::string url = line ? line->thumbnailPicUrl.value_or("") : "";
    ui::ImageLoader::shared().setImage(pic, url, kitImage("loading"));
    name->setText(line ? line->productName.value_or("") : "");
    // A sale price of 99.00 with 200 points reads 99.00+200 after the caption. Without a sale
    // price the whole label is emptied, so a reused row shows no old amount.
    if (line && line->salePrice)
        price->setAttributedText(captioned("退回商品总金额:", *line->salePrice + "+" + line->point.value_or("")));
    else
        price->setText("");
    if (line && info->createTime)
        date->setAttributedText(captioned("申请时间:", line->createTime.value_or("")));
    else
        date->setText("");
    setNeedsLayout();
}

void KXAfterSaleInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // The picture ends at 84, so x is 94, and a row 320 wide leaves 214 for text. The lower bound
    // of zero keeps a very narrow row from producing a negative width.
    const double x = pic->frame().maxX() + 10, width = std::max(0.0, bounds().width() - 12 - x);
    auto ns = name->sizeThatFits({width, 40});
    // The name takes just the height it needs, so a name of one line pulls price and date up.
    name->setFrame({x, pic->frame().y(), width, ns.height});
    price->setFrame({x, name->frame().maxY() + 5, width, 18});
    date->setFrame({x, price->frame().maxY() + 5, width, 18});
}
