/*
 * Builds three rows of the order form: the cabin with its fares and foldable rules, the row that
 * adds a passenger, and the invoice row. The cabin cell does most of the work: build() makes the
 * labels, setCabin() fills them, and placeFares() then shifts them by their measured widths. A tap
 * on the rules button flips isExpand, shows or hides the rules view and tells the delegate. That
 * view is made at the first unfold, and rules may be set before or after it. The cabin cell's
 * horizontal positions are laid out for a width of 320 and scaled to the screen.
 */
#include "flight/KXFlightOrderFormCells.h"

#include <algorithm>

#include "flight/FlightTexts.h"
#include "flight/KXFlightRefundView.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
const gfx::Color kCabinFareOrange = gfx::Color::rgb255(250, 113, 17);
const gfx::Color kCabinRuleBlue = gfx::Color::rgb255(23, 126, 184);

std::shared_ptr<ui::Label> cabinLabel(ui::View& parent, gfx::Rect frame, gfx::Font font, gfx::Color color,
                                      const std::string& text = "") {
    auto l = ui::Label::create(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setText(text);
    parent.addSubview(l);
    return l;
}

}  // namespace

KXFlightFillOrderCabinInfoCell::KXFlightFillOrderCabinInfoCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

// Has to run before setCabin() or a fold, since the constructor leaves the labels and the button
// unset. s stretches x positions and widths only: on a screen 400 wide it is 1.25, so the price
// starts at 123.75, while heights stay in plain points.
void KXFlightFillOrderCabinInfoCell::build() {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    double s = MainScreen::bounds().width() / 320;
    auto& c = *contentView();
    auto gray = gfx::Color::whiteLevel(0.4), dark = gfx::Color::whiteLevel(0.2);
    cabinNameLab = cabinLabel(c, {40 * s, 4, 120 * s, 18}, gfx::Font::system(14), gray);
    discountLab = cabinLabel(c, {90 * s, 4, 40 * s, 18}, gfx::Font::system(14), gray);
    cabinLabel(c, {40 * s, 30, 42 * s, 18}, gfx::Font::system(14), dark, "机票价");
    cabinLabel(c, {84 * s, 30, 15 * s, 18}, gfx::Font::system(14), kCabinFareOrange, "￥");
    priceLab = cabinLabel(c, {99 * s, 30, 47 * s, 18}, gfx::Font::boldSystem(18), kCabinFareOrange);
    airportCaptionLab = cabinLabel(c, {144 * s, 30, 26 * s, 18}, gfx::Font::system(13), dark, "机建");
    airportTaxLab = cabinLabel(c, {170 * s, 30, 40 * s, 18}, gfx::Font::system(13), kCabinFareOrange);
    fuelCaptionLab = cabinLabel(c, {210 * s, 30, 30 * s, 18}, gfx::Font::system(13), dark, "燃油");
    fuelTaxLab = cabinLabel(c, {240 * s, 30, 50 * s, 18}, gfx::Font::system(13), kCabinFareOrange);
    rulesBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    rulesBtn->setFrame({25 * s, 50, 110 * s, 30});
    rulesBtn->setFont(gfx::Font::system(13));
    rulesBtn->setTitleColorForState(kCabinRuleBlue, ui::ControlStateBit::Normal);
    rulesBtn->testId = "cabin-rules";
    rulesBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { checkCabinRules(); });
    c.addSubview(rulesBtn);
    showFoldState();
}

void KXFlightFillOrderCabinInfoCell::setCabin(const std::shared_ptr<KXFlightSKU>& c) {
    // The same pointer counts as nothing new, so a cabin changed in place is not redrawn.
    if (c == cabin) return;
    cabin = c;
    auto record = c ? c->expandedResponse : nullptr;
    cabinNameLab->setText(record ? record->cabinName.value_or("") : "");
    if (record && record->discount) {
        double value = fnd::doubleValue(*record->discount);
        // A full fare (10 or more) leaves the label as it was.
        if (value < 10) discountLab->setText(flighttext::shortNumber(*record->discount) + "折");
    }
    // The discount follows the name as drawn: a long name ("特价经济舱") would run into it.
    const double s = MainScreen::bounds().width() / 320;
    // At s = 1 a name 84 wide ends at 40 + 84 + 4 = 128 and the discount moves there; a name 28
    // wide gives 72, and the discount keeps its place at 90.
    const double nameEnd = cabinNameLab->frame().x() + cabinNameLab->sizeThatFits({120 * s, 18}).width + 4;
    discountLab->setFrame({std::max(90 * s, nameEnd), 4, 40 * s, 18});
    priceLab->setText(c ? flighttext::yuan(Money::leading(c->price)) : "");
    airportTaxLab->setText("￥" + (record ? flighttext::yuan(record->airportTax) : std::string("0")));
    fuelTaxLab->setText("￥" + (record ? flighttext::yuan(record->fuelTax) : std::string("0")));
    // Comes last because it measures the texts set above.
    placeFares();
}

