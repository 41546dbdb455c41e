/*
 * Builds the cells and the header view of the flight order detail. A cell comes from its create(),
 * which constructs it and adds its labels at fixed places; a setter then writes one record into
 * those labels. The journey, rebooking and cabin upgrade cells share one base that lays out a
 * title with captioned rows and fills the values by position. Several setters return early when
 * given the object they already show, so a record changed in place is not redrawn by them.
 */
#include "flight/KXFlightOrderDetailCells.h"

#include <algorithm>

#include "flight/FlightTexts.h"
#include "flight/KXFlightDetailOrderHeaderView.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
const gfx::Color kDetailOrange = gfx::Color::rgb255(255, 154, 19);
const gfx::Color kDetailDark = gfx::Color::whiteLevel(0.2);

// The parent keeps the label through addSubview, so callers drop the returned pointer for fixed
// captions and store it only for labels whose text changes.
std::shared_ptr<ui::Label> detailLabel(ui::View& parent, gfx::Rect frame, gfx::Font font, gfx::Color color,
                                       const std::string& text = "") {
    auto l = ui::Label::create(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(std::nullopt);
    l->setText(text);
    parent.addSubview(l);
    return l;
}

std::shared_ptr<ui::ImageView> detailLine(ui::View& parent, gfx::Rect frame) {
    auto line = ui::ImageView::create(frame);
    line->setImage(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    parent.addSubview(line);
    return line;
}

// Joins the ￥ sign to the amount; unqualified calls in this file mean this function, not the one
// in flighttext.
std::string yuan(const Money& amount) { return "￥" + flighttext::yuan(amount); }
}  // namespace

KXFlightOrderSummaryCell::KXFlightOrderSummaryCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

// The constructor adds no views. The label pointers are set only in build(), so setOrder needs a
// cell that came through here.
std::shared_ptr<KXFlightOrderSummaryCell> KXFlightOrderSummaryCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXFlightOrderSummaryCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

// Only horizontal measures scale with the screen width; heights and font sizes are fixed. At a
// width of 375 the scale is about 1.17, and the left margin of 15 becomes about 17.6. The header
// takes the first 320 points, so the text lines start at 322.
void KXFlightOrderSummaryCell::build() {
    double w = MainScreen::bounds().width(), s = w / 320;
    headerView = KXFlightDetailOrderHeaderView::createWithFrame(gfx::Rect{0, 0, w, 320});
    contentView()->addSubview(headerView);
    detailLabel(*contentView(), {15 * s, 322, 60 * s, 18}, gfx::Font::system(14), gfx::Color::whiteLevel(0.4),
                "起飞日期:");
    dateLab = detailLabel(*contentView(), {75 * s, 322, 230 * s, 18}, gfx::Font::system(14), kDetailDark);
    priceLab = detailLabel(*contentView(), {15 * s, 348, 110 * s, 20}, gfx::Font::system(14), kDetailDark);
    feesLab = detailLabel(*contentView(), {125 * s, 349, 185 * s, 18}, gfx::Font::system(12), kDetailDark);
}

// The header gets the order on each call, before the check for the same object, so it can follow
// an order changed in place while the three labels below do not.
void KXFlightOrderSummaryCell::setOrder(const std::shared_ptr<KXFlightOrder>& o) {
    headerView->setOrder(o);
    // A null order never counts as unchanged, so it goes on and clears the labels.
    if (o == order && order) return;
    order = o;
    // Only the first item of the order is shown. An order without items and one whose first item
    // is null are handled alike.
    auto item = o && !o->orderItems.empty() ? o->orderItems.front() : nullptr;
    if (!item) {
        dateLab->setText("");
        priceLab->setText("");
        feesLab->setText("");
        return;
    }
    dateLab->setText(item->flightDate().value_or("") + "  " + item->takeOffTime.value_or(""));
    gfx::AttributedString price("机票价", gfx::Font::system(14), kDetailDark);
    price.append(yuan(item->price), gfx::TextAttributes{.color = gfx::Color::orange()});
    priceLab->setAttributedText(price);
    gfx::AttributedString fees("机建", gfx::Font::system(12), kDetailDark);
    fees.append(yuan(item->airportTax), gfx::TextAttributes{.color = gfx::Color::orange()});
    fees.append(" 燃油税");
    fees.append(yuan(item->fuelTax), gfx::TextAttributes{.color = gfx::Color::orange()});
    feesLab->setAttributedText(fees);
    // The fees follow the fare, which with cents may run past its usual width.
    const double sc = MainScreen::bounds().width() / 320;
    // Measured after the text is set, with the full screen width as the limit. The frames are
    // worked out for each new order, so a reused cell returns to its usual layout after a long
    // fare.
    const double used = priceLab->sizeThatFits({320 * sc, 20}).width;
    priceLab->setFrame({15 * sc, 348, std::max(110 * sc, used), 20});
    // At scale 1, a fare 80 wide leaves the fees at 125, since 15 + 80 + 4 is only 99; a fare 130
    // wide moves them to 149.
    const double feesX = std::max(125 * sc, 15 * sc + used + 4);
    // The right edge stays at 310, so fees starting at 149 get 161 points. The lower bound of 0
    // keeps the width from going negative when a very long fare uses up the line.
    feesLab->setFrame({feesX, 349, std::max(0.0, 310 * sc - feesX), 18});
}

KXFlightCancelCell::KXFlightCancelCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<KXFlightCancelCell> KXFlightCancelCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXFlightCancelCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

void KXFlightCancelCell::build() {
    double w = MainScreen::bounds().width();
    cancelBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    // Leaves a margin of 15 points at the right edge: 95 less the width of 80.
    cancelBtn->setFrame({w - 95, 8, 80, 24});
    cancelBtn->setBackgroundImageForState(gfx::imageNamed("flght_cancelOrder").stretchable(5, 5),
                                          ui::ControlStateBit::Normal);
    cancelBtn->setTitleColorForState(gfx::Color::orange(), ui::ControlStateBit::Normal);
    cancelBtn->setFont(gfx::Font::system(11));
    cancelBtn->testId = "flight-detail.cancel";
    contentView()->addSubview(cancelBtn);
}

// Picks the title from the status: 1 offers to cancel the order, 512 and 8192 offer to delete it.
// Any other status only gets stored, and the button keeps the title and action it had.
void KXFlightCancelCell::setOrderStatus(int64_t status) {
    orderStatus = status;
    const char* title = status == 1 ? "取消订单" : (status == 512 || status == 8192) ? "删除订单" : nullptr;
    if (!title) return;
    cancelBtn->setTitleForState(title, ui::ControlStateBit::Normal);
    // A reused cell comes through here again. Without this flag each pass would add another
    // action, and one tap would call the delegate several times.
    if (attached_) return;
    attached_ = true;
    // The delegate and the order are read at the moment of the tap, so the action need not be
    // replaced when the cell gets another order. Both titles lead to the same call, and the
    // delegate has to tell the two cases apart.
    cancelBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto d = delegate.lock()) d->cancelFilghtOrder(order);
    });
}

