/*
 * Builds and lays out the bar below the cart: a tick for the whole cart, the total with its
 * coupons, the saving and the checkout button. A setter stores its text and goes through redraw,
 * which refreshes the label and the saving view and asks for a layout; layoutSubviews then fits
 * the total to the width and places the saving after it. Taps leave through the weak delegate, and
 * the footer itself neither adds up prices nor reads the cart.
 */
#include "mall/order/KXMallCartFooterView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "kit/widgets/KXShengView.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// The total's width, measured once for each total shown: every cart screen lays its footer out anew
// (a bounded memo that starts over when full).
double totalWidth(const std::string& text) {
    static std::unordered_map<std::string, double> measured;
    if (auto it = measured.find(text); it != measured.end()) return it->second;
    if (measured.size() >= 256) measured.clear();
    return measured.emplace(text, gfx::measureText(text, gfx::Font::system(13)).width).first->second;
}

}  // namespace

std::shared_ptr<KXMallCartFooterView> KXMallCartFooterView::initWithFrame(const gfx::Rect& frame) {
    auto footer = std::make_shared<KXMallCartFooterView>(frame);
    // Wiring waits until a shared pointer owns the footer, since shared_from_this cannot supply
    // one inside the constructor.
    footer->wire();
    return footer;
}

KXMallCartFooterView::KXMallCartFooterView(const gfx::Rect& frame)
    : ui::View(gfx::Rect{frame.x(), frame.y(), frame.width(), 44}) {
    setBackgroundColor(gfx::Color::white());
    checkBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    checkBtn->setImageForState(gfx::imageNamed("check_no"), ui::ControlStateBit::Normal);
    checkBtn->setImageForState(gfx::imageNamed("check_yes"), ui::ControlStateBit::Selected);
    checkBtn->testId = "cart-check-all";
    addSubview(checkBtn);
    auto all = ui::Label::create(gfx::Rect{44, 12, 30, 20});
    all->setFont(gfx::Font::system(13));
    all->setText("全选");
    addSubview(all);
    totalPriceLab = ui::Label::create(gfx::Rect{});
    addSubview(totalPriceLab);
    shengV = KXShengView::createWithDirectionHeight(0, 20);
    addSubview(shengV);
    buyBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    buyBtn->setBackgroundImageForState(gfx::imageNamed("jiesuan"), ui::ControlStateBit::Normal);
    buyBtn->setTitleForState("去结算", ui::ControlStateBit::Normal);
    buyBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    buyBtn->titleLabel()->setFont(gfx::Font::system(20));
    addSubview(buyBtn);
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 0, 320, 1});
    addSubview(line);
    // Comes after the label and the saving view exist, because redraw writes to both. The bar thus
    // starts with the field defaults, a total of 0.00 and 0 coupons.
    redraw();
}

void KXMallCartFooterView::wire() {
    // The footer owns the buttons and the buttons hold these actions, so a strong pointer here
    // would form a cycle and keep the footer alive.
    auto weak = std::weak_ptr<KXMallCartFooterView>(std::static_pointer_cast<KXMallCartFooterView>(shared_from_this()));
    checkBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
        // The button flips before the delegate hears of the tap, so the value reported is the new
        // state.
        c.setSelected(!c.isSelected());
        if (auto self = weak.lock())
            if (auto d = self->delegate.lock()) d->footerViewDidClickCheckButton(c.isSelected());
    });
    buyBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock())
            if (auto d = self->delegate.lock()) d->footerViewDidClickBuyButton();
    });
}

void KXMallCartFooterView::setPricePointsSpare(std::string p, std::string pts, std::string s) {
    price = std::move(p);
    points = std::move(pts);
    spare = std::move(s);
    redraw();
}
void KXMallCartFooterView::setPrice(std::string p) {
    price = std::move(p);
    redraw();
}
void KXMallCartFooterView::setPoints(std::string p) {
    points = std::move(p);
    redraw();
}
void KXMallCartFooterView::setSpare(std::string s) {
    spare = std::move(s);
    redraw();
}

void KXMallCartFooterView::redraw() {
    totalPriceLab->setAttributedText(totalText(1));
    shengV->setSheng(spare);
    // The saving view stands right after the total, so a new text can move it as well as change
    // the fit.
    setNeedsLayout();
}

// Builds one text from three runs, such as "合计:¥199.50+20现金券". Sizes are rounded down to half
// points after scaling, so rounding cannot make the text larger than the scale asks: at 0.825, 13
// becomes 10.5 and 12 becomes 9.5.
gfx::AttributedString KXMallCartFooterView::totalText(double scale) const {
    // The money total shows as the exact amount it is ("¥199.50"), never with its cents cut off.
    auto size = [scale](double pt) { return std::floor(pt * scale * 2) / 2; };
    gfx::AttributedString text("", gfx::Font::system(13), gfx::Color::gray());
    text.append("合计:", {.font = gfx::Font::system(size(13)), .color = gfx::Color::gray()});
    text.append("¥" + price, {.font = gfx::Font::boldSystem(size(12)), .color = gfx::Color::red()});
    text.append("+" + points + "现金券", {.font = gfx::Font::system(size(12)), .color = gfx::Color::gray()});
    return text;
}

void KXMallCartFooterView::layoutSubviews() {
    ui::View::layoutSubviews();
    double w = bounds().width();
    checkBtn->setFrame({0, 0, 54, 44});
    // On a bar 320 wide the label gets 165 points and ends at 240, exactly where the 80-point
    // button begins.
    double labelW = w - 155;
    totalPriceLab->setFrame({75, 6, labelW, 16});
    // A six-figure total with its coupons shrinks as one to stay whole beside the button.
    gfx::AttributedString text = totalText(1);
    gfx::TextLayout probe(text);
    probe.setSingleLine(true);
    const double natural = probe.exactSize().width;
    // A natural width of 200 in a label of 165 gives a scale of 0.825. The scale stops at 0.6, so
    // a very long total can still be wider than the label. The test for natural > 0 keeps the
    // division defined when a bar narrower than 155 makes labelW negative.
    if (natural > labelW && natural > 0) text = totalText(std::max(0.6, labelW / natural));
    totalPriceLab->setAttributedText(text);
    buyBtn->setFrame({w - 80, 0, 80, 44});
    double textW = totalWidth(text.text);
    shengV->setPointMaxWidth({75 + std::min(textW, labelW), 6 + 16 + 1}, labelW);
}
