/*
 * Shows one ordered product as a table row and lets the member start a comment on it. The
 * constructor places the views by the screen width, and create() connects the button, which needs
 * a shared cell as its target. setGoodsInfo() keeps the model, fills the texts, divides the third
 * line between price and quantity, and sets the button from the product's comment state. A tap
 * then hands the kept model to the delegate.
 */
#include "mall/comment/KXCommentAddOneStepCell.h"

#include <algorithm>
#include <cmath>

#include "core/Money.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXCommentAddOneStepCell::KXCommentAddOneStepCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    const double w = MainScreen::bounds().width(), s = MainScreen::factor();
    goodsImage = ui::ImageView::create(gfx::Rect{10, 10, 80, 80});
    goodsImage->contentMode = ui::ContentMode::ScaleAspectFit;
    goodsImage->setClipsToBounds(true);
    contentView()->addSubview(goodsImage);
    // Creates a label in the common font and grey and adds it to the content view, so the lines
    // below differ just in frame and truncation.
    auto label = [this](const gfx::Rect& frame) {
        auto l = ui::Label::create(frame);
        l->setFont(gfx::Font::system(12));
        l->setTextColor(gfx::Color::whiteLevel(0.6));
        contentView()->addSubview(l);
        return l;
    };
    // Lines one font line high, reaching to the right margin; a name or 规格 text longer than its
    // one line ends in "…", as the row has room for one line of each.
    nameLab = label({110, 19, w - 120, 18});
    nameLab->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    nameLab->truncatesOnPurpose = true;
    specLab = label({110, 39, w - 120, 18});
    specLab->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    specLab->truncatesOnPurpose = true;
    priceLab = label({110, 59, s * 130, 18});
    // Starts 10 after the price and ends 10 before the screen edge, hence the 20 taken off. This
    // is a first division; setGoodsInfo() makes it again once the texts are known.
    quantityLab = label({priceLab->frame().maxX() + 10, 59, std::max(0.0, w - priceLab->frame().maxX() - 20), 18});
    subtotalLab = label({110, 79, w - 120, 18});
    commentBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    commentBtn->setFrame({w - 80, 100, 70, 30});
    commentBtn->setFont(gfx::Font::system(14));
    // The 5-point caps keep the picture's corners unstretched at the button's size.
    commentBtn->setBackgroundImageForState(kitImage("mall_afterSaleType").stretchable(5, 5),
                                           ui::ControlStateBit::Normal);
    contentView()->addSubview(commentBtn);
}

std::shared_ptr<KXCommentAddOneStepCell> KXCommentAddOneStepCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXCommentAddOneStepCell>(std::move(reuseIdentifier));
    cell->commentBtn->addTarget(cell, &KXCommentAddOneStepCell::commentAction, ui::ControlEvent::TouchUpInside);
    return cell;
}

void KXCommentAddOneStepCell::setGoodsInfo(const std::shared_ptr<KXCommentAddOneStepModel>& info) {
    model = info;
    // A null model is still stored, so a tap would pass null on, while the views keep what they
    // showed before.
    if (!info) return;
    ui::ImageLoader::shared().setImage(goodsImage, info->thumbnailPicUrl.value_or(""), gfx::Image());
    nameLab->setText(info->productName.value_or(""));
    specLab->setText(info->specifications.value_or(""));
    const int64_t points = fnd::longLongValue(info->points.value_or(""));
    const int64_t quantity = fnd::longLongValue(info->quantity.value_or(""));
    // The price line shows the points of one unit and the subtotal those of all units: 5 points at
    // quantity 3 read "+5" here and "+15" below.
    priceLab->setText("价格:¥" + info->price.value_or("") + "+" + std::to_string(points) + "现金券");
    quantityLab->setText("数量:" + std::to_string(quantity));
    // The exact sum: cutting the unit price to whole yuan first would show less than was paid.
    const Money subtotal = Money::leading(info->price) * quantity;
    subtotalLab->setText("小计:¥" + subtotal.text() + "+" + std::to_string(points * quantity) + "现金券");
    // The price takes what its text needs (a price of thousands with its coupons runs past the
    // designed width); the quantity follows it on the line.
    const double right = MainScreen::bounds().width() - 10;
    // Only x, y and height are taken from the old frame. The width is worked out afresh, so a
    // reused cell does not keep the wide price of an earlier product.
    const gfx::Rect p = priceLab->frame();
    // Measured in a box far wider than the row, so the result is what the text needs and not what
    // its present frame allows.
    const double quantityWidth = std::ceil(quantityLab->sizeThatFits({1000, 18}).width);
    const double need = std::ceil(priceLab->sizeThatFits({1000, 18}).width);
    const double room = std::max(0.0, right - p.x() - 10 - quantityWidth);
    // The quantity's width is set aside first and the price gets at most the rest. With a screen
    // of 375, a factor of 1 and a quantity 50 wide, room is 365 - 110 - 10 - 50 = 195. A price
    // needing 170 gets 170 and leaves the quantity 75; one needing 220 is held to 195 and leaves
    // it exactly 50.
    const double priceWidth = std::min(std::max(need, MainScreen::factor() * 130), room);
    priceLab->setFrame({p.x(), p.y(), priceWidth, p.height()});
    quantityLab->setFrame({p.x() + priceWidth + 10, p.y(), std::max(0.0, right - p.x() - priceWidth - 10), p.height()});
    setCommentBtnStates(info->isEvaluable);
}

void KXCommentAddOneStepCell::setCommentBtnStates(int64_t state) {
    const char* title = nullptr;
    bool enabled = false;
    switch (state) {
        case 0:
            title = "不可评价";
            break;
        case 1:
            title = "发表评价";
            enabled = true;
            break;
        case 2:
            title = "追加评价";
            enabled = true;
            break;
        case 3:
            title = "已评论";
            break;
        default:
            // Leaves before title is used, as it is still null here and could not be made into a
            // string.
            return;
    }
    commentBtn->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
    const gfx::Color color = enabled ? gfx::Color::black() : gfx::Color::gray();
    commentBtn->setTitleColorForState(color, ui::ControlStateBit::Normal);
    // Both control states get the colour, since setEnabled() below decides which of them the
    // button shows.
    commentBtn->setTitleColorForState(color, ui::ControlStateBit::Disabled);
    commentBtn->setEnabled(enabled);
}

void KXCommentAddOneStepCell::commentAction(ui::Button&) {
    // Sends the model of the last setGoodsInfo() call, so a reused cell reports the product it
    // shows now. Without a live delegate the tap does nothing.
    if (auto d = delegate.lock()) d->didSendCommentWithModel(model);
}
