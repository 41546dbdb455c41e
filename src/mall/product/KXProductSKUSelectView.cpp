/*
 * Lets a member pick a product's SKU and quantity in a panel that slides up over a dimmed screen.
 * The caller's goods record is the shared state: a choice in the table is written to its
 * currentsSUK, and the stock, picture, price and stepper are then redrawn from there. Quantity
 * changes go to the delegate for pricing, while the closing buttons report to it and then dismiss
 * the sheet. Create the sheet through initWithFrame(), which wires the actions, set the record,
 * then show it. It can be shown again after a dismissal.
 */
#include "mall/product/KXProductSKUSelectView.h"

#include <algorithm>
#include <cmath>

#include "core/Money.h"
#include "core/TextSizing.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXQuantityControl.h"
#include "platform/gfx/TextLayout.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kBarHeight = 44;
constexpr const char* kCellId = "productParamCellId";

// A total as the price line shows it: the exact amount without trailing zeros ("240", "99.9");
// a text that is no amount is shown as it came.
std::string totalText(const std::string& total) {
    if (auto m = Money::parse(total)) return m->plainText();
    return total;
}

}  // namespace

std::shared_ptr<KXProductSKUSelectView> KXProductSKUSelectView::initWithFrame(const gfx::Rect&, bool showDone) {
    auto sheet = std::make_shared<KXProductSKUSelectView>(showDone);
    // connect() hands out shared and weak pointers to the sheet, so it runs after make_shared and
    // not in the constructor. A sheet built by the constructor alone has no data source, and its
    // buttons do nothing.
    sheet->connect();
    return sheet;
}

KXProductSKUSelectView::KXProductSKUSelectView(bool showDone) : ui::View(MainScreen::bounds()), showDone_(showDone) {
    testId = "skuSheet";
    build();
}

// The height left dimmed above the panel. With a factor of 1, a screen 568 high leaves 230 and
// gives a panel of 338, while one of 480 or less leaves 150. build() and showWithAnimation() both
// measure from here, so the panel's layout and its resting place agree.
double KXProductSKUSelectView::panelTop() const {
    const gfx::Rect screen = MainScreen::bounds();
    const double gap = screen.height() > 480 ? 230 : 150;
    return gap * MainScreen::factor();
}

