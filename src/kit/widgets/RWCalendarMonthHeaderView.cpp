/*
 * Builds a title line with seven equal weekday columns below it, all laid out once from the frame
 * given to the constructor, and draws a thin rule along the bottom.
 */
#include "kit/widgets/RWCalendarMonthHeaderView.h"

#include <typeinfo>

#include "platform/gfx/Context.h"
#include "platform/ui/Label.h"

RWCalendarMonthHeaderView::RWCalendarMonthHeaderView(const gfx::Rect& frame) : ui::View(frame) {
    titleLabel = ui::Label::create(gfx::Rect{20, 5, 280, 20});
    titleLabel->setFont(gfx::Font::system(18));
    titleLabel->setTextColor(gfx::Color::black());
    titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel->setBackgroundColor(gfx::Color::clear());
    addSubview(titleLabel);
    static const char* const names[] = {"日", "一", "二", "三", "四", "五", "六"};
    double w = frame.width();
    for (int i = 0; i < 7; ++i) {
        // The row starts at 29 and is 35 high, so it ends at 64, the header's height; at width 350
        // column 3 starts at 150.
        auto l = ui::Label::create(gfx::Rect{i * w / 7, 29, w / 7, 35});
        l->setText(names[i]);
        l->setFont(gfx::Font::boldSystem(14));
        l->setTextColor(gfx::Color::gray());
        l->setTextAlignment(gfx::TextAlignment::Center);
        l->setBackgroundColor(gfx::Color::clear());
        addSubview(l);
    }
}

void RWCalendarMonthHeaderView::draw(gfx::Context& ctx, const gfx::Rect&) {
    if (typeid(*this) != typeid(RWCalendarMonthHeaderView)) return;
    // A 0.5 pt line centred 0.25 above the bottom covers just the last half point, 63.5 to 64.
    double y = bounds().height() - 0.25;
    ctx.strokeLine({0, y}, {bounds().width() - 0.25, y}, gfx::Color::whiteLevel(205 / 255.0), 0.5);
}
