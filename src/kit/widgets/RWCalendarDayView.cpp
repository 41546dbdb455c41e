/*
 * Paints a calendar cell from its selection state and its two optional texts. The setters store a
 * value and ask for a redraw; drawing then puts the background down first and the texts over it.
 * The same layout step feeds both the drawing and the list of painted texts, so the two agree on
 * wording and position.
 */
#include "kit/widgets/RWCalendarDayView.h"

#include <cmath>
#include <typeinfo>

#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"

RWCalendarDayView::RWCalendarDayView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
}

void RWCalendarDayView::setDay(const fnd::DateComponents& day, const fnd::Calendar& calendar) {
    calendar_ = calendar;
    // Needs the calendar stored just above, since the same year, month and day give another moment
    // in another time zone.
    dayAsDate_ = calendar_.date(day.year, day.month, day.day);
    setNeedsDisplay();
}

fnd::DateComponents RWCalendarDayView::day() const {
    fnd::DateComponents c = calendar_.components(dayAsDate_);
    // The time fields are zeroed, so what is left describes the day alone.
    return fnd::DateComponents{c.year, c.month, c.day, 0, 0, 0, 0, c.weekday, c.weekdayOrdinal, c.dayOfYear};
}

void RWCalendarDayView::setSelectionState(int32_t s) {
    if (s == selectionState_) return;
    selectionState_ = s;
    setNeedsDisplay();
}

gfx::Color RWCalendarDayView::textColorForState(int32_t state) {
    switch (state) {
        case Chosen:
            return gfx::Color::white();
        case Near:
            return gfx::Color::fromHex(0xEE9012);
        case Past:
            return gfx::Color::whiteLevel(180 / 255.0);
        // Plain and any value outside the enum end up here.
        default:
            return gfx::Color::black();
    }
}

void RWCalendarDayView::draw(gfx::Context& ctx, const gfx::Rect&) {
    // A subclass draws itself.
    if (typeid(*this) != typeid(RWCalendarDayView)) return;
    drawBackground(ctx);
    drawDayNumber(ctx);
}

void RWCalendarDayView::drawBackground(gfx::Context& ctx) {
    if (selectionState_ != Chosen) return;
    gfx::Image tag = gfx::imageNamed("tag_blue_bg");
    ctx.drawImage(tag, bounds());
}

std::vector<RWCalendarDayView::Placed> RWCalendarDayView::dayTexts() const {
    std::vector<Placed> out;
    gfx::Rect b = bounds();
    auto place = [&](const std::string& text, const gfx::Font& font, const gfx::Color& color, double dy) {
        gfx::TextLayout l(text, font, color);
        gfx::Size s = l.size();
        // Centres the text, rounds up to whole points, then shifts it by dy. In a 54 by 60 cell a
        // 14 by 18 text gets x = 27 - 7 = 20 and y = 30 - 9 = 21, so a dy of -8 puts it at 13.
        out.push_back({std::move(l), {std::ceil(b.midX() - s.width / 2), std::ceil(b.midY() - s.height / 2) + dy}});
    };
    if (selectionState_ == Chosen) {
        gfx::Font font = gfx::Font::systemWithWeight(12, gfx::FontWeight::Light);
        place(labelText.value_or(""), font, gfx::Color::white(), -8);
        // Without a description the label keeps its raised place and the lower line stays empty.
        if (descText) place(*descText, font, gfx::Color::white(), 8);
        return out;
    }
    place(labelText.value_or(""), gfx::Font::systemWithWeight(15, gfx::FontWeight::Light),
          textColorForState(selectionState_), 0);
    return out;
}

void RWCalendarDayView::drawDayNumber(gfx::Context& ctx) {
    for (const auto& t : dayTexts()) t.layout.draw(ctx, t.origin);
}

std::vector<ui::View::PaintedText> RWCalendarDayView::paintedTexts() const {
    std::vector<PaintedText> out;
    // A subclass draws itself.
    if (typeid(*this) != typeid(RWCalendarDayView)) return out;
    // An empty label still gets a layout, but it is not reported as painted text.
    for (const auto& t : dayTexts())
        if (!t.layout.text().empty()) out.push_back(paintedText(t.layout, t.origin));
    return out;
}

void RWCalendarDayView::drawBorders(gfx::Context& ctx) {
    gfx::Rect b = bounds();
    // Half a point in from the edge, a 1 pt line fills exactly the outermost point; centred on the
    // edge, half of it would fall outside the bounds.
    ctx.strokeLine({0, 0.5}, {b.width(), 0.5}, gfx::Color::white(), 1);
    ctx.strokeLine({0.5, 0}, {0.5, b.height()}, gfx::Color::white(), 1);
    gfx::Color edge = gfx::Color::whiteLevel((inCurrentMonth_ ? 205 : 185) / 255.0);
    ctx.strokeLine({b.width() - 0.5, 0}, {b.width() - 0.5, b.height()}, edge, 1);
    ctx.strokeLine({0, b.height() - 0.5}, {b.width(), b.height() - 0.5}, edge, 1);
}