void KXProductSKUSelectView::build() {
    const gfx::Rect screen = MainScreen::bounds();
    const double W = screen.width(), f = MainScreen::factor();
    const double H = screen.height() - panelTop();
    setBackgroundColor(gfx::Color::whiteLevel(0, 0.4));
    setAlpha(0);

    // The panel starts just below the visible area, with the whole sheet transparent.
    // showWithAnimation() brings both in, and dismiss() returns them to this state.
    contentView = ui::View::create(gfx::Rect{0, screen.height(), W, H});
    contentView->setBackgroundColor(gfx::Color::white());
    contentView->testId = "skuSheet.panel";
    addSubview(contentView);

    closeBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    closeBtn->setFrame({W - 10 - 18 * f, 10, 18 * f, 18 * f});
    closeBtn->setImageForState(kitImage("sheng_close"), ui::ControlStateBit::Normal);
    closeBtn->testId = "skuSheet.close";
    contentView->addSubview(closeBtn);

    // The picture tile reaches above the panel's edge.
    iconBgView = ui::View::create(gfx::Rect{10, -24, 128, 128});
    iconBgView->setBackgroundColor(gfx::Color::white());
    iconBgView->setCornerRadius(10);
    contentView->addSubview(iconBgView);
    iconView = ui::ImageView::create(gfx::Rect{4, 4, 120, 120});
    iconView->setContentMode(ui::ContentMode::ScaleAspectFill);
    iconView->setClipsToBounds(true);
    iconBgView->addSubview(iconView);

    const double textX = 148, textW = W - textX - 10 - 18 * f;
    priceLab = ui::Label::create(gfx::Rect{textX, 30, textW, 24});
    priceLab->testId = "skuSheet.price";
    contentView->addSubview(priceLab);
    stockLab = ui::Label::create(gfx::Rect{textX, 58, textW, 18});
    stockLab->setFont(gfx::Font::system(14));
    stockLab->setTextColor(gfx::Color::whiteLevel(0.5));
    contentView->addSubview(stockLab);
    selectSKULab = ui::Label::create(gfx::Rect{textX, 80, textW, 18});
    selectSKULab->setFont(gfx::Font::system(14));
    selectSKULab->setTextColor(gfx::Color::whiteLevel(0.5));
    contentView->addSubview(selectSKULab);
    // A large total or long values shrink to stay whole beside the picture.
    for (const auto& label : {priceLab, stockLab, selectSKULab}) {
        label->adjustsFontSizeToFitWidth = true;
        label->minimumScaleFactor = 0.6;
    }

    auto line = ui::ImageView::create(kitImage("line_cell_top"));
    line->setFrame({0, 112, W, 1});
    contentView->addSubview(line);

    // The table ends where the bar begins: laid over the table's lower end, the bar would hide the
    // stepper or a row of options at opening.
    skuTableView = ui::TableView::create(gfx::Rect{0, 113, W, H - 113 - kBarHeight});
    skuTableView->separatorInset = gfx::EdgeInsets{0, 0, 0, 0};
    skuTableView->registerCell(kCellId, [] { return KXProductParamInfoCell::create(kCellId); });
    contentView->addSubview(skuTableView);

    // The footer: the saving badge on the left, the stepper on the right.
    auto footer = ui::View::create(gfx::Rect{0, 0, W, 60 * f});
    quantityControl = KXQuantityControl::create(gfx::Rect{190 * f, (60 * f - 38 * f) / 2, 114 * f, 38 * f});
    quantityControl->testId = "skuSheet.quantity";
    footer->addSubview(quantityControl);
    // The badge keeps its round mark whole: drawn at the stepper's height, only its body stretches.
    gfx::Image badge = kitImage("icon_sheng2");
    const double badgeH = quantityControl->frame().height();
    // Both sides scale by the same ratio: a 60 by 19 image beside a stepper 38 high becomes 120 by
    // 38. An image without a height is left as it is, since the height is the divisor.
    if (badge.size().height > 0) badge = badge.scaledTo({badge.size().width * badgeH / badge.size().height, badgeH});
    shengView = ui::ImageView::create(badge.stretchable(badge.size().width / 2, 0));
    footer->addSubview(shengView);
    shengLab = ui::Label::create();
    shengLab->setFont(gfx::Font::boldSystem(14));
    shengLab->setTextColor(gfx::Color::fromHex(0xEF002C));
    shengLab->testId = "skuSheet.sheng";
    shengView->addSubview(shengLab);
    skuTableView->setTableFooterView(footer);

    auto barButton = [&](const std::string& title, double x, double w, gfx::Color bg, const char* id) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, H - kBarHeight, w, kBarHeight});
        b->setTitleForState(title, ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        b->setBackgroundColor(bg);
        b->setFont(gfx::Font::system(15));
        b->testId = id;
        contentView->addSubview(b);
        return b;
    };
    // Just one set of buttons is made. The pointers of the other set stay null, which is why
    // connect() tests them before wiring.
    if (showDone_) {
        doneBtn = barButton("确定", 0, W, gfx::Color::fromHex(0xD82A2E), "skuSheet.done");
    } else {
        cartBtn = barButton("加入购物车", 0, W / 2, gfx::Color::fromHex(0xEB9B28), "skuSheet.cart");
        buyBtn = barButton("立即购买", W / 2, W / 2, gfx::Color::fromHex(0xD82A2E), "skuSheet.buy");
    }
}

