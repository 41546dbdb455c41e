/*
 * Shows one product's price row and passes the user's taps on to a delegate. The constructor
 * places the fixed parts, create() then hooks up the controls, and setGoodsDetail() fills in the
 * texts and lays out what depends on their width. Prices, coupons and quantity are read from the
 * detail's current SKU, so a change there shows once setGoodsDetail() is called again. The stepper
 * works the other way: its change goes to the delegate, which does the pricing and calls back.
 */
#include "mall/product/KXProductSummaryCell.h"

#include "HttpKit/Product/KXExpensiveExplainRequest.h"
#include "core/TextSizing.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/widgets/KXQuantityControl.h"
#include "kit/widgets/KXStrikeThroughLabel.h"
#include "mall/product/ProductTexts.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr double kPriceY = 54;
const gfx::Color kSummaryGrey = gfx::Color::whiteLevel(0.55);
}  // namespace

// Wires no actions, since shared_from_this() cannot be used before a shared_ptr owns the cell;
// connect() does that part. A cell made without create() shows its data but does not answer its
// controls.
KXProductSummaryCell::KXProductSummaryCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    const double W = MainScreen::bounds().width();
    auto label = [this](const gfx::Font& font, const gfx::Color& color) {
        auto l = ui::Label::create();
        l->setFont(font);
        l->setTextColor(color);
        contentView()->addSubview(l);
        return l;
    };
    descLab = label(gfx::Font::system(15), gfx::Color::black());
    descLab->setFrame({10, 8, W - 20, 40});
    descLab->setNumberOfLines(0);
    descLab->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    priceLab = label(gfx::Font::boldSystem(20), gfx::Color::fromHex(0xEF002C));
    discountLab = label(gfx::Font::boldSystem(13), kSummaryGrey);
    marketCaptionLab = label(gfx::Font::system(12), kSummaryGrey);
    marketCaptionLab->setText("网络指导价:");
    marketCaptionLab->setFrame({10, 86, 70, 16});
    marketPriceLab = KXStrikeThroughLabel::create(gfx::Rect{80, 86, 120, 16});
    marketPriceLab->setFont(gfx::Font::system(12));
    marketPriceLab->setTextColor(kSummaryGrey);
    marketPriceLab->setStrikeThroughEnabled(true);
    contentView()->addSubview(marketPriceLab);

    // The saving badge: the unit's cash coupons over "抵用…现金券".
    saveBgView = ui::ImageView::create();
    saveBgView->setImage(kitImage("sheng").stretchable(10, 10));
    contentView()->addSubview(saveBgView);
    saveIconView = ui::ImageView::create(kitImage("icon_sheng"));
    saveBgView->addSubview(saveIconView);
    saveLab = ui::Label::create();
    saveLab->setFont(gfx::Font::boldSystem(13));
    saveLab->setTextColor(gfx::Color::fromHex(0xEF002C));
    saveBgView->addSubview(saveLab);
    pointLab = ui::Label::create();
    pointLab->setFont(gfx::Font::system(12));
    pointLab->setTextColor(gfx::Color::whiteLevel(0.3));
    saveBgView->addSubview(pointLab);

    quantityControl = KXQuantityControl::create(gfx::Rect{10, 116, 114, 34});
    contentView()->addSubview(quantityControl);

    hintLab = label(gfx::Font::system(11), kSummaryGrey);
    hintLab->setText("越买越省，同款价更低!");
    hintLab->setFrame({132, 125, 120, 16});
    hintButton = ui::Button::createWithType(ui::ButtonType::Custom);
    // Lies exactly over the hint text, with no title or picture of its own, to take the tap.
    hintButton->setFrame(hintLab->frame());
    contentView()->addSubview(hintButton);

    comparePriceBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    comparePriceBtn->setFrame({W - 72, 121, 66, 26});
    comparePriceBtn->setImageForState(kitImage("icon_compare"), ui::ControlStateBit::Normal);
    comparePriceBtn->setTitleForState(" 比价", ui::ControlStateBit::Normal);
    comparePriceBtn->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    comparePriceBtn->setFont(gfx::Font::system(12));
    contentView()->addSubview(comparePriceBtn);
}

KXProductSummaryCell::~KXProductSummaryCell() {
    if (expensiveRequest) expensiveRequest->cancel();
    KXLoadHubView::dismiss();
}

std::shared_ptr<KXProductSummaryCell> KXProductSummaryCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXProductSummaryCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    cell->connect();
    return cell;
}

// The controls belong to the cell and keep these closures, so each closure holds the cell weakly;
// a strong pointer would make a cycle and the cell would never be freed. A tap does nothing once
// the cell or its delegate is gone.
void KXProductSummaryCell::connect() {
    std::weak_ptr<KXProductSummaryCell> weak = std::static_pointer_cast<KXProductSummaryCell>(shared_from_this());
    quantityControl->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->quantityChanged();
    });
    hintButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto self = weak.lock();
        if (auto d = self ? self->delegate.lock() : nullptr) d->checkDiscountdDesc();
    });
    comparePriceBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto self = weak.lock();
        if (auto d = self ? self->delegate.lock() : nullptr) d->comparePrice();
    });
}

