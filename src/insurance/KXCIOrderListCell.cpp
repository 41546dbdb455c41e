/*
 * Builds and fills the card of one order. The constructor makes the labels, lines and pay button
 * once, setOrder puts an order's texts into them each time the card is reused, and layoutSubviews
 * places them at fixed heights. A tap on the button hands the card's current order to the
 * delegate, which decides what paying means.
 */
#include "insurance/KXCIOrderListCell.h"

#include "core/Money.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXCIOrderListCell::KXCIOrderListCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    static const char* const kCaptions[] = {"车牌号：", "订单号：", "产品：", "支付金额："};
    // Pointers to the label members let one loop create each label and store it in its member. The
    // order must match kCaptions; index 3 is the amount, the one value in red.
    std::shared_ptr<ui::Label>* values[] = {&carNOLab, &orderIdLab, &productTypeLab, &orderAmoutLab};
    for (int i = 0; i < 4; ++i) {
        captions_[i] = ui::Label::create();
        captions_[i]->setFont(gfx::Font::system(14));
        captions_[i]->setTextColor(gfx::Color::rgb255(102, 102, 102));
        captions_[i]->setText(kCaptions[i]);
        contentView()->addSubview(captions_[i]);
        *values[i] = ui::Label::create();
        (*values[i])->setFont(gfx::Font::system(14));
        (*values[i])->setTextColor(i == 3 ? gfx::Color::rgb255(161, 0, 0) : gfx::Color::rgb255(51, 51, 51));
        contentView()->addSubview(*values[i]);
    }
    topLine_ = ui::ImageView::create(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    contentView()->addSubview(topLine_);
    bottomLine_ = ui::ImageView::create(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    contentView()->addSubview(bottomLine_);
    band_ = ui::View::create();
    band_->setBackgroundColor(gfx::Color::whiteLevel(0.96));
    contentView()->addSubview(band_);
    handleBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    handleBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").stretchable(3, 0), ui::ControlStateBit::Normal);
    handleBtn->titleLabel()->setFont(gfx::Font::system(14));
    handleBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    handleBtn->setTitleForState(std::string("付款"), ui::ControlStateBit::Normal);
    // The button is a child of the band, so its frame in layoutSubviews is relative to the band
    // and not to the card.
    band_->addSubview(handleBtn);
}

// Connects the button here and not in the constructor, because the weak reference it needs exists
// only once make_shared has finished. A card constructed directly has a button that does nothing.
std::shared_ptr<KXCIOrderListCell> KXCIOrderListCell::create() {
    auto cell = std::make_shared<KXCIOrderListCell>();
    std::weak_ptr<KXCIOrderListCell> weak = cell;
    cell->handleBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            // The order is looked up at the moment of the tap, so a reused card pays for the order
            // it shows now. Nothing happens if the card, its order or its delegate is gone.
            auto self = weak.lock();
            if (!self || !self->order) return;
            if (auto d = self->delegate.lock()) d->didPaymentCIOrder(self->order);
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

void KXCIOrderListCell::setOrder(const std::shared_ptr<KXCIOrderDetail>& o) {
    // Orders are compared by pointer, so setting the same object again skips the texts; the
    // button's visibility below is worked out on every call.
    if (o != order) {
        order = o;
        // Both start empty, so a reused card does not keep the plate or product of its previous
        // order when the new one lacks them.
        std::string plate, product;
        if (o && o->carInfo) plate = o->carInfo->licenseNo.value_or("");
        if (o && o->insuranceInfo) product = o->insuranceInfo->productTypeName.value_or("");
        carNOLab->setText(plate);
        orderIdLab->setText(o ? o->orderCode.value_or("") : "");
        productTypeLab->setText(product);
        orderAmoutLab->setText(Money::leading(o ? o->orderTotalAmount : std::nullopt).text());
        handleBtn->testId = "ci.payOrder." + (o ? o->orderCode.value_or("") : std::string());
    }
    // The status is optional text, so it is turned into a number first. Only 10 shows the button,
    // and a null order hides it.
    handleBtn->setHidden(!(o && fnd::intValue(o->orderStatus.value_or("")) == 10));
}

void KXCIOrderListCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width();
    // The card's texts keep the default inset; only the cell's own bottom line runs from the edge.
    constexpr double inset = 16;
    // The plate at 14 stands above the top line at 44; the other three rows follow below it, 22
    // apart, and end at 118, before the bottom line at 132.
    const double ys[] = {14, 58, 80, 102};
    std::shared_ptr<ui::Label> values[] = {carNOLab, orderIdLab, productTypeLab, orderAmoutLab};
    for (int i = 0; i < 4; ++i) {
        captions_[i]->setFrame({inset, ys[i], 80, 16});
        values[i]->setFrame({100, ys[i], 200, 16});
    }
    topLine_->setFrame({inset, 44, w - inset, 1});
    bottomLine_->setFrame({inset, 132, w - inset, 1});
    band_->setFrame({0, 133, w, 40});
    // Measured from the screen's width: at 320 the button starts at 320 - 14 - 80 = 226 and ends
    // at 306, 14 short of the edge.
    handleBtn->setFrame({MainScreen::bounds().width() - 14 - 80, 4, 80, 30});
}
