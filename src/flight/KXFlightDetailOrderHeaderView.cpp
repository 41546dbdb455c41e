/*
 * Builds the static captions and empty value labels of an order header once, then fills them from
 * two sources. setOrder writes the order's own data and the first item's flight, while
 * setFlightSummary overwrites the six flight labels and the stop icon with data from a flight
 * list. Both write to the same labels, so the later call decides what is seen. The dashed lines
 * around the flight block are not views but are painted in draw, at heights that have to match the
 * label positions in build.
 */
#include "flight/KXFlightDetailOrderHeaderView.h"

#include "flight/FlightTexts.h"
#include "kit/MainScreen.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
const gfx::Color kHeaderOrange = gfx::Color::rgb255(255, 154, 19);
const gfx::Color kHeaderDark = gfx::Color::whiteLevel(0.2);

// Creates a label and adds it to parent in one go; fixed captions ignore the returned pointer,
// value labels keep it so that setOrder can write them later.
std::shared_ptr<ui::Label> headerLabel(ui::View& parent, gfx::Rect frame, gfx::Font font, gfx::Color color,
                                       const std::string& text = "") {
    auto l = ui::Label::create(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setText(text);
    parent.addSubview(l);
    return l;
}
}  // namespace

KXFlightDetailOrderHeaderView::KXFlightDetailOrderHeaderView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
}

// The constructor leaves the label pointers null and build creates them, so a view that is to
// receive an order or a summary has to be made here.
std::shared_ptr<KXFlightDetailOrderHeaderView> KXFlightDetailOrderHeaderView::createWithFrame(const gfx::Rect& frame) {
    auto v = create(frame);
    v->build();
    return v;
}

void KXFlightDetailOrderHeaderView::build() {
    // Horizontal positions are designed for a width of 320 and scaled by s, while vertical ones
    // stay fixed: at 375 wide, s is about 1.17 and a left edge of 15 lands near 17.6.
    double s = frame().width() / 320;
    auto band = ui::View::create(gfx::Rect{0, 10, frame().width(), 35});
    band->setBackgroundColor(gfx::Color::rgb255(33, 181, 255));
    addSubview(band);
    headerLabel(*band, {15 * s, 9, 70 * s, 17}, gfx::Font::system(13), gfx::Color::white(), "订单编号:");
    orderCodeLab = headerLabel(*band, {85 * s, 9, 220 * s, 17}, gfx::Font::system(13), gfx::Color::white());
    orderCodeLab->testId = "flight-detail.code";
    auto f13 = gfx::Font::system(13);
    headerLabel(*this, {15 * s, 55, 70 * s, 18}, f13, kHeaderDark, "订单状态:");
    statusLab = headerLabel(*this, {85 * s, 55, 220 * s, 18}, f13, kHeaderDark);
    statusLab->testId = "flight-detail.status";
    headerLabel(*this, {15 * s, 77, 70 * s, 18}, f13, kHeaderDark, "下单时间:");
    timeLab = headerLabel(*this, {85 * s, 77, 220 * s, 18}, f13, kHeaderDark);
    headerLabel(*this, {15 * s, 99, 70 * s, 18}, f13, kHeaderDark, "订单金额:");
    amountLab = headerLabel(*this, {85 * s, 99, 220 * s, 18}, f13, kHeaderOrange);
    amountPartsLab = headerLabel(*this, {15 * s, 119, 290 * s, 32}, gfx::Font::system(12), kHeaderDark);
    // The price breakdown can grow by a receipt part, so it gets two lines in its 32 points of
    // height.
    amountPartsLab->setNumberOfLines(2);
    returnCaptionLab = headerLabel(*this, {15 * s, 153, 40 * s, 18}, f13, kHeaderDark, "返现:");
    returnLab = headerLabel(*this, {55 * s, 153, 80 * s, 18}, f13, kHeaderOrange);
    returnStatusCaptionLab = headerLabel(*this, {145 * s, 153, 65 * s, 18}, f13, kHeaderDark, "返现状态:");
    returnStatusLab = headerLabel(*this, {210 * s, 153, 95 * s, 18}, f13, gfx::Color::rgb255(56, 184, 254));
    headerLabel(*this, {15 * s, 177, 80 * s, 20}, f13, kHeaderDark, "赠送现金券:");
    pointsLab = headerLabel(*this, {95 * s, 177, 120 * s, 20}, gfx::Font::system(16), kHeaderOrange);
    // The flight block between the dashed lines.
    orgCityLab = headerLabel(*this, {15 * s, 225, 110 * s, 18}, gfx::Font::boldSystem(14), gfx::Color::black());
    orgPortLab = headerLabel(*this, {15 * s, 245, 110 * s, 16}, gfx::Font::system(11), kHeaderDark);
    orgTimeLab = headerLabel(*this, {15 * s, 265, 110 * s, 26}, gfx::Font::system(18), gfx::Color::black());
    // The departure column is right-aligned and ends at 125 * s, the arrival column starts at 195
    // * s, so both texts lean towards the plane between them.
    for (auto* l : {&orgCityLab, &orgPortLab, &orgTimeLab}) (*l)->setTextAlignment(gfx::TextAlignment::Right);
    dstCityLab = headerLabel(*this, {195 * s, 225, 110 * s, 18}, gfx::Font::boldSystem(14), gfx::Color::black());
    dstPortLab = headerLabel(*this, {195 * s, 245, 110 * s, 16}, gfx::Font::system(11), kHeaderDark);
    dstTimeLab = headerLabel(*this, {195 * s, 265, 110 * s, 26}, gfx::Font::system(18), gfx::Color::black());
    for (auto* l : {&orgPortLab, &dstPortLab}) (*l)->adjustsFontSizeToFitWidth = true;
    for (double x : {130 * s, 175 * s}) {
        auto line = ui::View::create(gfx::Rect{x, 255, 15 * s, 1});
        line->setBackgroundColor(gfx::Color::rgb255(210, 216, 220));
        addSubview(line);
    }
    planeImage = ui::ImageView::create(gfx::Rect{148 * s, 245, 24 * s, 20});
    planeImage->setImage(gfx::imageNamed("flight_plane2"));
    addSubview(planeImage);
    stopImage = ui::ImageView::create(gfx::Rect{145 * s, 268, 30 * s, 16});
    stopImage->setImage(gfx::imageNamed("stop_flight"));
    // Hidden until an order or a summary reports a stop.
    stopImage->setHidden(true);
    addSubview(stopImage);
}

