/*
 * Builds the bottom bar of an order confirmation and keeps its labels in step with the amounts it
 * is given. initWithFrame wires the button's tap to the delegate, so a bar made through the
 * constructor alone shows amounts but reports no tap. The setters for money, coupons and freight
 * store a changed value and go through refresh, which rewrites the labels from the stored fields,
 * while layoutSubviews places them from the current width. The bar adds nothing up itself.
 */
#include "mall/order/KXMallFullOrderToolView.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXMallFullOrderToolView> KXMallFullOrderToolView::initWithFrame(const gfx::Rect& frame) {
    auto bar = std::make_shared<KXMallFullOrderToolView>(frame);
    // The action is added here because a weak pointer to the bar needs the shared one to exist
    // first. The bar owns the button and the button holds the action, so a strong capture would
    // keep the bar alive for good.
    bar->commitBtn->addAction(ui::ControlEvent::TouchUpInside,
                              [weak = std::weak_ptr<KXMallFullOrderToolView>(bar)](ui::Control&) {
                                  if (auto self = weak.lock())
                                      if (auto d = self->delegate.lock()) d->didCommitOrder();
                              });
    return bar;
}

KXMallFullOrderToolView::KXMallFullOrderToolView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::whiteLevel(0.96));
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 0, frame.width(), 1});
    addSubview(line);
    totalLab = ui::Label::create(gfx::Rect{10, 4, 40, 22});
    totalLab->setFont(gfx::Font::system(18));
    totalLab->setTextColor(gfx::Color::whiteLevel(0.25));
    totalLab->setText("合计");
    addSubview(totalLab);
    expressLab = ui::Label::create(gfx::Rect{8, 27, 50, 14});
    expressLab->setFont(gfx::Font::system(10));
    expressLab->setTextColor(gfx::Color::whiteLevel(0.4));
    expressLab->setText("(含运费)");
    expressLab->setHidden(true);
    addSubview(expressLab);
    priceLab = ui::Label::create(gfx::Rect{});
    priceLab->setFont(gfx::Font::boldSystem(18));
    priceLab->setTextColor(gfx::Color::rgb255(223, 33, 33));
    addSubview(priceLab);
    pointLab = ui::Label::create(gfx::Rect{});
    pointLab->setFont(gfx::Font::system(13));
    pointLab->setTextColor(gfx::Color::rgb255(255, 128, 0));
    addSubview(pointLab);
    // The total keeps its cents, so a large total or four-digit coupons shrink to stay whole
    // beside the button.
    for (const auto& label : {priceLab, pointLab}) {
        label->adjustsFontSizeToFitWidth = true;
        label->minimumScaleFactor = 0.6;
    }
    commitBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    commitBtn->setBackgroundColor(gfx::Color::rgb255(223, 33, 33));
    commitBtn->setTitleForState("确认", ui::ControlStateBit::Normal);
    commitBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    commitBtn->setTitleColorForState(gfx::Color::whiteLevel(0.8), ui::ControlStateBit::Disabled);
    commitBtn->titleLabel()->setFont(gfx::Font::system(18));
    commitBtn->testId = "order-commit";
    addSubview(commitBtn);
    // The setters return early on an unchanged value, so a first setPoint(0) writes nothing; this
    // call gives the labels their starting text.
    refresh();
}

void KXMallFullOrderToolView::setPrice(Money value) {
    if (value == price) return;
    price = value;
    refresh();
}
void KXMallFullOrderToolView::setPoint(int64_t value) {
    if (value == point) return;
    point = value;
    refresh();
}
void KXMallFullOrderToolView::setHasExpress(bool value) {
    if (value == hasExpress) return;
    hasExpress = value;
    refresh();
}
void KXMallFullOrderToolView::setCommitEnabled(bool enabled) {
    commitBtn->setEnabled(enabled);
    commitBtn->setAlpha(enabled ? 1.0 : 0.6);
}

void KXMallFullOrderToolView::refresh() {
    expressLab->setHidden(!hasExpress);
    // The amount the member confirms, exactly, cents included.
    priceLab->setText("¥" + price.text());
    pointLab->setText("消费现金券：" + std::to_string(point));
    setNeedsLayout();
}

void KXMallFullOrderToolView::layoutSubviews() {
    ui::View::layoutSubviews();
    double w = bounds().width();
    // On a width of 320 the button starts at 160 and both labels run from 56 to 156, which leaves
    // a gap of 4 before it.
    priceLab->setFrame({56, 2, w - 160 - 60, 24});
    pointLab->setFrame({56, 25, w - 160 - 60, 16});
    commitBtn->setFrame({w - 160, 0, 160, bounds().height()});
}