KXFlightOrderPassengerCell::KXFlightOrderPassengerCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<KXFlightOrderPassengerCell> KXFlightOrderPassengerCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXFlightOrderPassengerCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

// Here the fonts scale with the screen width as well, unlike in the summary cell. The name is
// aligned right and ends at 305 of 320 units, while the line below it runs on to the screen edge.
void KXFlightOrderPassengerCell::build() {
    double s = MainScreen::bounds().width() / 320;
    auto& c = *contentView();
    detailLabel(c, {15 * s, 10, 80 * s, 20}, gfx::Font::system(14 * s), kDetailDark, "乘机人");
    nameLab = detailLabel(c, {100 * s, 10, 205 * s, 20}, gfx::Font::system(13 * s), kDetailDark);
    nameLab->setTextAlignment(gfx::TextAlignment::Right);
    detailLine(c, {15 * s, 38, 305 * s, 1});
    documentLab = detailLabel(c, {15 * s, 48, 290 * s, 20}, gfx::Font::system(13 * s), kDetailDark);
    detailLabel(c, {15 * s, 76, 80 * s, 20}, gfx::Font::system(13 * s), kDetailDark, "电子客票号:");
    ticketLab = detailLabel(c, {95 * s, 76, 210 * s, 20}, gfx::Font::system(13 * s), kDetailDark);
}

// Without a document name the line is the default name alone, and a number is not shown. With a
// name but no number it is the name; with both, as for 护照 and E1, it is "护照 : E1".
std::string KXFlightOrderPassengerCell::documentLine(const KXFlightGuest& p) {
    if (!fnd::hasLength(p.certificateName)) return "身份证";
    if (!fnd::hasLength(p.certificateNumber)) return *p.certificateName;
    return *p.certificateName + " : " + *p.certificateNumber;
}

// A null passenger clears the name and document lines, so a reused cell does not keep those of the
// person before.
void KXFlightOrderPassengerCell::setPassenger(const std::shared_ptr<KXFlightGuest>& p) {
    if (p == passenger && passenger) return;
    passenger = p;
    nameLab->setText(p ? p->name.value_or("") : "");
    documentLab->setText(p ? documentLine(*p) : "");
    // The passenger record carries no ticket number.
    ticketLab->setText("");
}

KXFlightOrderContactsCell::KXFlightOrderContactsCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {}