void KXFlightDetailOrderHeaderView::setOrder(const std::shared_ptr<KXFlightOrder>& o) {
    bool changed = o != order;
    order = o;
    // A null order is stored, but the labels keep what they showed.
    if (!o) return;
    statusLab->setText(o->orderShowStatus.value_or(""));
    stopImage->setHidden(!(fnd::doubleValue(o->stopTime.value_or("")) > 0));
    // When the same order object comes again and its number is already shown, just the status and
    // the stop icon above are refreshed. This also keeps flight texts that setFlightSummary has
    // written since.
    if (!changed && !orderCodeLab->text().empty()) return;
    // Only the first item is shown; without items the price breakdown and the flight labels are
    // cleared.
    auto item = o->orderItems.empty() ? nullptr : o->orderItems.front();
    orderCodeLab->setText(o->orderCode.value_or(""));
    timeLab->setText(o->creationTime.value_or(o->createTime().value_or("")));
    amountLab->setText("￥" + flighttext::yuan(o->orderPayAmount));
    if (item) {
        std::string parts = "(票价￥" + flighttext::yuan(item->price) + "+机建￥" + flighttext::yuan(item->airportTax) +
                            "+燃油税￥" + flighttext::yuan(item->fuelTax);
        // The receipt part appears only for orders that have one, and it has to come before the
        // closing bracket added below.
        if (o->hasJourney()) parts += "+行程单￥" + flighttext::yuan(o->journeyInfo->payTotal);
        amountPartsLab->setText(parts + ")");
    } else {
        amountPartsLab->setText("");
    }
    // Captions and values of the cash back line are hidden or shown together, so no caption stands
    // alone.
    bool cashBack = flighttext::showsCashBack(o->returnAmount);
    for (auto* l : {&returnCaptionLab, &returnLab, &returnStatusCaptionLab, &returnStatusLab})
        (*l)->setHidden(!cashBack);
    returnLab->setText("￥" + o->returnAmount.value_or(""));
    if (o->returnStatusName) returnStatusLab->setText(*o->returnStatusName);
    pointsLab->setText(flighttext::wholeYuan(o->orderTbAmount));
    orgCityLab->setText(item ? item->orgCityName.value_or("") : "");
    orgPortLab->setText(item ? item->orgAirportName.value_or("") : "");
    orgTimeLab->setText(item ? item->takeOffTime.value_or("") : "");
    dstCityLab->setText(item ? item->dstCityName.value_or("") : "");
    dstPortLab->setText(item ? item->dstAirportName.value_or("") : "");
    dstTimeLab->setText(item ? item->arrivalTime.value_or("") : "");
}

// Call it after setOrder when both are used, because a new order fills the same flight labels from
// its first item. A null summary is remembered but changes no label.
void KXFlightDetailOrderHeaderView::setFlightSummary(const std::shared_ptr<KXFlightListSummary>& summary) {
    flightSummary = summary;
    if (!summary) return;
    orgCityLab->setText(summary->startCityName.value_or(""));
    // The terminal is joined directly to the airport name, and either one may be missing.
    orgPortLab->setText(summary->startPortName.value_or("") + summary->startTerminal.value_or(""));
    orgTimeLab->setText(flighttext::clockTime(summary->startDatetime));
    dstCityLab->setText(summary->endCityName.value_or(""));
    dstPortLab->setText(summary->endPortName.value_or("") + summary->endTerminal.value_or(""));
    dstTimeLab->setText(flighttext::clockTime(summary->endDatetime));
    // Here the number of stops decides, replacing the choice setOrder made from the order's stop
    // time.
    stopImage->setHidden(summary->stopTimes <= 0);
}

void KXFlightDetailOrderHeaderView::draw(gfx::Context& ctx, const gfx::Rect&) {
    double w = bounds().width();
    ctx.setStrokeColor(gfx::Color::rgb255(220, 227, 230));
    ctx.setLineWidth(1);
    ctx.setLineDash({2, 1});
    // Unscaled like the vertical positions in build: 215 lies above the city names at 225 and 315
    // below the times, which end at 291.
    for (double y : {215.0, 315.0}) {
        ctx.moveTo({20, y});
        ctx.lineTo({w - 20, y});
        ctx.stroke();
    }
}
