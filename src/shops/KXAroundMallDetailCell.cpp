/*
 * Shows a picture, a heading, a rule and a free-length text stacked in one cell that sets its own
 * height. The pieces are placed from the top down, each from the bottom edge of the one before, so
 * moving one shifts those below. After the cell is built, setWithShop fills in the text and
 * resizes the cell to fit.
 */
#include "shops/KXAroundMallDetailCell.h"

#include "HttpKit/Shops/KXQRCodeShop.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXAroundMallDetailCell::KXAroundMallDetailCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<KXAroundMallDetailCell> KXAroundMallDetailCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXAroundMallDetailCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

void KXAroundMallDetailCell::build() {
    double sw = MainScreen::bounds().width();
    setFrame({0, 0, sw, 300});
    double w = bounds().width();
    pictureView = ui::ImageView::create(gfx::Rect{0, 0, sw, 150});
    pictureView->setImage(kitImage("aroundMall_placeholder"));
    contentView()->addSubview(pictureView);
    titleLabel = ui::Label::create(gfx::Rect{30, pictureView->frame().maxY() + 5, w - 40, 16});
    titleLabel->setFont(gfx::Font::system(13));
    titleLabel->setTextColor(gfx::Color::black());
    titleLabel->setText("商户详情");
    titleLabel->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    contentView()->addSubview(titleLabel);
    rule = ui::View::create(gfx::Rect{17, titleLabel->frame().maxY() + 10, sw - 34, 2});
    rule->setBackgroundColor(gfx::Color::whiteLevel(0.93));
    contentView()->addSubview(rule);
    // The picture ends at 150, the heading spans 155 to 171 and the rule 181 to 183, so the text
    // starts at 194 and has 106 left of the 300.
    double top = rule->frame().maxY() + 11;
    detailLabel = ui::Label::create(gfx::Rect{27, top, w - 54, 300 - top});
    detailLabel->setFont(gfx::Font::system(13));
    detailLabel->setTextColor(gfx::Color::gray());
    detailLabel->setNumberOfLines(0);
    detailLabel->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    contentView()->addSubview(detailLabel);
}

// Can be called again on a reused cell: the text's top and width are kept and only its height is
// measured anew. A text 50 high gives a cell of 194 + 50 + 10 = 254; without a description the
// height is 194 + 100 = 294.
void KXAroundMallDetailCell::setWithShop(const std::shared_ptr<KXQRCodeShop>& shop) {
    auto f = detailLabel->frame();
    if (shop && fnd::hasLength(shop->merchant_description)) {
        detailLabel->setText(*shop->merchant_description);
        // The measured height is bounded by 3000, so the label can wrap over many lines.
        double h = detailLabel->sizeThatFits({f.width(), 3000}).height;
        detailLabel->setFrame({f.x(), f.y(), f.width(), h});
        auto cf = frame();
        setFrame({cf.x(), cf.y(), cf.width(), detailLabel->frame().maxY() + 10});
    } else {
        detailLabel->setText("");
        auto cf = frame();
        setFrame({cf.x(), cf.y(), 320, f.y() + 100});
    }
}
