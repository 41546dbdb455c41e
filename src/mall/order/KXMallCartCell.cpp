/*
 * Builds, fills and lays out one cart row, and computes the row's height without needing a cell.
 * setProduct fills the views and attaches the handlers on first use; layoutSubviews stacks name,
 * size and price and records their area in textArea_; setEditAnimated moves the edit panel over
 * that area. Height and layout use the same measuring helpers and the same gaps, so a change to
 * one has to be made in the other. Taps and quantity steps are passed to the delegate, and the row
 * itself does not write to the product.
 */
#include "mall/order/KXMallCartCell.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "kit/widgets/KXImageButton.h"
#include "kit/widgets/KXQuantityControl.h"
#include "kit/widgets/KXShengView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// Left edge of the texts. Together with the right margin of 12 it makes the 147 that
// heightForGoodsWithWidth subtracts, so the two numbers change together.
constexpr double kCartTextX = 135;
constexpr double kCartStepperWidth = 120;
constexpr double kCartStepperHeight = 36;

// Row heights come from text measured by Pango; a reload asks for every line's height again and
// the texts rarely change between two reloads, so each measured height is kept by its text, font
// size and width (a bounded memo: it starts over when full).
double cartMeasured(char kind, const std::string& text, double width, const std::function<double()>& measure) {
    // One memo shared by all rows and not locked, so callers have to stay on one thread.
    static std::unordered_map<std::string, double> memo;
    std::string key;
    key.reserve(text.size() + 1 + sizeof width);
    // The key is the kind letter, the raw bytes of the width, then the text. The first two have a
    // fixed length, so different inputs cannot run together into one key. The letter stands for
    // the font and limits a helper uses: a helper with other ones needs its own letter, or it
    // would get back heights measured for another.
    key += kind;
    key.append(reinterpret_cast<const char*>(&width), sizeof width);
    key += text;
    if (auto it = memo.find(key); it != memo.end()) return it->second;
    if (memo.size() >= 4096) memo.clear();
    // measure() may call back into this function, as cartNameHeight does for its line height. That
    // inner entry is stored, and the memo perhaps cleared, before this one is added, so no
    // iterator may be held across the call.
    return memo.emplace(std::move(key), measure()).first->second;
}

double cartLineHeight(double size) {
    // The font size takes the place of the width in the key, which keeps the heights for 13 and 16
    // apart.
    return cartMeasured('l', "国", size, [size] { return gfx::measureText("国", gfx::Font::system(size)).height; });
}

double cartNameHeight(const std::string& name, double width) {
    return cartMeasured('n', name, width, [&] {
        double line = cartLineHeight(16);
        double h = name.empty() ? line : gfx::measureText(name, gfx::Font::system(16), width).height;
        // Limits the name to the two lines its label shows: with a line of 20 the result lies
        // between 20 and 41, so a name measuring 60 gets 41. An empty name still takes one line.
        return std::clamp(h, line, line * 2 + 1);
    });
}

double cartSizeHeight(const std::string& size, double width) {
    // Callers also drop the gap of 5 in this case, so a line without a size leaves no hole.
    if (size.empty()) return 0;
    return cartMeasured('s', size, width,
                        [&] { return std::min(gfx::measureText(size, gfx::Font::system(13), width).height, 200.0); });
}

// The size in the edit panel, laid out wrapped within width.
double cartPanelSizeHeight(const std::string& size, double width) {
    // Not capped here; layoutSubviews limits the result to the height of the panel.
    return cartMeasured('e', size, width, [&] { return gfx::measureText(size, gfx::Font::system(15), width).height; });
}

double cartPriceHeight(const KXMallCartProduct& line, double width) {
    auto text = KXMallCartCell::getPriceDisplayWithProduct(line);
    return cartMeasured('p', text.text, width, [&] {
        // The whole text is measured in bold 18 although the coupon part is drawn at 13, which
        // leans towards too much room rather than too little.
        double h = gfx::measureText(text.text, gfx::Font::boldSystem(18), width).height;
        return std::clamp(h, cartLineHeight(13), 200.0);
    });
}

}  // namespace