// Lays out its labels here instead of in a build() step. It has no setter in this file: the phone
// number goes into valueLab from outside.
std::shared_ptr<KXFlightOrderContactsCell> KXFlightOrderContactsCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXFlightOrderContactsCell>(std::move(reuseIdentifier));
    detailLabel(*cell->contentView(), {15, 12, 70, 20}, gfx::Font::system(16), kDetailDark, "联系电话:");
    // The value stands 90 points from the left, not at the right as the value style puts it.
    cell->valueLab = detailLabel(*cell->contentView(), {90, 12, MainScreen::bounds().width() - 105, 20},
                                 gfx::Font::system(16), kDetailDark);
    cell->valueLab->testId = "flight-detail.phone";
    return cell;
}

// Only stores the texts and colour flags; the rows appear when build() runs. The position in
// captions ties a caption, its value label and its colour flag together.
KXFlightInfoBlockCell::KXFlightInfoBlockCell(std::string reuseIdentifier, std::string title,
                                             std::vector<std::string> captions, std::vector<bool> orangeRows)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      title_(std::move(title)),
      captions_(std::move(captions)),
      orange_(std::move(orangeRows)) {}

// The title takes 40 points and each row 40 more. With five captions the dividing lines stand at
// 40, 80, 120, 160 and 200, and the block ends at 240. It must run once per cell, as a second run
// would add a second set of labels to values.
void KXFlightInfoBlockCell::build() {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    double w = MainScreen::bounds().width();
    auto& c = *contentView();
    detailLabel(c, {15, 10, w - 30, 20}, gfx::Font::system(17), kDetailDark, title_);
    for (size_t i = 0; i < captions_.size(); ++i) {
        double y = 40 + 40.0 * static_cast<double>(i);
        detailLine(c, {6, y, w - 6, 1});
        detailLabel(c, {15, y + 10, 90, 20}, gfx::Font::system(16), kDetailDark, captions_[i]);
        // The flags may be fewer than the captions; rows without one are dark, so an empty list
        // means no orange at all.
        values.push_back(detailLabel(c, {105, y + 10, w - 120, 20}, gfx::Font::system(16),
                                     i < orange_.size() && orange_[i] ? kDetailOrange : kDetailDark));
    }
}

// Goes through the labels and not the texts: missing texts blank their rows and surplus ones are
// ignored. That is why fill({}) clears the whole block.
void KXFlightInfoBlockCell::fill(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < values.size(); ++i) values[i]->setText(i < texts.size() ? texts[i] : std::string());
}

// The order of these captions must match the order of the texts in setJourney, since fill pairs
// them by position alone.
KXFlightOrderInvoiceInfoCell::KXFlightOrderInvoiceInfoCell(std::string reuseIdentifier)
    : KXFlightInfoBlockCell(std::move(reuseIdentifier), "行程单配送",
                            {"联系人:", "联系电话:", "快递公司:", "快递单号:", "状态:"}, {}) {}

std::shared_ptr<KXFlightOrderInvoiceInfoCell> KXFlightOrderInvoiceInfoCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXFlightOrderInvoiceInfoCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

void KXFlightOrderInvoiceInfoCell::setJourney(const std::shared_ptr<KXFlightJourneyInfo>& j) {
    // Unlike the rebooking cell, this one is not redrawn for the same object, so a new delivery
    // status shows only when it comes in a new one.
    if (j == journey && journey) return;
    journey = j;
    if (!j) return fill({});
    fill({j->contact.value_or(""), j->tel.value_or(""), j->shipment.value_or(""), j->expressNo.value_or(""),
          j->statusDesc().value_or("")});
}

// The flags colour the fourth and fifth rows, the price difference and the coupons; a caption
// moved to another place has to take its flag and its text in setAlertInfo along.
KXFlightAlertedCell::KXFlightAlertedCell(std::string reuseIdentifier)
    : KXFlightInfoBlockCell(std::move(reuseIdentifier), "改签信息",
                            {"改签状态:", "航班编号:", "起飞时间:", "差价金额:", "赠送现金券:"},
                            {false, false, false, true, true}) {}

std::shared_ptr<KXFlightAlertedCell> KXFlightAlertedCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXFlightAlertedCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

void KXFlightAlertedCell::setAlertInfo(const std::shared_ptr<KXFlightAlertedInfo>& a) {
    alertInfo = a;
    if (!a) return fill({});
    // The status line is read afresh every time: a change moves on while the detail is open.
    fill({a->statusDesc().value_or(""), a->flightNo.value_or(""), a->flightDate.value_or(""), yuan(a->payTotal),
          std::to_string(a->points)});
}

