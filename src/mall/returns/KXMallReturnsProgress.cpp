/*
 * Draws a horizontal step bar from a list of titles and a current step number. The rect methods
 * derive the whole layout from the view's bounds, and draw paints the track, the reached part and
 * then the circles with their texts. stepTexts builds the number and title for both draw and
 * paintedTexts, so the reported texts match the painted ones.
 */
#include "mall/returns/KXMallReturnsProgress.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"

KXMallReturnsProgress::KXMallReturnsProgress(const gfx::Rect& frame, std::vector<std::string> titles)
    : ui::View(frame), stepTitles(std::move(titles)) {
    // stepTexts indexes stepTitles by step, so stepsTotal must not exceed the number of titles if
    // either is changed later.
    stepsTotal = static_cast<int>(stepTitles.size());
    setBackgroundColor(gfx::Color::clear());
}

void KXMallReturnsProgress::setCurrStep(int step) {
    currStep_ = step;
    setNeedsDisplay();
}

// The 50 is the 25-point margin at both ends. A width of 350 with four steps gives 300 / 3 = 100
// between centres; a single step gives 0, which avoids dividing by zero.
double KXMallReturnsProgress::stepGap() const {
    const double l = bounds().width() - 50;
    return stepsTotal > 1 ? l / (stepsTotal - 1) : 0;
}

gfx::Rect KXMallReturnsProgress::trackRect() const {
    const double w = bounds().width(), h = bounds().height();
    return {25, (h - 33) / 2, w - 50, 8};
}

gfx::Rect KXMallReturnsProgress::reachedRect() const {
    // Steps count from 1, so with gaps of 100 step 3 gives a width of 200, which ends at the third
    // circle's centre. Step 1 gives width 0, and a step past the last is cut to the track's width.
    if (currStep_ <= 0) return {};
    auto t = trackRect();
    return {t.x(), t.y(), std::min(t.width(), stepGap() * (currStep_ - 1)), t.height()};
}

gfx::Rect KXMallReturnsProgress::circleRect(int index) const {
    const double cx = 25 + stepGap() * index;
    // Shares its vertical centre with the track: at height 60 the circle spans 10 to 25 and the
    // track 13.5 to 21.5, both centred on 17.5.
    return {cx - 7.5, (bounds().height() - 40) / 2, 15, 15};
}

gfx::Rect KXMallReturnsProgress::titleRect(int index) const {
    auto c = circleRect(index);
    return {c.midX() - 20, c.y() + 27, 44, 14};
}

void KXMallReturnsProgress::draw(gfx::Context& ctx, const gfx::Rect&) {
    auto track = trackRect();
    ctx.fillRect(track, progressBgColor);
    if (auto r = reachedRect(); r.width() > 0) ctx.fillRect(r, progressColor);
    // A soft line along the top edge and a white hairline along the bottom.
    ctx.fillRect({track.x(), track.y(), track.width(), 0.5}, gfx::Color::whiteLevel(0.6, 0.6));
    ctx.fillRect({track.x(), track.maxY() - 0.4, track.width(), 0.4}, gfx::Color::white());
    // Circles come after the track so that they cover it where they overlap.
    for (int i = 0; i < stepsTotal; ++i) {
        const bool on = reached(i);
        auto circle = circleRect(i);
        ctx.setFillColor(on ? progressColor : progressBgColor);
        ctx.fillEllipse(circle);
        ctx.setStrokeColor(gfx::Color::whiteLevel(0.85));
        ctx.setLineWidth(0.5);
        ctx.strokeEllipse(circle);
        auto [number, title] = stepTexts(i);
        ctx.drawText(number.layout, number.origin);
        ctx.drawText(title.layout, title.origin);
    }
}

std::pair<KXMallReturnsProgress::Placed, KXMallReturnsProgress::Placed> KXMallReturnsProgress::stepTexts(
    int index) const {
    const bool on = reached(index);
    const auto circle = circleRect(index);
    gfx::TextLayout number(std::to_string(index + 1), gfx::Font::system(12),
                           on ? gfx::Color::white() : gfx::Color::whiteLevel(0.2));
    const auto ns = number.size();
    const gfx::Point numberAt{circle.midX() - ns.width / 2, circle.midY() - ns.height / 2};
    gfx::TextLayout title(stepTitles[static_cast<size_t>(index)], gfx::Font::system(10),
                          on ? titleSelectColor : titleNormalColor);
    const auto box = titleRect(index);
    title.setMaxWidth(box.width());
    title.setAlignment(gfx::TextAlignment::Center);
    return {Placed{std::move(number), numberAt}, Placed{std::move(title), box.origin}};
}

std::vector<ui::View::PaintedText> KXMallReturnsProgress::paintedTexts() const {
    std::vector<PaintedText> out;
    for (int i = 0; i < stepsTotal; ++i) {
        auto [number, title] = stepTexts(i);
        out.push_back(paintedText(number.layout, number.origin));
        if (!title.layout.text().empty()) out.push_back(paintedText(title.layout, title.origin));
    }
    return out;
}
