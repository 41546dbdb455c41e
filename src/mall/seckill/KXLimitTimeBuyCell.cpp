/*
 * Builds a flash-sale product row and fills it from a model. awakeFromNib creates the subviews and
 * must run before setCellInfoWithModelAndActivityStatus, which writes into them. The fill sets the
 * texts, fits the price frames to them and lets the status code choose the count line and the
 * button's title. That title also serves as the button's state: actionBtnDidClicked reads it back
 * to decide which delegate method gets the button.
 */
#include "mall/seckill/KXLimitTimeBuyCell.h"

#include "core/TextSizing.h"
#include "kit/MainScreen.h"
#include "mall/seckill/MallPictures.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageLoader.h"

KXLimitTimeBuyCell::KXLimitTimeBuyCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

// Needs an object already owned by a shared_ptr, because the button's target comes from
// shared_from_this; create() therefore calls this after make_shared, and the constructor does not.
void KXLimitTimeBuyCell::awakeFromNib() {
    // 1 on a screen 320 points wide, about 1.17 on one of 375. The picture and the left edge of
    // the text column do not scale with it.
    const double s = MainScreen::bounds().width() / 320.0;
    const double x0 = 120;
    setBackgroundColor(gfx::Color::white());
    goodsImageView = ui::ImageView::create(gfx::Rect{10, 10, 100, 100});
    goodsImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    limitTimeBuyIcon = ui::ImageView::create(gfx::Rect{10, 10, 36, 18});
    limitTimeBuyIcon->setContentMode(ui::ContentMode::ScaleAspectFit);
    limitTimeBuyIcon->setImage(mallPicture("seckill_badge"));
    auto label = [&](const gfx::Rect& f, double size, const gfx::Color& c) {
        auto l = ui::Label::create(f);
        l->setFont(gfx::Font::system(size));
        l->setTextColor(c);
        contentView()->addSubview(l);
        return l;
    };
    contentView()->addSubview(goodsImageView);
    // Two lines of 13 points fit the 40 the name is given; 14 would need half a point more.
    goodsName = label({x0, 0, 200 * s, 40}, 13, gfx::Color::fromHex("333333"));
    goodsName->setNumberOfLines(2);
    goodsPrimeRatePrice = label({x0, 40, 50 * s, 20}, 15, gfx::Color::rgb255(225, 16, 33));
    goodsPoints = label({x0 + 50 * s, 40, 100 * s, 20}, 12, gfx::Color::fromHex("888888"));
    goodsPrice = label({x0, 60, 50 * s, 20}, 14, gfx::Color::whiteLevel(0.6));
    lineView = std::make_shared<ui::View>(gfx::Rect{x0, 70, 50 * s, 1});
    lineView->setBackgroundColor(gfx::Color::whiteLevel(0.6));
    contentView()->addSubview(lineView);
    // The stock and the count frames share 30 points; in 11 points the stock and a right-aligned count
    // of up to four digits keep apart there.
    goodsStore = label({x0, 90, 100 * s, 20}, 11, gfx::Color::fromHex("888888"));
    alreadeMarkNumber = label({190 * s, 90, 120 * s, 20}, 11, gfx::Color::fromHex("888888"));
    alreadeMarkNumber->setTextAlignment(gfx::TextAlignment::Right);
    // Added after the picture, whose top left corner it shares, so that the badge is drawn over
    // it.
    contentView()->addSubview(limitTimeBuyIcon);
    actionBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    actionBtn->setFrame({230 * s, 60, 80 * s, 25});
    actionBtn->titleLabel()->setFont(gfx::Font::system(14));
    actionBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    actionBtn->setBackgroundImageForState(mallPicture("btn3").resizable({10, 10, 10, 10}), ui::ControlStateBit::Normal);
    actionBtn->addTarget(std::static_pointer_cast<KXLimitTimeBuyCell>(shared_from_this()),
                         &KXLimitTimeBuyCell::actionBtnDidClicked, ui::ControlEvent::TouchUpInside);
    // On the cell itself, so the listener finds the row from the button's parent.
    addSubview(actionBtn);
}