std::shared_ptr<KXMallCartCell> KXMallCartCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                             const std::string& reuseIdentifier) {
    return std::make_shared<KXMallCartCell>(style, reuseIdentifier);
}

KXMallCartCell::KXMallCartCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : KXBaseLineCell(style, reuseIdentifier) {
    setSeparatorLeftInset(0);
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    auto content = contentView();
    // The closed edit panel is parked just past the right edge, and clipping keeps it out of sight
    // there.
    setClipsToBounds(true);
    checkBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    checkBtn->setImageForState(gfx::imageNamed("check_no"), ui::ControlStateBit::Normal);
    checkBtn->setImageForState(gfx::imageNamed("check_yes"), ui::ControlStateBit::Selected);
    content->addSubview(checkBtn);
    productView = ui::ImageView::create(gfx::Rect{54, 18, 65, 57});
    productView->setContentMode(ui::ContentMode::ScaleAspectFit);
    content->addSubview(productView);
    nameLab = ui::Label::create(gfx::Rect{});
    nameLab->setFont(gfx::Font::system(16));
    nameLab->setNumberOfLines(2);
    nameLab->setTextColor(gfx::Color::whiteLevel(0.2));
    content->addSubview(nameLab);
    sizeLab = ui::Label::create(gfx::Rect{});
    sizeLab->setFont(gfx::Font::system(13));
    sizeLab->setNumberOfLines(0);
    sizeLab->setTextColor(gfx::Color::gray());
    content->addSubview(sizeLab);
    priceLab = ui::Label::create(gfx::Rect{});
    priceLab->setNumberOfLines(0);
    content->addSubview(priceLab);
    quantityControl = KXQuantityControl::create(gfx::Rect{0, 0, kCartStepperWidth, kCartStepperHeight});
    content->addSubview(quantityControl);
    shengV = KXShengView::createWithDirectionHeight(1, kCartStepperHeight);
    content->addSubview(shengV);

    auto panel = ui::Control::create(gfx::Rect{});
    panel->setBackgroundColor(gfx::Color::whiteLevel(0.98));
    panel->setClipsToBounds(true);
    auto panelSize = ui::Label::create(gfx::Rect{10, 10, 0, 0});
    panelSize->setFont(gfx::Font::system(15));
    panelSize->setTextColor(gfx::Color::gray());
    panelSize->setNumberOfLines(0);
    panel->addSubview(panelSize);
    auto arrow = ui::ImageView::create(gfx::imageNamed("icon_arrdown"));
    panel->addSubview(arrow);
    auto drop = KXImageButton::create();
    drop->setImageForState(gfx::imageNamed("cart_drop"), ui::ControlStateBit::Normal);
    drop->setTitleForState("删除", ui::ControlStateBit::Normal);
    drop->setTitleColorForState(gfx::Color::gray(), ui::ControlStateBit::Normal);
    drop->titleLabel()->setFont(gfx::Font::system(14));
    panel->addSubview(drop);
    content->addSubview(panel);
    // These members are weak: the view tree owns the panel and its children, so later uses lock
    // them first.
    editView = panel;
    editSizeLab = panelSize;
    editIndicator = arrow;
    delBtn = drop;
}

// Runs from setProduct rather than the constructor, where no shared pointer to the cell exists yet
// for weakSelf. wired_ keeps a reused cell from reporting a tap twice. The handlers hold the cell
// weakly, because the cell owns these controls and a strong capture would keep both alive for
// good.
void KXMallCartCell::wire() {
    if (wired_) return;
    wired_ = true;
    auto weak = weakSelf<KXMallCartCell>();
    checkBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
        // The tick flips at once, before the delegate hears of it; the next setProduct sets it
        // from the line's isSelect again.
        c.setSelected(!c.isSelected());
        if (auto self = weak.lock())
            if (auto d = self->delegate.lock()) d->cartCellDidClickCheckButton(*self);
    });
    quantityControl->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        // Read before the control is set back, or the user's step would be lost. With 2 in the
        // cart, a step up reads 3 here, the control returns to 2, and the delegate gets 3.
        int64_t stepped = self->quantityControl->quantity();
        // The number shown changes only when the cart reloads with the new quantity.
        self->quantityControl->setQuantity(
            static_cast<unsigned>(std::max<int64_t>(1, self->product ? self->product->quantityValue() : 1)));
        if (auto d = self->delegate.lock()) d->cartCellDidEditQuantity(*self, stepped);
    });
    if (auto panel = editView.lock())
        panel->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock())
                if (auto d = self->delegate.lock()) d->cartCellDidClickEditButton(*self);
        });
    if (auto drop = delBtn.lock())
        drop->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock())
                if (auto d = self->delegate.lock()) d->cartCellDidClickDeleteButton(*self);
        });
}

