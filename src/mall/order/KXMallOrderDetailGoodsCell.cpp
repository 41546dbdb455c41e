/*
 * Shows an order line and offers a button whose title depends on the line's state. setGoodsInfo
 * refills the views from the line, and a tap goes through guijiupeiAction to a weakly held
 * delegate with that same line. The other frames are fixed in the constructor, while
 * layoutSubviews sets the name's.
 */
#include "mall/order/KXMallOrderDetailGoodsCell.h"

#include "core/Money.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXUiunderlinedbutton.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallOrderDetailGoodsCell::KXMallOrderDetailGoodsCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const double w = MainScreen::bounds().width(), s = MainScreen::factor();
    goodsImage = ui::ImageView::create(gfx::Rect{10, 10, 60, 60});
    goodsImage->contentMode = ui::ContentMode::ScaleAspectFit;
    goodsImage->setClipsToBounds(true);
    contentView()->addSubview(goodsImage);
    textLabel()->setFont(gfx::Font::system(12));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    textLabel()->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    textLabel()->setNumberOfLines(0);
    auto label = [this](const gfx::Rect& frame) {
        auto l = ui::Label::create(frame);
        l->setFont(gfx::Font::system(12));
        l->setTextColor(gfx::Color::whiteLevel(0.6));
        l->setBackgroundColor(gfx::Color::clear());
        contentView()->addSubview(l);
        return l;
    };
    specLab = label({84, 50, s * 200, 16});
    priceLab = label({84, 70, s * 150, 16});
    // Starts where the price ends: at factor 1 that is 84 + 150 = 234.
    quantityLab = label({priceLab->frame().maxX(), 70, 120, 16});
    guijiupeiBtn = KXUiunderlinedbutton::create();
    guijiupeiBtn->setFrame({w - 130, 90, 110, 30});
    guijiupeiBtn->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
    guijiupeiBtn->setFont(gfx::Font::system(14));
    guijiupeiBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    // Stays hidden until a line with state 1 or 2 arrives.
    guijiupeiBtn->setHidden(true);
    contentView()->addSubview(guijiupeiBtn);
}

std::shared_ptr<KXMallOrderDetailGoodsCell> KXMallOrderDetailGoodsCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXMallOrderDetailGoodsCell>(std::move(reuseIdentifier));
    // The target is the shared pointer, so the button is wired here and not in the constructor; a
    // cell made another way has a button without an action.
    cell->guijiupeiBtn->addTarget(cell, &KXMallOrderDetailGoodsCell::guijiupeiAction, ui::ControlEvent::TouchUpInside);
    return cell;
}

void KXMallOrderDetailGoodsCell::setGoodsInfo(const std::shared_ptr<KXMallOrderItem>& line) {
    // The same pointer again changes nothing, so a line altered in place keeps its old texts on a
    // cell that already shows it.
    if (line == goodsInfo) return;
    goodsInfo = line;
    ui::ImageLoader::shared().setImage(goodsImage, line ? line->pictureMiddleUrl.value_or("") : "", gfx::Image());
    textLabel()->setText(line ? line->productName.value_or("") : "");
    specLab->setText(line ? line->attributesText.value_or("") : "");
    // The price's value as a number: 128.00 reads 128, 99.90 reads 99.9.
    priceLab->setText("价格:¥" + Money::leading(line ? line->price : std::nullopt).plainText() + "+" +
                      (line ? line->points.value_or("") : std::string()) + "现金券");
    quantityLab->setText("数量：" + std::to_string(line ? line->quantity : 0));
    // A null line counts as 0, which hides the button; 1 offers the application and 2 its
    // progress.
    switch (line ? line->isCanApplyGuijiupei() : 0) {
        case 0:
            guijiupeiBtn->setHidden(true);
            break;
        case 1:
            guijiupeiBtn->setHidden(false);
            guijiupeiBtn->setTitleForState(std::string("申请贵就赔"), ui::ControlStateBit::Normal);
            break;
        case 2:
            guijiupeiBtn->setHidden(false);
            guijiupeiBtn->setTitleForState(std::string("查看申赔进度"), ui::ControlStateBit::Normal);
            break;
        default:
            break;
    }
    setNeedsLayout();
}

void KXMallOrderDetailGoodsCell::guijiupeiAction(ui::Button&) {
    // Both titles lead to this one call, so the receiver has to tell an application from a
    // progress view by the line itself.
    if (auto d = delegate.lock()) d->didRequestGuijiupei(goodsInfo);
}

void KXMallOrderDetailGoodsCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // Set after the base layout, so that this frame is the one that stays.
    textLabel()->setFrame({84, 10, 230, 34});
}