void KXLimitTimeBuyCell::setCellInfoWithModelAndActivityStatus(const std::shared_ptr<KXSeckillGoodsListModel>& m,
                                                               const std::optional<std::string>& status) {
    // Without a model the row keeps whatever it showed before.
    if (!m) return;
    const double s = MainScreen::bounds().width() / 320.0;
    const double x0 = 120;
    ui::ImageLoader::shared().setImage(goodsImageView, m->productPicUrl.value_or(""), mallPicture("loadingpic"));
    goodsName->setText(m->productName.value_or(""));
    const std::string seckill = m->seckillPrice.value_or("");
    goodsPrimeRatePrice->setText("￥" + seckill);
    // The measured text lacks the ￥ sign, and the 15 extra points leave room for it. A price
    // measured at 40 points gets a frame 55 wide, so the coupon text after it starts at 120 + 55 =
    // 175.
    double pw = getWidthWithFontConstrainedToSize(seckill, gfx::Font::system(15), {1000, 20}) + 15;
    goodsPrimeRatePrice->setFrame({x0, 35, pw, 20});
    goodsPoints->setText(fnd::format("+%ld现金券", static_cast<long>(m->point)));
    goodsPoints->setFrame({goodsPrimeRatePrice->frame().maxX(), 35, 100 * s, 20});
    const std::string market = m->marketPrice.value_or("");
    goodsPrice->setText("￥" + market);
    // This width also sets the length of the strike line, which lies at 70, halfway down the
    // 20-point label that starts at 60.
    double mw = getWidthWithFontConstrainedToSize(market, gfx::Font::system(14), {1000, 20}) + 15;
    goodsPrice->setFrame({x0, 60, mw, 20});
    lineView->setFrame({goodsImageView->frame().maxX() + 15, 70, mw, 1});
    goodsStore->setText(fnd::format("抢购库存: %ld件", static_cast<long>(m->totalStock)));
    // The badge shows only for a flag that reads as the number 1.
    limitTimeBuyIcon->setHidden(fnd::intValue(m->isShowSeckillIcon.value_or("")) != 1);

    // A reused row shows nothing of its earlier product for a status it does not know.
    actionBtn->setHidden(false);
    const int code = fnd::intValue(status.value_or(""));
    // Picture, title and colour change together, so a reused button keeps no part of another
    // state. The titles given here must stay equal to the texts compared in actionBtnDidClicked.
    auto setButton = [&](const char* picture, const char* title, const gfx::Color& color) {
        actionBtn->setBackgroundImageForState(mallPicture(picture).resizable({10, 10, 10, 10}),
                                              ui::ControlStateBit::Normal);
        actionBtn->setTitleForState(title, ui::ControlStateBit::Normal);
        actionBtn->setTitleColorForState(color, ui::ControlStateBit::Normal);
    };
    if (code == 20) {
        alreadeMarkNumber->setText("已有" + m->totalRemindNum.value_or("0") + "人设置提醒");
        if (m->isHaveReminded != 0)
            setButton("btn2", "取消提醒", gfx::Color::rgb255(46, 148, 45));
        else
            setButton("btn1", "提醒我", gfx::Color::white());
    } else if (code == 30) {
        // The number taken is the total offered less what is left: 100 offered with 30 left shows
        // 70.
        alreadeMarkNumber->setText(fnd::format("已抢%ld件", static_cast<long>(m->totalStock - m->stock)));
        if (m->stock != 0)
            setButton("btn3", "立即抢购", gfx::Color::white());
        else
            setButton("btn4", "已抢完", gfx::Color::white());
    } else {
        alreadeMarkNumber->setText("");
        // The title is cleared as well as the button hidden, so no action of an earlier status
        // stays behind in it.
        actionBtn->setTitleForState(std::nullopt, ui::ControlStateBit::Normal);
        actionBtn->setHidden(true);
    }
}

void KXLimitTimeBuyCell::actionBtnDidClicked(ui::Button& button) {
    auto d = delegate.lock();
    if (!d) return;
    const std::string title = button.titleForState(ui::ControlStateBit::Normal).value_or("");
    // The sold-out title takes the same way as the buying one. A title that matches none of the
    // four does nothing.
    if (title == "已抢完" || title == "立即抢购")
        d->actionWithBtn(button);
    else if (title == "提醒我")
        d->addRemindWithBtn(button);
    else if (title == "取消提醒")
        d->cancelRemindWithBtn(button);
}