void KXProductSKUSelectView::connect() {
    // The sheet owns its controls and they keep these closures, so each closure captures the sheet
    // weakly; a strong pointer would form a cycle.
    auto weak = weakSelf<KXProductSKUSelectView>();
    skuTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self<KXProductSKUSelectView>()));
    skuTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<KXProductSKUSelectView>()));
    closeBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->dismiss();
    });
    quantityControl->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control&) {
        if (auto s = weak.lock()) s->quantityChanged();
    });
    // No event name is passed, so closing with this button records no statistics. The delegate
    // gets true, as it does for the cart button.
    if (doneBtn)
        doneBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto s = weak.lock()) s->closeWith(true, nullptr);
        });
    if (cartBtn)
        cartBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto s = weak.lock())
                s->closeWith(true, "v430_shangcheng_shangpinxiangqing_yansechimaxuanzemianban_jiarugouwuche_jishu");
        });
    if (buyBtn)
        buyBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto s = weak.lock())
                s->closeWith(false, "v430_shangcheng_shangpinxiangqing_yansechimaxuanzemianban_lijigoumai_jishu");
        });
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer& g) {
        if (auto s = weak.lock()) s->tappedAt(g.locationInView(s.get()));
    });
    addGestureRecognizer(tap);
}

void KXProductSKUSelectView::tappedAt(gfx::Point p) {
    // Only the dimmed area closes the sheet, never a touch inside the panel.
    if (contentView->frame().contains(p)) return;
    dismiss();
}

std::string KXProductSKUSelectView::stockText(const KXProductSKU& sku) {
    if (sku.stockCount() <= 0) return "卖光啦～";
    return "库存" + sku.stock.value_or("") + "件";
}

std::optional<std::string> KXProductSKUSelectView::pictureURL(KXMallGoodsDetail& detail) {
    if (detail.currentsSUK && !detail.currentsSUK->productSKUImagArray.empty())
        return detail.currentsSUK->productSKUImagArray.front().defaultURL();
    if (!detail.smallImgList.empty()) return detail.smallImgList.front();
    return std::nullopt;
}

void KXProductSKUSelectView::showStockPictureAndChoice() {
    auto sku = goodsDetail_ ? goodsDetail_->currentsSUK : nullptr;
    stockLab->setText(sku ? stockText(*sku) : "");
    auto url = goodsDetail_ ? pictureURL(*goodsDetail_) : std::nullopt;
    if (url)
        ui::ImageLoader::shared().setImage(iconView, *url);
    else {
        // A load still running for the former picture is stopped first, as it could otherwise fill
        // the view after it was cleared.
        ui::ImageLoader::shared().cancel(iconView.get());
        iconView->setImage(gfx::Image());
    }
    selectSKULab->setText(goodsDetail_ ? goodsDetail_->skuDesc().value_or("") : "");
}

void KXProductSKUSelectView::setGoodsDetail(const std::shared_ptr<KXMallGoodsDetail>& detail) {
    // Setting the same record again skips the stock, picture and choice text but still refreshes
    // the quantity, price and table, so a caller that changed amounts inside the record can call
    // this to show them.
    if (detail != goodsDetail_) {
        goodsDetail_ = detail;
        showStockPictureAndChoice();
    }
    // Without a SKU the stepper shows 1, while the price line shows 0.
    auto sku = goodsDetail_ ? goodsDetail_->currentsSUK : nullptr;
    quantityControl->setQuantity(sku ? static_cast<unsigned>(sku->quantity()) : 1);
    updatePriceInfo();
    skuTableView->reloadData();
}