// The price difference is the third row here and the status the fourth, the reverse of where a
// look at the rebooking cell might place them; flags and setRiseCabin follow this order.
KXFlightRiseCabinCell::KXFlightRiseCabinCell(std::string reuseIdentifier)
    : KXFlightInfoBlockCell(std::move(reuseIdentifier), "升舱信息",
                            {"乘机人:", "舱位类型:", "差价金额:", "升舱状态:", "赠送现金券:"},
                            {false, false, true, false, true}) {}

std::shared_ptr<KXFlightRiseCabinCell> KXFlightRiseCabinCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXFlightRiseCabinCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

// The same object is skipped, so a changed upgrade status appears only with a new record; null
// blanks all five values.
void KXFlightRiseCabinCell::setRiseCabin(const std::shared_ptr<KXRiseCabinInfo>& r) {
    if (r == riseCabin && riseCabin) return;
    riseCabin = r;
    if (!r) return fill({});
    fill({r->passengers.value_or(""), r->toCabinType.value_or(""), yuan(r->payTotal), r->statusDesc().value_or(""),
          std::to_string(r->points)});
}

KXFlightOrderAirlineCell::KXFlightOrderAirlineCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

std::shared_ptr<KXFlightOrderAirlineCell> KXFlightOrderAirlineCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXFlightOrderAirlineCell>(std::move(reuseIdentifier));
    cell->build();
    return cell;
}

// The lines stand 22 points apart, from 8 to 118. The arrival airport at 96 has no caption of its
// own, as the one at 74 covers both airports.
void KXFlightOrderAirlineCell::build() {
    auto& c = *contentView();
    double w = MainScreen::bounds().width();
    auto f = gfx::Font::system(14);
    routeLab = detailLabel(c, {15, 8, w - 30, 18}, gfx::Font::boldSystem(15), kDetailDark);
    flightNoLab = detailLabel(c, {15, 30, w - 30, 18}, f, kDetailDark);
    detailLabel(c, {15, 52, 70, 18}, f, kDetailDark, "起飞日期:");
    dateLab = detailLabel(c, {85, 52, w - 100, 18}, f, kDetailDark);
    detailLabel(c, {15, 74, 70, 18}, f, kDetailDark, "起降机场:");
    orgAirportLab = detailLabel(c, {85, 74, w - 100, 18}, f, kDetailDark);
    dstAirportLab = detailLabel(c, {85, 96, w - 100, 18}, f, kDetailDark);
    detailLabel(c, {15, 118, 70, 18}, f, kDetailDark, "票面价:");
    parPriceLab = detailLabel(c, {85, 118, w - 100, 18}, f, kDetailOrange);
}

// Has no check for the same object, so an order changed in place is written out again on each
// call.
void KXFlightOrderAirlineCell::setOrder(const std::shared_ptr<KXFlightOrder>& o) {
    order = o;
    auto item = o && !o->orderItems.empty() ? o->orderItems.front() : nullptr;
    if (!item) return;
    routeLab->setText(item->orgCityName.value_or("") + "-" + item->dstCityName.value_or(""));
    flightNoLab->setText("航班号:" + item->flightNo.value_or(""));
    dateLab->setText(item->flightDate().value_or("") + " " + item->takeOffTime.value_or(""));
    // Leaves out the parts that are missing: a name, T2 and 08:30 give "name(T2) 08:30", and
    // without a terminal "name 08:30". The brackets appear only around a terminal that has text.
    auto airport = [](const std::optional<std::string>& name, const std::optional<std::string>& terminal,
                      const std::optional<std::string>& time) {
        std::string out;
        if (fnd::hasLength(name)) out += *name;
        if (fnd::hasLength(terminal)) out += "(" + *terminal + ")";
        return out + " " + time.value_or("");
    };
    orgAirportLab->setText(airport(item->orgAirportName, item->orgAirportTerminal, item->takeOffTime));
    dstAirportLab->setText(airport(item->dstAirportName, item->dstAirportTerminal, item->arrivalTime));
    parPriceLab->setText(flighttext::wholeYuan(item->parPrice));
}

// Adds its views right in the constructor, so it needs no build step. The places are fixed and do
// not depend on the width of the frame.
KXFlightOrderHeaderView::KXFlightOrderHeaderView(const gfx::Rect& frame) : ui::View(frame) {
    icon = ui::ImageView::create(gfx::Rect{15, 10, 20, 20});
    icon->setImage(gfx::imageNamed("icon_flightwhite"));
    addSubview(icon);
    double x = 40;
    // Loops over the addresses of the members so that each pointer is set in place. The labels
    // start at 40, 105, 170 and 235, each 60 wide with a gap of 5, and the last ends at 295. They
    // start empty.
    for (auto* l : {&dateInfoLab, &airlineLab, &airlineNOLab, &planTypeLab}) {
        *l = detailLabel(*this, {x, 10, 60, 20}, gfx::Font::system(15), gfx::Color::white());
        x += 65;
    }
}