int64_t KXMallCartCell::savingOf(const KXMallCartProduct& line) { return line.lineSpare(); }

gfx::AttributedString KXMallCartCell::getPriceDisplayWithProduct(const KXMallCartProduct& line) {
    std::string money = "¥" + line.lineAmount().plainText();
    // The coupon part is added even for zero points, giving "+0现金券".
    std::string points = "+" + std::to_string(line.linePoints()) + "现金券";
    gfx::AttributedString text("", gfx::Font::system(13), gfx::Color::gray());
    text.append(money, {.font = gfx::Font::boldSystem(18), .color = gfx::Color::rgb255(239, 0, 44)});
    text.append(points, {.font = gfx::Font::system(13), .color = gfx::Color::gray()});
    return text;
}

double KXMallCartCell::heightForGoodsWithWidth(const KXMallCartProduct& line, double width) {
    // The same text width as in layoutSubviews: a table 375 wide leaves 228. The width passed in
    // has to match the cell's, or the texts wrap differently there.
    double w = width - 147;
    double h = cartNameHeight(line.productName.value_or(""), w) + 8;
    if (fnd::hasLength(line.productSKUSpecification)) h += cartSizeHeight(*line.productSKUSpecification, w) + 5;
    h += cartPriceHeight(line, w) + 5;
    // Room for the stepper: a gap of 10, its height of 36 and 11 below. With a name of 20, no size
    // and a price of 24, the row is 28 + 29 + 57 = 114 high and the stepper spans 67 to 103.
    h += 57;
    return std::max(h, 64.0);
}

void KXMallCartCell::setProduct(const std::shared_ptr<KXMallCartProduct>& line) {
    wire();
    product = line;
    if (!line) return;
    checkBtn->setSelected(line->isSelect);
    nameLab->setText(line->productName.value_or(""));
    sizeLab->setText(line->productSKUSpecification.value_or(""));
    priceLab->setAttributedText(getPriceDisplayWithProduct(*line));
    if (fnd::hasLength(line->productSKUPicUrl))
        ui::ImageLoader::shared().setImage(productView, *line->productSKUPicUrl, gfx::imageNamed("logo_loading"));
    else
        productView->setImage(gfx::imageNamed("logo_loading"));
    // A quantity below 1 is shown as 1, which also keeps a negative number from wrapping in the
    // unsigned cast.
    quantityControl->setQuantity(static_cast<unsigned>(std::max<int64_t>(1, line->quantityValue())));
    shengV->setSheng(std::to_string(savingOf(*line)));
    if (auto l = editSizeLab.lock()) l->setText(line->productSKUSpecification.value_or(""));
    std::string id = line->productSKUId.value_or("");
    checkBtn->testId = "cart-check-" + id;
    quantityControl->testId = "cart-quantity-" + id;
    if (auto panel = editView.lock()) panel->testId = "cart-size-" + id;
    if (auto drop = delBtn.lock()) drop->testId = "cart-delete-" + id;
    // New texts can change the height of each block, so the frames have to be worked out again.
    setNeedsLayout();
}

// Open and closed differ only in x: in a row 375 wide the panel is 228 wide and sits at 135 when
// open, at 375 when closed. It relies on textArea_ from the latest layout pass.
gfx::Rect KXMallCartCell::editFrame() const {
    double w = bounds().width();
    return gfx::Rect{edit ? textArea_.x() : w, textArea_.y(), textArea_.width(), textArea_.height()};
}

