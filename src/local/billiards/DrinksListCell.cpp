/*
 * Draws one drink row and the stepper that sets its quantity, and computes the columns that rows
 * and list header share. A tap on plus or minus goes through setValue, which limits and shows the
 * count and calls `changed`; the cell passes that on to steperClick with its current index path.
 * The cell stores no quantity of its own beyond the stepper's, so binddata must restore it from
 * the row each time a cell is reused.
 */
#include "local/billiards/DrinksListCell.h"

#include "kit/MainScreen.h"

DrinksCountStepper::DrinksCountStepper(const gfx::Rect& frame) : ui::View(frame) { build(); }

void DrinksCountStepper::build() {
    setBorder(0.5, gfx::Color::whiteLevel(203.0 / 255));
    auto makeButton = [&](const char* title, double raise) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        // The signs stay inside the row: a 25-point sign would stand over the next one.
        b->setFont(gfx::Font::system(18));
        b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::rgb255(167, 0, 3), ui::ControlStateBit::Normal);
        b->setBackgroundColor(gfx::Color::whiteLevel(239.0 / 255));
        // Opposite top and bottom insets shift the sign without changing its room: a raise of 4
        // gives -1 and 1, a raise of 5 gives -1.25 and 1.25.
        b->titleEdgeInsets = {-raise / 4, 0, raise / 4, 0};
        addSubview(b);
        return b;
    };
    minusBtn = makeButton("-", 4);
    plusBtn = makeButton("+", 5);
    countLabel = ui::Label::create(gfx::Rect{});
    countLabel->setTextColor(gfx::Color::gray());
    countLabel->setFont(gfx::Font::system(13));
    countLabel->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(countLabel);
    minusBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { setValue(value_ - 1); });
    plusBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { setValue(value_ + 1); });
    // Needs countLabel to exist already. `changed` is still unset during construction, so this
    // first value reaches no one.
    setValue(0);
    place();
}

// Limits v to 0..100, then stores and shows it before telling `changed`, so a listener that reads
// value() sees the new one. The call is made even when nothing moved: minus at 0 reports 0 again.
void DrinksCountStepper::setValue(double v) {
    if (v < 0) v = 0;
    if (v > 100) v = 100;
    value_ = v;
    countLabel->setText(std::to_string(static_cast<int64_t>(v)));
    if (changed) changed(v);
}

void DrinksCountStepper::layoutSubviews() {
    ui::View::layoutSubviews();
    place();
}

void DrinksCountStepper::place() {
    const auto b = bounds();
    // The count gets what the two buttons leave: 90 - 2 * 30 = 30 points in a 667-point-high
    // screen's column, 80 - 2 * 25 = 30 in the others.
    const double bw = MainScreen::bounds().height() == 667 ? 30 : 25;
    minusBtn->setFrame({0, 0, bw, b.height()});
    plusBtn->setFrame({b.width() - bw, 0, bw, b.height()});
    countLabel->setFrame({bw, 0, b.width() - 2 * bw, b.height()});
}

namespace billiards {

// Sets only x and width; callers supply y and height. The name and list price are laid from the
// left, the quantity from the right, and the member price takes the rest. At 375 x 667 the name
// spans 10 to 110, the list price 110 to 150, the quantity 275 to 365 and the member price 150 to
// 265.
DrinkColumns drinkColumns(double width, double height) {
    DrinkColumns c;
    const bool is667 = height == 667, taller = height > 667;
    const double nameW = taller ? 120 : is667 ? 100 : 70;
    c.name = {10, 0, nameW, 0};
    c.listPrice = {c.name.maxX(), 0, 40, 0};
    const double qtyW = is667 ? 90 : 80;
    c.quantity = {width - 10 - qtyW, 0, qtyW, 0};
    const double start = c.listPrice.maxX() + (taller ? 20 : 0);
    const double end = c.quantity.x() - (is667 ? 10 : 0);
    c.memberPrice = {start, 0, end - start, 0};
    return c;
}

}  // namespace billiards

DrinksListCell::DrinksListCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto label = [this](gfx::TextAlignment align) {
        auto l = ui::Label::create(gfx::Rect{});
        l->setFont(gfx::Font::system(13));
        l->setNumberOfLines(0);
        l->setTextAlignment(align);
        contentView()->addSubview(l);
        return l;
    };
    CommodityName = label(gfx::TextAlignment::Left);
    OriginalPrice = label(gfx::TextAlignment::Center);
    VTRPrice = label(gfx::TextAlignment::Center);
    countSteper = DrinksCountStepper::create(gfx::Rect{0, 0, 80, 28});
    contentView()->addSubview(countSteper);
    // Reads indexpath and steperClick at the time of the change, so a rebound cell reports its
    // present row.
    countSteper->changed = [this](double v) {
        if (steperClick) steperClick(indexpath, v);
    };
}

std::shared_ptr<DrinksListCell> DrinksListCell::cellWithTableView(ui::TableView& tableView) {
    // The cast gives null both for an empty reuse queue and for a cell of another class; either
    // way a new cell is made.
    auto cell = std::dynamic_pointer_cast<DrinksListCell>(tableView.dequeueReusableCell(kReuseId));
    return cell ? cell : std::make_shared<DrinksListCell>();
}

void DrinksListCell::binddata(const ui::IndexPath& path, const std::shared_ptr<goodsInfo>& row) {
    indexpath = path;
    countSteper->plusBtn->testId = "drinks.plus." + row->gid.value_or("");
    countSteper->minusBtn->testId = "drinks.minus." + row->gid.value_or("");
    CommodityName->setText(row->productName.value_or(""));
    // The screen sets its handler after binding: a reused row must not report into the old one.
    steperClick = nullptr;
    countSteper->setValue(static_cast<double>(row->buyAmount));
    OriginalPrice->setText(row->salePrice.value_or(""));
    // A row with coupon text shows cash plus coupons, such as "￥12.00+3现金券"; without it the sale
    // price stands alone.
    if (row->productCoupon && !row->productCoupon->empty())
        VTRPrice->setText("￥" + row->productCash.value_or("") + "+" + *row->productCoupon + "现金券");
    else
        VTRPrice->setText("￥" + row->salePrice.value_or(""));
    setNeedsLayout();
}

void DrinksListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = contentView()->bounds();
    auto c = billiards::drinkColumns(b.width(), MainScreen::bounds().height());
    CommodityName->setFrame({c.name.x(), 0, c.name.width(), b.height()});
    OriginalPrice->setFrame({c.listPrice.x(), 0, c.listPrice.width(), b.height()});
    VTRPrice->setFrame({c.memberPrice.x(), 0, c.memberPrice.width(), b.height()});
    countSteper->setFrame({c.quantity.x(), (b.height() - 28) / 2, c.quantity.width(), 28});
}