void KXProductSKUSelectView::updatePriceInfo() {
    auto sku = goodsDetail_ ? goodsDetail_->currentsSUK : nullptr;
    const std::string total = sku ? totalText(sku->totalPrice()) : "0";
    const std::string points = sku ? sku->totalPoint() : "0";
    auto priceLine = [&](double scale) {
        gfx::AttributedString line;
        gfx::TextAttributes money, coupons;
        // Sizes are rounded down to half points, so rounding never makes a font larger than the
        // scale asked for: at 0.8 the 18 becomes 14.4 and then 14.
        money.font = gfx::Font::boldSystem(std::floor(18 * scale * 2) / 2);
        money.color = gfx::Color::fromHex(0xEF002C);
        coupons.font = gfx::Font::system(std::floor(13 * scale * 2) / 2);
        coupons.color = gfx::Color::whiteLevel(0.5);
        line.append("¥" + total + " ", money);
        line.append("抵用" + points + "现金券", coupons);
        return line;
    };
    // A large quantity's total and coupons shrink together to stay whole beside the picture.
    gfx::AttributedString line = priceLine(1);
    gfx::TextLayout probe(line);
    probe.setSingleLine(true);
    const double natural = probe.exactSize().width, room = priceLab->bounds().width();
    // The line is measured at full size first. If it needs 200 and the label has 150, the scale is
    // 0.75 and the fonts become 13.5 and 9.5. The scale stops at 0.6, however long the text is.
    if (natural > room && natural > 0) line = priceLine(std::max(0.6, room / natural));
    priceLab->setAttributedText(line);

    shengLab->setText(points);
    const gfx::Rect stepper = quantityControl->frame();
    double w = getWidthWithFontConstrainedToSize(points, shengLab->font(), {stepper.x(), stepper.height()});
    // The badge grows with its text but stops at the stepper. With a factor of 1 the stepper
    // starts at 190, so the text gets at most 120, and the badge, 50 wider and placed at 20, ends
    // at 190.
    w = std::min(w, stepper.x() - 70);
    shengView->setFrame({20, stepper.y(), w + 50, stepper.height()});
    shengLab->setFrame({32, 0, w, stepper.height()});
}

std::shared_ptr<ui::TableViewCell> KXProductSKUSelectView::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath&) {
    // The cast relies on build() having registered kCellId with KXProductParamInfoCell.
    auto cell = std::static_pointer_cast<KXProductParamInfoCell>(table.dequeueReusableCell(kCellId));
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    cell->delegate = std::static_pointer_cast<KXProductParamInfoCellDelegate>(self<KXProductSKUSelectView>());
    cell->setGoodDetaiInfo(goodsDetail_);
    return cell;
}

double KXProductSKUSelectView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return goodsDetail_ ? goodsDetail_->attributeHeigth() : 20;
}

void KXProductSKUSelectView::didSelectProductSKU(const std::shared_ptr<KXProductSKU>& sku) {
    if (!goodsDetail_ || !sku) return;
    // The record is updated first because the steps below read currentsSUK from it. The quantity
    // comes from the new SKU, not from the stepper's former value, and the delegate is told last,
    // when the sheet already shows the choice.
    goodsDetail_->currentsSUK = sku;
    skuTableView->reloadData();
    showStockPictureAndChoice();
    quantityControl->setQuantity(static_cast<unsigned>(sku->quantity()));
    updatePriceInfo();
    if (auto d = delegate.lock()) d->didFinishedSelectSKU();
}