void KXFlightFillOrderCabinInfoCell::placeFares() {
    // Each label keeps its place unless the one before it runs into it: a fare with cents is wider.
    double s = MainScreen::bounds().width() / 320;
    struct Place {
        ui::Label* label;
        double left, width;
    } places[] = {{priceLab.get(), 99, 47},
                  {airportCaptionLab.get(), 144, 26},
                  {airportTaxLab.get(), 170, 40},
                  {fuelCaptionLab.get(), 210, 30},
                  {fuelTaxLab.get(), 240, 50}};
    double end = 0;
    // At s = 1 a price 60 wide starts at 99 and sets end to 161, so the caption moves from 144 to
    // 161. With a text of 26 it sets end to 189, and the tax moves from 170 to 189. A later label
    // that has room again keeps its own place.
    for (const auto& p : places) {
        const double x = std::max(p.left * s, end);
        const double used = p.label->sizeThatFits({320 * s, 18}).width;
        p.label->setFrame({x, 30, std::max(p.width * s, used), 18});
        // end follows the text, not the frame: at s = 1 a price 30 wide has a frame reaching 146
        // but sets end to 131, so the caption stays at 144.
        end = x + used + 2;
    }
}

// Before the first unfold the rules are just kept, and ruleView() picks them up when it makes the
// view.
void KXFlightFillOrderCabinInfoCell::setRules(const std::shared_ptr<KXFlightRTRules>& r) {
    rules = r;
    if (ruleView_) ruleView_->setRules(r);
}

const std::shared_ptr<KXFlightRefundView>& KXFlightFillOrderCabinInfoCell::ruleView() {
    if (!ruleView_) {
        double s = MainScreen::bounds().width() / 320;
        // A part that has a height adds it plus 26, and an empty one adds nothing: 40, 0 and 20
        // give 66 + 46 = 112. Without rules the height is 0.
        double h = 0;
        if (rules)
            for (double part : {rules->changeHeight(), rules->refundHeight(), rules->remarkHeight()})
                if (part > 0) h += part + 26;
        ruleView_ = KXFlightRefundView::create(gfx::Rect{40 * s, 76, 270 * s, h});
        ruleView_->setBackgroundColor(std::nullopt);
        ruleView_->setRules(rules);
        contentView()->addSubview(ruleView_);
    }
    return ruleView_;
}

void KXFlightFillOrderCabinInfoCell::checkCabinRules() {
    isExpand = !isExpand;
    showFoldState();
    if (auto d = delegate.lock()) d->cellExpand(isExpand);
}

void KXFlightFillOrderCabinInfoCell::showFoldState() {
    rulesBtn->setTitleForState(isExpand ? "收起退改签" : "查看退改签", ui::ControlStateBit::Normal);
    rulesBtn->setImageForState(gfx::imageNamed(isExpand ? "ico_arrow_packup" : "ico_arrow_unfold"),
                               ui::ControlStateBit::Normal);
    // The arrow stands right of the title.
    rulesBtn->titleEdgeInsets = {0, -6, 0, 6};
    rulesBtn->imageEdgeInsets = {0, 35, 0, -35};
    // Unfolding goes through ruleView(), which makes the view if needed. Folding tests ruleView_
    // itself, so a cell that is never opened does not build one.
    if (isExpand)
        ruleView()->setHidden(false);
    else if (ruleView_)
        ruleView_->setHidden(true);
}

KXFlightAddPassengerCell::KXFlightAddPassengerCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<KXFlightAddPassengerCell> KXFlightAddPassengerCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXFlightAddPassengerCell>(std::move(reuseIdentifier));
    double s = MainScreen::bounds().width() / 320;
    cell->addImageView = ui::ImageView::create(gfx::Rect{280 * s, 15, 20, 20});
    cell->addImageView->setImage(gfx::imageNamed("flight_addPassenger"));
    cell->contentView()->addSubview(cell->addImageView);
    cell->textLabel()->setText("添加乘机人");
    cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
    cell->textLabel()->setFont(gfx::Font::system(15));
    cell->textLabel()->setBackgroundColor(std::nullopt);
    cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    return cell;
}

KXFlightInvoiceCell::KXFlightInvoiceCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {}

void KXFlightInvoiceCell::layoutSubviews() {
    // The base class lays out first, so that the frames set below are the ones that stay.
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    // A centred title (no delivery offered) or a two-line one (an address) takes the row's width.
    if (textLabel()->textAlignment() == gfx::TextAlignment::Center || textLabel()->numberOfLines() != 1)
        textLabel()->setFrame({16, 0, b.width() - 32, b.height()});
    if (auto& detail = detailTextLabel()) {
        detail->setFrame({90, 15, 100, 20});
        detail->setTextAlignment(gfx::TextAlignment::Left);
    }
}