const std::shared_ptr<ui::ImageView>& KXProductSummaryCell::cameraView() {
    if (!cameraView_) {
        // Placed from the compare button: its frame {W - 72, 121, 66, 26} has the centre (W - 39,
        // 134), so the indicator gets x = W - 43 and y = 88 and, being 32 high, ends at 120, just
        // above the button's top at 121.
        const gfx::Point c = comparePriceBtn->center();
        cameraView_ = ui::ImageView::create(gfx::Rect{c.x - 4, c.y - 46, 40, 32});
        cameraView_->setImage(kitImage("productDetail_camera1"));
        cameraView_->animationImages = {kitImage("productDetail_camera1"), kitImage("productDetail_camera2")};
        cameraView_->animationDuration = 0.5;
        cameraView_->animationRepeatCount = 1024;
        cameraView_->userInteractionEnabled = true;
        cameraView_->testId = "productSummary.video";
        auto tap = ui::TapGestureRecognizer::create();
        std::weak_ptr<KXProductSummaryCell> weak = std::static_pointer_cast<KXProductSummaryCell>(shared_from_this());
        tap->addAction([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->cameraTapped();
        });
        cameraView_->addGestureRecognizer(tap);
        contentView()->addSubview(cameraView_);
    }
    return cameraView_;
}

// Takes null too: the name is emptied, the quantity falls back to 1 and the video indicator is
// hidden. The name is set only when the pointer changes, while everything below runs on each call,
// so a detail altered in place can be passed again to refresh its prices.
void KXProductSummaryCell::setGoodsDetail(const std::shared_ptr<KXMallGoodsDetail>& detail) {
    if (detail != goodsDetail_) {
        goodsDetail_ = detail;
        descLab->setText(detail && detail->productName ? *detail->productName : "");
    }
    auto sku = goodsDetail_ ? goodsDetail_->currentsSUK : nullptr;
    quantityControl->setQuantity(sku ? static_cast<unsigned>(sku->quantity()) : 1);

    marketPriceLab->setText(wholeYuanText(moneyOfText(sku ? sku->marketPrice : std::nullopt)));
    const gfx::Font priceFont = priceLab->font();
    priceLab->setText(wholeYuanText(moneyOfText(sku ? sku->price : std::nullopt)));
    // The price gets its measured width plus 4 and the discount follows it: a measured 50 gives
    // priceW = 54 and puts the discount at x = 66.
    double priceW = getWidthWithFontConstrainedToSize(priceLab->text(), priceFont, {160, 16}) + 4;
    priceLab->setFrame({10, kPriceY, priceW, 24});
    auto rate = sku ? sku->discountRate() : std::nullopt;
    discountLab->setHidden(!fnd::hasLength(rate));
    discountLab->setText(fnd::hasLength(rate) ? *rate + "折" : "");
    discountLab->setFrame({10 + priceW + 2, kPriceY + 5, 60, 16});

    // The badge follows the width of the chosen quantity's coupons.
    const std::string unitPoints = sku && sku->points ? *sku->points : "";
    pointLab->setText("抵用" + std::to_string(fnd::intValue(unitPoints)) + "现金券");
    saveLab->setText(unitPoints);
    // The total's width sizes the badge while its right edge stays at W - 40: T = 30 gives couponW
    // = 110 and badgeW = 150, so the badge starts at W - 190. With no SKU, T is 0 and the badge is
    // 120 wide.
    const double T = sku ? getWidthWithFontConstrainedToSize(sku->totalPoint(), pointLab->font(), {160, 16}) : 0;
    const double couponW = T + 80, badgeW = couponW + 40;
    const double W = MainScreen::bounds().width();
    saveBgView->setFrame({W - 40 - badgeW, 48, badgeW, 40});
    saveIconView->setFrame({8, 3, 16, 16});
    saveLab->setFrame({28, 3, T + 20, 16});
    pointLab->setFrame({8, 21, couponW, 16});

    const bool video = goodsDetail_ && fnd::hasLength(goodsDetail_->productVideoUrl);
    // cameraView() builds the indicator when it is missing, so the other branch looks at the field
    // instead: a product without a video must not create one just to hide it.
    if (video) {
        cameraView()->setHidden(false);
        cameraView()->startAnimating();
    } else if (cameraView_) {
        cameraView_->stopAnimating();
        cameraView_->setHidden(true);
    }
}

void KXProductSummaryCell::setPlayAnimations(bool) {
    // An indicator that was not built or is hidden is left alone; a visible one is stopped first
    // so that its animation starts over.
    if (cameraView_ && !cameraView_->isHidden()) {
        cameraView_->stopAnimating();
        cameraView_->startAnimating();
    }
}

void KXProductSummaryCell::quantityChanged() {
    auto d = delegate.lock();
    if (!d || !d->answersQuantityChange()) return;
    sdk::SocialService::shared().event("v430_shangcheng_shangpinxiangqing_shangpinjiajian_jishu");
    // Locked until the callback, so that no second step is taken while a price is pending. This
    // must come before quantityChange(): its default calls back at once, and locking afterwards
    // would leave the stepper locked.
    quantityControl->setEnabledAdd(false);
    quantityControl->setEnabledMinus(false);
    std::weak_ptr<KXQuantityControl> stepper = quantityControl;
    // The stepper comes back however the pricing ended: a failed price keeps the old prices, not
    // a stepper that can no longer be used.
    d->quantityChange(quantityControl->quantity(), [stepper](bool) {
        if (auto s = stepper.lock()) {
            s->setEnabledAdd(true);
            s->setEnabledMinus(true);
        }
    });
}

void KXProductSummaryCell::cameraTapped() {
    if (!goodsDetail_ || !goodsDetail_->productVideoUrl) return;
    // The delegate gets the trimmed text, and only if it parses as a URL; otherwise the tap does
    // nothing.
    std::string url = fnd::trim(*goodsDetail_->productVideoUrl);
    if (!fnd::Url::parse(url)) return;
    if (auto d = delegate.lock()) d->playVideoWithUrl(url);
}
