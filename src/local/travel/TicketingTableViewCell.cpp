/*
 * Draws one row of the ticket choice: name, days, member and original prices, and a stepper each
 * for adults and children. A tap on a stepper button changes its value in step, which reports
 * through onChange to the cell's countsChanged; that updates the tick mark and passes the row and
 * both counts on through stepperChanged. Values set by configureCell take a path that does not
 * report, so filling a row does not look like a tap. Create both classes through their create
 * functions, because the callbacks are connected there.
 */
#include "local/travel/TicketingTableViewCell.h"

#include <algorithm>

#include "local/common/HexColor.h"
#include "local/travel/TicketCode.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> ticketLabel(double size, const gfx::Color& colour) {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(size));
    l->setTextColor(colour);
    return l;
}

// Joins the money and the coupon part of a price: "100" and "20" give "￥100+20现金券/张". A missing
// part leaves its place empty.
std::string memberPrice(const std::optional<std::string>& money, const std::optional<std::string>& coupon) {
    return "￥" + money.value_or("") + "+" + coupon.value_or("") + "现金券/张";
}

}  // namespace

// Builds the parts and places them once, so the stepper is complete before the first layout pass.
// The buttons do nothing until create has connected them.
TicketStepper::TicketStepper(const gfx::Rect& frame) : ui::View(frame) {
    layer()->setBorderWidth(0.5);
    layer()->setBorderColor(colorFromHexText("a7a7a7"));
    auto sign = [](const char* text) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setTitleForState(std::string(text), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::rgb255(167, 0, 3), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(22));
        return b;
    };
    minusButton = sign("-");
    plusButton = sign("+");
    countLabel = ticketLabel(12, colorFromHexText("343434"));
    countLabel->setTextAlignment(gfx::TextAlignment::Center);
    countLabel->setText("0");
    addSubview(minusButton);
    addSubview(countLabel);
    addSubview(plusButton);
    placeParts();
}

// The connections are made here and not in the constructor, because a weak pointer to the stepper
// can be taken only once a shared_ptr owns it. A strong one would be a cycle, as the stepper owns
// its buttons.
std::shared_ptr<TicketStepper> TicketStepper::create(const gfx::Rect& frame) {
    auto s = std::make_shared<TicketStepper>(frame);
    std::weak_ptr<TicketStepper> weak = s;
    s->minusButton->addTarget(
        std::weak_ptr<void>(s),
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->step(-1);
        },
        ui::ControlEvent::TouchUpInside);
    s->plusButton->addTarget(
        std::weak_ptr<void>(s),
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->step(1);
        },
        ui::ControlEvent::TouchUpInside);
    return s;
}

// Forces the value into 0 to kMaximum and updates the label without calling onChange. Code that
// fills in a value uses this; taps go through step.
void TicketStepper::setValue(int64_t v) {
    value_ = std::clamp<int64_t>(v, 0, static_cast<int64_t>(kMaximum));
    countLabel->setText(std::to_string(value_));
}

// Handles a tap. At either end of the range the tap is ignored and nothing is reported: at 0 a
// step of -1 would give -1, so the value stays 0 and onChange is not called.
void TicketStepper::step(int64_t by) {
    const int64_t next = value_ + by;
    if (next < 0 || next > static_cast<int64_t>(kMaximum)) return;
    setValue(next);
    // Called after the new value is stored, so the listener can read it through value().
    if (onChange) onChange();
}

void TicketStepper::layoutSubviews() {
    ui::View::layoutSubviews();
    placeParts();
}

void TicketStepper::placeParts() {
    const auto b = bounds();
    // The signs sit 5 pt high in their buttons.
    minusButton->setFrame({0, -5, 25, b.height() + 5});
    plusButton->setFrame({b.width() - 25, -5, 25, b.height() + 5});
    // The count takes what the two buttons of 25 leave: 40 in a stepper 90 wide.
    countLabel->setFrame({25, 0, b.width() - 50, b.height()});
}

TicketingTableViewCell::TicketingTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(colorFromHexText("f1f1f1"));
    const gfx::Color dark = colorFromHexText("343434");
    const gfx::Color red = gfx::Color::rgb255(184, 0, 0);
    viewBackground = ui::View::create();
    viewBackground->setBackgroundColor(gfx::Color::white());
    lblTicketName = ticketLabel(16, dark);
    lblDays = ticketLabel(12, colorFromHexText("606060"));
    lblPriceAdult = ticketLabel(12, red);
    lblPriceChild = ticketLabel(12, red);
    lblPriceAdultOriginal = ticketLabel(10, gfx::Color::whiteLevel(0.6));
    lblPriceChildOriginal = ticketLabel(10, gfx::Color::whiteLevel(0.6));
    imgSelected = ui::ImageView::create(gfx::imageNamed("ticket_selected"));
    // No ticket is chosen in a new cell, so the tick mark starts hidden and configureCell or
    // countsChanged reveals it.
    imgSelected->setHidden(true);
    stepperAdult = TicketStepper::create({0, 0, 90, 26});
    stepperChild = TicketStepper::create({0, 0, 90, 26});
    stepperAdult->testId = "ticket.adult";
    stepperChild->testId = "ticket.child";
    contentView()->addSubview(viewBackground);
    for (auto& l : {lblTicketName, lblDays, lblPriceAdult, lblPriceChild, lblPriceAdultOriginal, lblPriceChildOriginal})
        viewBackground->addSubview(l);
    viewBackground->addSubview(imgSelected);
    viewBackground->addSubview(stepperAdult);
    viewBackground->addSubview(stepperChild);
    setChosenFrame(false);
}

