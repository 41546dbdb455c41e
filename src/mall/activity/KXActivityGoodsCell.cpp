/*
 * Builds and fills the row of one activity product. The constructor gives each label its x, width
 * and height, setGoods writes the texts and starts the picture load, and layoutSubviews stacks the
 * lines below the name. The record last shown is kept in goods, so binding the same one again
 * costs nothing.
 */
#include "mall/activity/KXActivityGoodsCell.h"

#include <algorithm>

#include "HttpKit/Mall/KXActivityGoods.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXStrikeThroughLabel.h"
#include "mall/home/HomeCellSupport.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXActivityGoodsCell> KXActivityGoodsCell::create(const std::string& reuseIdentifier) {
    return std::make_shared<KXActivityGoodsCell>(reuseIdentifier);
}

KXActivityGoodsCell::KXActivityGoodsCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    setSeparatorLeftInset(0);
    // The text column starts at 132 and is sw - 142 wide, which leaves 10 points at the right
    // edge: on a screen 375 wide it runs from 132 to 365.
    const double sw = MainScreen::bounds().width();
    headImg = ui::ImageView::create(gfx::Rect{10, 10, 100, 100});
    headImg->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(headImg);
    nameLab = ui::Label::create(gfx::Rect{132, 5, sw - 142, 40});
    nameLab->setFont(gfx::Font::system(15));
    nameLab->setNumberOfLines(0);
    nameLab->setTextColor(gfx::Color::rgb255(16, 16, 16));
    // The y of 0 is only a placeholder; layoutSubviews sets the real one.
    auto small = [&](double x, double width) {
        auto l = ui::Label::create(gfx::Rect{x, 0, width, 16});
        l->setFont(gfx::Font::system(12));
        l->setTextAlignment(gfx::TextAlignment::Left);
        return l;
    };
    activityPriceLbl = small(132, sw - 142);
    activityPriceLbl->setTextColor(gfx::Color::rgb255(237, 86, 101));
    marketPriceLbl = KXStrikeThroughLabel::create(gfx::Rect{132, 0, sw - 142, 16});
    marketPriceLbl->setFont(gfx::Font::system(12));
    marketPriceLbl->setTextAlignment(gfx::TextAlignment::Left);
    marketPriceLbl->setStrikeThroughEnabled(true);
    discountLab = small(132, sw - 142);
    // This label has a background of its own and starts 9.5 points left of the other lines; the
    // four spaces setGoods puts before its text move the words back in.
    pointLab = ui::Label::create(gfx::Rect{122.5, 0, sw - 142, 16});
    pointLab->setFont(gfx::Font::system(10));
    pointLab->setTextAlignment(gfx::TextAlignment::Left);
    pointLab->setTextColor(gfx::Color::rgb255(47, 46, 46));
    pointLab->setBackgroundColor(gfx::Color::rgb255(246, 248, 242));
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             nameLab, activityPriceLbl, marketPriceLbl, discountLab, pointLab})
        contentView()->addSubview(v);
}

// Only y changes here. The name ends at 45, so the four 16-point lines start at 45, 61, 77 and 93
// and end at 109, inside the 120-point row the product list gives. A taller label pushes down
// those after it.
void KXActivityGoodsCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // Each line sits below the one before.
    double y = nameLab->frame().y() + nameLab->frame().height();
    for (const std::shared_ptr<ui::View>& v :
         std::initializer_list<std::shared_ptr<ui::View>>{activityPriceLbl, marketPriceLbl, discountLab, pointLab}) {
        auto f = v->frame();
        v->setFrame({f.x(), y, f.width(), f.height()});
        y += f.height();
    }
}

// Parsing and writing the number again brings different spellings to one form, so "199.50" reads
// "199.5". A missing discount gives "0" as well.
std::string KXActivityGoodsCell::discountText(const std::optional<std::string>& discount) {
    auto amount = discount ? Money::parse(*discount) : std::nullopt;
    return amount ? amount->plainText() : std::string("0");
}

void KXActivityGoodsCell::setGoods(const std::shared_ptr<KXActivityGoods>& record) {
    // Records are compared by pointer: an object whose fields changed after binding is not redrawn
    // until another record has been bound.
    if (record == goods) return;
    goods = record;
    if (!record) return;
    mallhome::loadPicture(headImg, record->productPicUrl(), mallhome::loadingImage());
    nameLab->setText(record->productName.value_or(""));
    activityPriceLbl->setText("活动价: ¥" + record->price.plainText());
    // A record without a market price shows a zero amount here.
    marketPriceLbl->setText("网络指导价: ¥" + record->marketPrice.value_or(Money()).plainText());
    discountLab->setText("折扣: " + discountText(record->discount));
    // The cast makes the argument match %lld whatever integer type points has.
    pointLab->setText(fnd::format("    消费现金券:%lld", static_cast<long long>(record->points)));
    setNeedsLayout();
}
