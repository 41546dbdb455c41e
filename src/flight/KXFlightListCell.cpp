/*
 * Builds one row of a flight list and fits its texts around the fare. The constructor creates the
 * views once, setFlight writes the texts and the hidden flags, and layoutSubviews measures those
 * texts and places everything. Layout never looks at the flight itself: it works from the labels
 * and from whether the stop mark and the cash-back line are hidden, so any change to these has to
 * be followed by a layout request. Side margins and fixed columns scale with the screen factor,
 * while heights and small gaps are plain points; the lowest line ends at 59 + 16 = 75.
 */
#include "flight/KXFlightListCell.h"

#include "flight/FlightTexts.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr gfx::Color kDarkGrey = gfx::Color::whiteLevel(0.2);
constexpr gfx::Color kPriceRed = gfx::Color::rgb255(184, 0, 3);
constexpr gfx::Color kOrange = gfx::Color::rgb255(251, 113, 6);

// The parent keeps the label as a subview, and the caller stores the returned pointer for later
// text and frame changes. The clear background lets the row's gray selection show behind the text.
std::shared_ptr<ui::Label> addLabel(ui::View& parent, const gfx::Font& font, gfx::Color color) {
    auto l = ui::Label::create();
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(gfx::Color::clear());
    parent.addSubview(l);
    return l;
}
}  // namespace

KXFlightListCell::KXFlightListCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    auto& c = *contentView();
    startTimeLab = addLabel(c, gfx::Font::boldSystem(18), kDarkGrey);
    endTimeLab = addLabel(c, gfx::Font::system(14), kDarkGrey);
    startPortLab = addLabel(c, gfx::Font::system(14), kDarkGrey);
    // Beside the stop mark a fare with cents leaves the name a few points short: it shrinks a little
    // rather than lose its last character.
    startPortLab->adjustsFontSizeToFitWidth = true;
    startPortLab->minimumScaleFactor = 0.85;
    endPortLab = addLabel(c, gfx::Font::system(14), kDarkGrey);
    // The loop runs over the addresses of the members, because it assigns to them; looping over
    // the pointers by value would fill copies and leave the members null.
    for (auto* l : {&airlineLab, &flightNoLab, &planeLab, &cabinLab, &stockLab})
        *l = addLabel(c, gfx::Font::system(12), gfx::Color::whiteLevel(0.4));
    currencyLab = addLabel(c, gfx::Font::system(12), kPriceRed);
    currencyLab->setText("¥");
    priceLab = addLabel(c, gfx::Font::boldSystem(18), kPriceRed);
    priceLab->setTextAlignment(gfx::TextAlignment::Right);
    returnLab = addLabel(c, gfx::Font::system(8), kOrange);
    pointsLab = addLabel(c, gfx::Font::system(8), kOrange);
    returnLab->setTextAlignment(gfx::TextAlignment::Right);
    pointsLab->setTextAlignment(gfx::TextAlignment::Right);
    stopView = ui::ImageView::create(gfx::Rect{0, 0, 32, 16});
    stopView->setImage(gfx::imageNamed("stop_flight"));
    // Hidden from the start, so a layout that runs before the first flight keeps no room for the
    // mark.
    stopView->setHidden(true);
    c.addSubview(stopView);
    arrowView = ui::ImageView::create();
    arrowView->setImage(gfx::imageNamed("icon_arrow"));
    c.addSubview(arrowView);
}

// A null flight leaves the row as it was, with the texts of the flight before.
void KXFlightListCell::setFlight(const std::shared_ptr<KXFlightListSummary>& f) {
    if (!f) return;
    // Compares pointers, not contents. Passing the same object again skips the texts in this block
    // but still rewrites fare, cash back and points below, so those three can be refreshed on a
    // row already showing the flight.
    if (f != flight) {
        flight = f;
        startTimeLab->setText(flighttext::clockTime(f->startDatetime));
        endTimeLab->setText(flighttext::clockTime(f->endDatetime));
        std::string start = f->startPortName.value_or("");
        // The terminal is joined without a space: "浦东" and "T2" give "浦东T2". A missing name counts
        // as empty, which leaves the terminal alone.
        if (f->startTerminal && !f->startTerminal->empty()) start += *f->startTerminal;
        std::string end = f->endPortName.value_or("");
        if (f->endTerminal && !f->endTerminal->empty()) end += *f->endTerminal;
        startPortLab->setText(start);
        endPortLab->setText(end);
        stopView->setHidden(f->stopTimes <= 0);
        airlineLab->setText(f->airlineName.value_or(""));
        flightNoLab->setText(f->flightNo.value_or(""));
        planeLab->setText(f->planeType.value_or(""));
        cabinLab->setText(f->cabinName.value_or(""));
        stockLab->setText(std::to_string(f->stock) + "张");
    }
    priceLab->setText(flighttext::yuan(f->price));
    bool cashBack = flighttext::showsCashBack(f->returnAmount);
    // The flag does more than hide the text: layout reads it to decide where the points line goes.
    // The old text may stay in the hidden label, as it is written again before the label is next
    // shown.
    returnLab->setHidden(!cashBack);
    if (cashBack) returnLab->setText("返现:¥" + f->returnAmount.value_or(""));
    pointsLab->setText("送" + std::to_string(f->points) + "现金券");
    // Needed even for the same flight, since a fare of another width moves the currency sign and
    // with it the room for the airport names.
    setNeedsLayout();
}

void KXFlightListCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double f = MainScreen::factor();
    const double w = contentView()->bounds().width();
    arrowView->setFrame(gfx::Rect{w - 18 * f, 32, 8, 14});
    startTimeLab->setFrame(gfx::Rect{10 * f, 8, 75 * f, 24});
    endTimeLab->setFrame(gfx::Rect{10 * f, 33, 75 * f, 18});
    const double priceRight = w - 22 * f;
    // The fare is measured first because the rest of the upper rows depends on it. With a width of
    // 320, a factor of 1, a fare 40 wide and a sign 8 wide, the fare starts at 298 - 40 = 258 and
    // the sign at 249.
    double priceWidth = priceLab->sizeThatFits({200, 24}).width;
    priceLab->setFrame(gfx::Rect{priceRight - priceWidth, 8, priceWidth, 24});
    double signWidth = currencyLab->sizeThatFits({40, 18}).width;
    currencyLab->setFrame(gfx::Rect{priceRight - priceWidth - signWidth - 1, 13, signWidth, 18});
    // The cash-back line first, the points under it; without cash back the points move up.
    // (Kept above the third line, which runs under them on narrow screens.)
    returnLab->setFrame(gfx::Rect{priceRight - 90 * f, 34, 90 * f, 12});
    // At 46 the points end at 58, one point above the third line, which starts at 59.
    pointsLab->setFrame(gfx::Rect{priceRight - 90 * f, returnLab->isHidden() ? 34.0 : 46.0, 90 * f, 12});
    // The airport lines end before the currency sign (less the stop mark's width).
    double portX = 90 * f;
    // Continuing the numbers above, room is 249 - 4 - 90 = 155, and 117 once the mark's 32 points
    // and its gap of 6 are taken off.
    double room = currencyLab->frame().x() - 4 - portX;
    // The stop mark follows the departure airport, or the arrival one when only that leaves it room
    // (a fare with cents is wider).
    bool stops = !stopView->isHidden();
    const double startNeed = startPortLab->sizeThatFits({1000, 20}).width;
    const double endNeed = endPortLab->sizeThatFits({1000, 18}).width;
    const double markRoom = room - 32 - 6;
    // With 117 points beside the mark, a departure name of 130 and an arrival name of 100 send the
    // mark below, to x = 90 + 100 + 6 = 196. If both names need 130, it stays above and the
    // departure name is cut to 117.
    const bool markBelow = stops && startNeed > markRoom && endNeed <= markRoom;
    double startRoom = stops && !markBelow ? markRoom : room;
    // A very wide fare can make the room negative, and the clamp keeps the label's width at zero
    // or more.
    double startWidth = std::min(startNeed, std::max(0.0, startRoom));
    startPortLab->setFrame(gfx::Rect{portX, 10, startWidth, 20});
    if (markBelow) {
        // No clamp is needed here, because this branch is taken only when the arrival name fits
        // beside the mark.
        endPortLab->setFrame(gfx::Rect{portX, 33, endNeed, 18});
        stopView->setFrame(gfx::Rect{portX + endNeed + 6, 34, 32, 16});
    } else {
        stopView->setFrame(gfx::Rect{portX + startWidth + 6, 12, 32, 16});
        endPortLab->setFrame(gfx::Rect{portX, 33, std::max(0.0, room), 18});
    }
    // The third line runs left to right, each part after the one before.
    double x = 10 * f;
    for (const auto& l : {airlineLab, flightNoLab, planeLab, cabinLab, stockLab}) {
        double width = l->sizeThatFits({200, 16}).width;
        l->setFrame(gfx::Rect{x, 59, width, 16});
        // An empty part adds no gap, so a missing plane type doesn't leave a double space. Nothing
        // here stops the line at the right edge; long parts push the later ones along.
        x += width + (l->text().empty() ? 0 : 5);
    }
}