// Connects both steppers to the same handler, which reads both values again and so does not need
// to know which one was tapped. The weak pointer keeps the steppers from holding the cell that
// owns them.
std::shared_ptr<TicketingTableViewCell> TicketingTableViewCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<TicketingTableViewCell>(std::move(reuseIdentifier));
    std::weak_ptr<TicketingTableViewCell> weak = cell;
    for (auto* s : {cell->stepperAdult.get(), cell->stepperChild.get()})
        s->onChange = [weak] {
            if (auto me = weak.lock()) me->countsChanged();
        };
    return cell;
}

// Fills the cell for one row and sets the counts, the tick mark and the test ids again each time,
// so nothing of these remains from the row a reused cell showed before. The highlighted border is
// not touched here; setChosenFrame controls it.
void TicketingTableViewCell::configureCell(const TravelSightInfo& ticket,
                                           const std::map<std::string, GNTicketCountModel>& counts,
                                           const ui::IndexPath& ip) {
    // Kept because countsChanged has to say which row the new counts belong to.
    indexPath = ip;
    const std::string id = "ticket." + std::to_string(ip.row);
    stepperAdult->plusButton->testId = id + ".adult.plus";
    stepperAdult->minusButton->testId = id + ".adult.minus";
    stepperChild->plusButton->testId = id + ".child.plus";
    stepperChild->minusButton->testId = id + ".child.minus";
    lblTicketName->setText(ticket.ticketName.value_or(""));
    lblDays->setText("使用天数:" + ticket.days.value_or("") + "天");
    lblPriceAdult->setText("成人 " + memberPrice(ticket.vtrAdultPrice, ticket.vtrAdultCoupon));
    lblPriceChild->setText("儿童 " + memberPrice(ticket.vtrChildPrice, ticket.vtrChildCoupon));
    const gfx::Color grey = gfx::Color::whiteLevel(0.6);
    // Builds the original price as struck-through text, so "120" becomes "原价:￥120/张" with a line
    // through all of it.
    auto struck = [&](const std::optional<std::string>& price) {
        gfx::AttributedString s("原价:￥" + price.value_or("") + "/张", gfx::Font::system(10), grey);
        s.addAttributes(0, s.length(), {.strikethrough = true});
        return s;
    };
    lblPriceAdultOriginal->setAttributedText(struck(ticket.adultPrice));
    lblPriceChildOriginal->setAttributedText(struck(ticket.childPrice));
    // Counts are keyed by the row number as text, "0" for the first row. A row without an entry
    // starts at zero for both steppers.
    auto it = counts.find(std::to_string(ip.row));
    const int64_t adults = it == counts.end() ? 0 : it->second.countAdilt;
    const int64_t children = it == counts.end() ? 0 : it->second.countChild;
    stepperAdult->setValue(adults);
    stepperChild->setValue(children);
    // The tick mark shows as soon as one of the two counts is above zero; countsChanged uses the
    // same test, so keep them alike.
    imgSelected->setHidden(adults <= 0 && children <= 0);
    setNeedsLayout();
}

// Changes the border alone: thick and orange when chosen, thin and grey otherwise. It is separate
// from the tick mark, which follows the counts.
void TicketingTableViewCell::setChosenFrame(bool chosen) {
    viewBackground->layer()->setBorderWidth(chosen ? 2.0 : 0.6);
    viewBackground->layer()->setBorderColor(chosen ? gfx::Color::rgb255(255, 114, 0) : colorFromHexText("c7c7c7"));
}

// Runs after a stepper has taken its new value. The tick mark is updated first, then both counts
// are reported together, even though just one has changed.
void TicketingTableViewCell::countsChanged() {
    imgSelected->setHidden(stepperAdult->value() <= 0 && stepperChild->value() <= 0);
    if (stepperChanged) stepperChanged(indexPath, stepperAdult->value(), stepperChild->value());
}

void TicketingTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = contentView()->bounds();
    // The last row keeps 10 pt more below its box.
    viewBackground->setFrame({12.5, 10, b.width() - 25, 150});
    // Width of the white box, which all the frames below are measured in, as they lie inside it
    // and not in the cell.
    const double w = b.width() - 25;
    lblTicketName->setFrame({12, 10, w - 60, 22});
    lblDays->setFrame({12, 34, w - 60, 16});
    imgSelected->setFrame({w - 32, 10, 20, 20});
    // Left edge of both steppers, 12 from the right side of the box. For a cell 320 wide, w is 295
    // and stepX is 193; the price labels then end at 12 + 177 = 189, 4 before the stepper.
    const double stepX = w - 12 - 90;
    lblPriceAdult->setFrame({12, 60, stepX - 16, 18});
    lblPriceAdultOriginal->setFrame({12, 79, stepX - 16, 14});
    stepperAdult->setFrame({stepX, 62, 90, 26});
    lblPriceChild->setFrame({12, 104, stepX - 16, 18});
    lblPriceChildOriginal->setFrame({12, 123, stepX - 16, 14});
    stepperChild->setFrame({stepX, 106, 90, 26});
}
