/*
 * Shows the goods line of an after-sale case as a picture with five stacked texts beside it.
 * setSaleInfo takes the line from the record, starts the picture load, builds the captioned texts
 * and calls fitHeight. That lays the labels out at the current width and ends the cell below the
 * status, the last of them.
 */
#include "mall/aftersale/KXAfterSaleDetailOrderCell.h"

#include <algorithm>

#include "kit/KitImages.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/ImageLoader.h"

namespace {
const gfx::Color kOrderCaption = gfx::Color::fromHex("888888");
const gfx::Color kOrderValue = gfx::Color::fromHex("494949");

std::shared_ptr<ui::Label> orderCellLabel() {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(14));
    l->setTextColor(kOrderValue);
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

// A grey caption followed by its value, or nothing.
std::optional<gfx::AttributedString> orderCaptioned(const std::string& caption, const std::string& value) {
    // An empty value still yields the caption; callers pass nullopt themselves when the field is
    // absent.
    gfx::AttributedString s("", gfx::Font::system(14), kOrderValue);
    s.append(caption, gfx::TextAttributes{.color = kOrderCaption});
    s.append(value, gfx::TextAttributes{.color = kOrderValue});
    return s;
}
}  // namespace

KXAfterSaleDetailOrderCell::KXAfterSaleDetailOrderCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setSeparatorLeftInset(0);
    pic = ui::ImageView::create(gfx::Rect{20, 20, 75, 75});
    pic->setClipsToBounds(true);
    pic->setBorder(1, gfx::Color::fromHex("cecece"));
    contentView()->addSubview(pic);
    name = orderCellLabel();
    size = orderCellLabel();
    quantity = orderCellLabel();
    price = orderCellLabel();
    status = orderCellLabel();
    for (auto* l : {&name, &size, &quantity, &price, &status}) {
        (*l)->setNumberOfLines(0);
        contentView()->addSubview(*l);
    }
}

void KXAfterSaleDetailOrderCell::setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record) {
    if (record == saleInfo) return;
    saleInfo = record;
    auto line = record ? record->useDetail() : nullptr;
    // Runs without a line too, with an empty address and the placeholder, in place of the previous
    // record's picture.
    ui::ImageLoader::shared().setImage(pic, line ? line->thumbnailPicUrl.value_or("") : "", kitImage("loading"));
    name->setText(line ? line->productName.value_or("") : "");
    size->setText(line ? line->specifications.value_or("") : "");
    quantity->setAttributedText(line && line->quantity ? orderCaptioned("退回数量:", *line->quantity) : std::nullopt);
    // With no captioned text to show, the label is set to an empty plain text.
    if (!quantity->attributedText()) quantity->setText("");
    // A price of 30.00 with 5 points reads "退回商品总金额:¥30.00+5现金券". The price decides whether the
    // row has text at all.
    price->setAttributedText(
        line && line->salePrice
            ? orderCaptioned("退回商品总金额:", "¥" + *line->salePrice + "+" + line->point.value_or("") + "现金券")
            : std::nullopt);
    if (!price->attributedText()) price->setText("");
    status->setAttributedText(line && line->statusShowName ? orderCaptioned("商品状态:", *line->statusShowName)
                                                           : std::nullopt);
    if (!status->attributedText()) status->setText("");
    fitHeight();
}

void KXAfterSaleDetailOrderCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // The texts start at 103, past the picture's left margin, its width and a gap of 8; a cell 320
    // wide leaves them 205.
    const double x = 20 + 75 + 8;
    const double w = std::max(0.0, bounds().width() - 12 - x);
    const double lineH = name->sizeThatFits({1000, 1000}).height;
    double y = 20;
    // Long names and amounts wrap rather than being cut.
    for (auto& l : {name, size, quantity, price, status}) {
        const double h = std::max(lineH, l->sizeThatFits({w, 1000}).height);
        l->setFrame({x, y, w, h});
        // An empty label still adds its gap, so the rows do not close up.
        y += h + 8;
    }
}

void KXAfterSaleDetailOrderCell::fitHeight() {
    layoutSubviews();
    auto f = frame();
    // Five single lines of 17 end at 20 + 5 * 17 + 4 * 8 = 137, which makes the cell 147 high.
    setFrame({f.x(), f.y(), f.width(), status->frame().maxY() + 10});
}