void KXProductSKUSelectView::quantityChanged() {
    auto sku = goodsDetail_ ? goodsDetail_->currentsSUK : nullptr;
    const unsigned q = quantityControl->quantity();
    const int64_t stock = sku ? sku->stockCount() : 0;
    // With 3 in stock, a step to 4 is set back to 3, a toast says so and the delegate is not asked
    // for a price. A missing SKU counts as a stock of 0. A negative stock is raised to 0 before
    // the cast, which would otherwise turn it into a huge unsigned number.
    if (stock < static_cast<int64_t>(q)) {
        quantityControl->setQuantity(static_cast<unsigned>(std::max<int64_t>(stock, 0)));
        ui::Hud::showToast("商品库存不足！");
        return;
    }
    auto d = delegate.lock();
    // Whether the delegate answers is checked before the stepper is locked, because it is the
    // delegate's callback that unlocks it. A quantity of 0 is not priced.
    if (q == 0 || !d || !d->answersQuantityChange()) return;
    sdk::SocialService::shared().event(
        "v430_shangcheng_shangpinxiangqing_yansechimaxuanzemianban_shangpinshuliangjiajian_jishu");
    // Both buttons stay off until the pricing reports back, so a second step cannot start while
    // the first is being priced.
    quantityControl->setEnabledAdd(false);
    quantityControl->setEnabledMinus(false);
    std::weak_ptr<KXQuantityControl> stepper = quantityControl;
    // The stepper comes back however the pricing ended, so a failed price never leaves it dead.
    d->quantityChange(q, [stepper](bool) {
        if (auto s = stepper.lock()) {
            s->setEnabledAdd(true);
            s->setEnabledMinus(true);
        }
    });
}

void KXProductSKUSelectView::closeWith(bool toCart, const char* event) {
    if (event) {
        std::vector<std::pair<std::string, std::string>> attributes;
        attributes.emplace_back("ProudctID", goodsDetail_ ? goodsDetail_->productId.value_or("") : "");
        sdk::SocialService::shared().event(event, attributes);
    }
    // The delegate learns of the choice before the sheet starts to slide away; its didDismiss()
    // follows when the slide has ended.
    if (auto d = delegate.lock()) d->didFinishedSelectSKUToAddShoppingCar(toCart);
    dismiss();
}

void KXProductSKUSelectView::showWithAnimation(bool animated) {
    // Counts the openings, so that the end of an earlier dismiss() can tell that the sheet was
    // opened since. It goes up even if the sheet is still on screen.
    ++shows_;
    // A sheet still on screen, such as one sliding away, is not added twice. Without a key window
    // it stays unattached, and dismiss() then returns at once.
    if (!superview())
        if (auto w = MainScreen::keyWindow()) {
            w->addSubview(self<View>());
            ui::addOverlayToShownScreen(self<View>(), [weak = weakSelf<KXProductSKUSelectView>()] {
                if (auto s = weak.lock()) s->dismiss();
            });
        }
    showFirstChoices();
    gfx::Rect target = contentView->frame();
    target.origin.y = panelTop();
    target.size.height = bounds().height() - panelTop();
    auto weak = weakSelf<KXProductSKUSelectView>();
    auto place = [weak, target] {
        if (auto s = weak.lock()) {
            s->contentView->setFrame(target);
            s->setAlpha(1);
        }
    };
    if (animated)
        ui::View::animate(0.3, place);
    else
        place();
}

void KXProductSKUSelectView::showFirstChoices() {
    // The one sheet is opened again and again: each opening starts at its first choices, whatever
    // the member scrolled to before; a stepper below the bar is reached by scrolling.
    skuTableView->layoutIfNeeded();
    skuTableView->setContentOffset({0, 0});
}

void KXProductSKUSelectView::dismiss() {
    if (!superview()) return;
    // If this slide keeps 1 and a new opening raises shows_ to 2, the end of the slide sees the
    // difference and leaves the sheet in place.
    const int show = shows_;
    gfx::Rect target = contentView->frame();
    target.origin.y = bounds().height();
    auto weak = weakSelf<KXProductSKUSelectView>();
    ui::View::animate(
        0.3,
        [weak, target] {
            if (auto s = weak.lock()) {
                s->setAlpha(0);
                s->contentView->setFrame(target);
            }
        },
        [weak, show](bool) {
            auto s = weak.lock();
            // A sheet shown again while it slid away stays.
            if (!s || s->shows_ != show || !s->superview()) return;
            // Two dismissals during one slide still report once: the first to finish removes the
            // sheet, and the second finds no superview and returns above.
            if (auto d = s->delegate.lock()) d->didDismiss();
            s->removeFromSuperview();
        });
}