void KXMallCartCell::setEditAnimated(bool value, bool animated) {
    if (value == edit) return;
    // Set before editFrame() is called, because that reads edit to choose the position.
    edit = value;
    auto panel = editView.lock();
    if (!panel) return;
    // The panel lies over the name, size and price once in: they are not shown meanwhile.
    if (!value) coverTexts(false);
    auto weak = weakSelf<KXMallCartCell>();
    if (animated)
        ui::View::animate(
            0.25, [panel, f = editFrame()] { panel->setFrame(f); },
            [weak, value](bool) {
                // The panel may have been closed again during the slide; edit is then false and
                // the texts stay visible.
                if (auto self = weak.lock(); self && value && self->edit) self->coverTexts(true);
            });
    else {
        panel->setFrame(editFrame());
        if (value) coverTexts(true);
    }
}

// Only records the state; the next layout pass hides or shows the labels.
void KXMallCartCell::coverTexts(bool covered) {
    textsCovered_ = covered;
    setNeedsLayout();
}

void KXMallCartCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = bounds().width();
    double textW = w - kCartTextX - 12;
    double y = 8;
    const std::string name = product ? product->productName.value_or("") : "";
    double nameH = cartNameHeight(name, textW);
    nameLab->setFrame({kCartTextX, y, textW, nameH});
    nameLab->setHidden(textsCovered_);
    priceLab->setHidden(textsCovered_);
    y += nameH;
    std::string size = product ? product->productSKUSpecification.value_or("") : "";
    if (!size.empty()) {
        double sizeH = cartSizeHeight(size, textW);
        sizeLab->setHidden(textsCovered_);
        sizeLab->setFrame({kCartTextX, y + 5, textW, sizeH});
        y += 5 + sizeH;
    } else {
        // Without a size the label stays hidden whether or not the panel covers the texts.
        sizeLab->setHidden(true);
    }
    double priceH = product ? cartPriceHeight(*product, textW) : cartLineHeight(13);
    priceLab->setFrame({kCartTextX, y + 5, textW, priceH});
    y += 5 + priceH;
    productView->setFrame({54, 18, 65, 57});
    checkBtn->setFrame({0, 18, 54, 57});
    double stepperY = y + 10;
    quantityControl->setFrame({w - 12 - kCartStepperWidth, stepperY, kCartStepperWidth, kCartStepperHeight});
    shengV->setPointMaxWidth({55, stepperY}, std::max(0.0, w - 55 - kCartStepperWidth));
    // Runs from the top of the name to the bottom of the price, and has to be set before
    // editFrame() below reads it. With y at 57 it is 49 high.
    textArea_ = gfx::Rect{kCartTextX, 8, textW, y - 8};
    if (auto panel = editView.lock()) {
        // Set on each pass, so the panel follows a change of row width or text height, open or
        // closed.
        panel->setFrame(editFrame());
        double pw = textArea_.width(), ph = textArea_.height();
        if (auto l = editSizeLab.lock()) {
            const double fit = cartPanelSizeHeight(l->text(), std::max(0.0, pw - 80));
            // The 80 is a left margin of 10, a gap of 10 and the delete button's 60, so a panel of
            // 228 leaves 148 for the size. The height stops 15 above the panel's bottom, and max
            // keeps a small panel from giving negative sizes.
            l->setFrame({10, 10, std::max(0.0, pw - 80), std::min(fit, std::max(0.0, ph - 25))});
        }
        if (auto arrow = editIndicator.lock()) {
            auto s = arrow->image().size();
            // Centred in the part left of the delete button: in a panel of 228, an arrow 12 wide
            // starts at (168 - 12) / 2 = 78.
            arrow->setFrame({(pw - 60 - s.width) / 2, ph - 5 - s.height, s.width, s.height});
        }
        if (auto drop = delBtn.lock()) drop->setFrame({pw - 60, 0, 60, ph});
    }
}
