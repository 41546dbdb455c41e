/*
 * Lays out a flight summary once in the constructor and fills it later through setFlightSummary,
 * which also decides whether the stop mark shows. Most horizontal positions are multiplied by the
 * screen factor while vertical ones are fixed, so the layout stretches sideways only. The dashed
 * line at the bottom is no subview: draw paints it with the same factor.
 */
#include "flight/KXFlightSummaryView.h"

#include "flight/FlightTexts.h"
#include "kit/MainScreen.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
// Missing and empty text count as the same, so a caller that tests this first may dereference the
// optional and adds no prefix to an empty value.
bool present(const std::optional<std::string>& t) { return t && !t->empty(); }
}  // namespace

std::shared_ptr<KXFlightSummaryView> KXFlightSummaryView::create(const gfx::Rect& frame) {
    return std::make_shared<KXFlightSummaryView>(frame);
}

KXFlightSummaryView::KXFlightSummaryView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    const double f = MainScreen::factor();
    const double w = frame.width();
    auto band = ui::View::create(gfx::Rect{0, 10, w, 35});
    band->setBackgroundColor(gfx::Color::rgb255(33, 181, 255));
    addSubview(band);
    auto plane = ui::ImageView::create(gfx::Rect{10 * f, 9.5, 16, 16});
    plane->setImage(gfx::imageNamed("flight_plane"));
    band->addSubview(plane);
    // Gives a label its style but no frame; each use below sets the frame itself. The clear
    // background lets the blue band show behind the white text.
    auto label = [](const gfx::Font& font, gfx::Color color, gfx::TextAlignment align) {
        auto l = ui::Label::create();
        l->setFont(font);
        l->setTextColor(color);
        l->setTextAlignment(align);
        l->setBackgroundColor(gfx::Color::clear());
        return l;
    };
    dateLab = label(gfx::Font::system(14), gfx::Color::white(), gfx::TextAlignment::Left);
    dateLab->setFrame(gfx::Rect{32 * f, 0, 90 * f, 35});
    band->addSubview(dateLab);
    flightLab = label(gfx::Font::system(14), gfx::Color::white(), gfx::TextAlignment::Left);
    flightLab->setFrame(gfx::Rect{125 * f, 0, 190 * f, 35});
    flightLab->adjustsFontSizeToFitWidth = true;  // long airline names and plane types stay whole
    band->addSubview(flightLab);
    const gfx::Color nearBlack = gfx::Color::whiteLevel(0.1);
    // The departure labels are right aligned and all end at 125 * f; the arrival labels are left
    // aligned and all start at 195 * f. Both columns therefore hug the gap that holds the rules
    // and the plane. A change to one label's x needs a matching change to its width.
    startCityLab = label(gfx::Font::boldSystem(14), gfx::Color::black(), gfx::TextAlignment::Right);
    startCityLab->setFrame(gfx::Rect{10 * f, 55, 115 * f, 20});
    startPortLab = label(gfx::Font::system(12), nearBlack, gfx::TextAlignment::Right);
    startPortLab->setFrame(gfx::Rect{5 * f, 76, 120 * f, 18});
    startTimeLab = label(gfx::Font::system(22), nearBlack, gfx::TextAlignment::Right);
    startTimeLab->setFrame(gfx::Rect{10 * f, 96, 115 * f, 30});
    endCityLab = label(gfx::Font::boldSystem(14), gfx::Color::black(), gfx::TextAlignment::Left);
    endCityLab->setFrame(gfx::Rect{195 * f, 55, 115 * f, 20});
    endPortLab = label(gfx::Font::system(12), nearBlack, gfx::TextAlignment::Left);
    endPortLab->setFrame(gfx::Rect{195 * f, 76, 120 * f, 18});
    endTimeLab = label(gfx::Font::system(22), nearBlack, gfx::TextAlignment::Left);
    endTimeLab->setFrame(gfx::Rect{195 * f, 96, 115 * f, 30});
    for (const auto& l : {startCityLab, startPortLab, startTimeLab, endCityLab, endPortLab, endTimeLab}) addSubview(l);
    const gfx::Color rule = gfx::Color::rgb255(210, 216, 220);
    // With f = 1 the rules cover 132 to 150 and 170 to 188, with the plane between them at 152 to
    // 168. The plane's middle is at y 78 + 8 = 86, the height of both rules.
    auto leftRule = ui::View::create(gfx::Rect{132 * f, 86, 18 * f, 1});
    auto rightRule = ui::View::create(gfx::Rect{170 * f, 86, 18 * f, 1});
    leftRule->setBackgroundColor(rule);
    rightRule->setBackgroundColor(rule);
    addSubview(leftRule);
    addSubview(rightRule);
    auto plane2 = ui::ImageView::create(gfx::Rect{152 * f, 78, 16, 16});
    plane2->setImage(gfx::imageNamed("flight_plane2"));
    addSubview(plane2);
    stopView = ui::ImageView::create(gfx::Rect{144 * f, 100, 32, 16});
    stopView->setImage(gfx::imageNamed("stop_flight"));
    // Stays hidden until a summary with at least one stop is set.
    stopView->setHidden(true);
    stopView->testId = "summary-stop";
    addSubview(stopView);
}

void KXFlightSummaryView::setFlightSummary(const std::shared_ptr<KXFlightListSummary>& s) {
    // Null does not clear the view. The comparison is by pointer, so passing the same object again
    // after changing its fields does not refresh the labels.
    if (!s || s == flightSummary) return;
    flightSummary = s;
    dateLab->setText(s->flightDate.value_or(""));
    std::string line;
    // Airline and number are joined without a space, and the type brings its own leading space:
    // "A", "12" and "738" give "A12 机型738". With none of them present the line is empty.
    if (present(s->airlineName)) line += *s->airlineName;
    if (present(s->flightNo)) line += *s->flightNo;
    if (present(s->planeType)) line += " 机型" + *s->planeType;
    flightLab->setText(line);
    if (present(s->startCityName)) startCityLab->setText(*s->startCityName);
    if (present(s->endCityName)) endCityLab->setText(*s->endCityName);
    std::string startPort, endPort;
    if (present(s->startPortName)) startPort += *s->startPortName;
    if (present(s->startTerminal)) startPort += *s->startTerminal;
    if (present(s->endPortName)) endPort += *s->endPortName;
    if (present(s->endTerminal)) endPort += *s->endTerminal;
    startPortLab->setText(startPort);
    endPortLab->setText(endPort);
    startTimeLab->setText(flighttext::clockTime(s->startDatetime));
    endTimeLab->setText(flighttext::clockTime(s->endDatetime));
    stopView->setHidden(s->stopTimes <= 0);
}

void KXFlightSummaryView::draw(gfx::Context& ctx, const gfx::Rect& rect) {
    ui::View::draw(ctx, rect);
    const double f = MainScreen::factor();
    ctx.save();
    ctx.setLineDash({2, 1});
    ctx.strokeLine({20 * f, 139.5}, {300 * f, 139.5}, gfx::Color::rgb255(220, 227, 230), 1);
    ctx.restore();
}
