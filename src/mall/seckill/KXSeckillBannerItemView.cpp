/*
 * Lays out a tab in two columns, date over time in the left 60 percent and the status name in the
 * right 40, and fills them from an activity. The constructor puts in placeholder texts, which stay
 * until setActivity replaces them.
 */
#include "mall/seckill/KXSeckillBannerItemView.h"

#include <algorithm>

#include "core/DVDateFormatrer.h"
#include "kit/MainScreen.h"

KXSeckillBannerItemView::KXSeckillBannerItemView(const gfx::Rect& frame) : ui::Control(frame) {
    const double k = MainScreen::bounds().width() / 320.0;
    const double w = frame.width(), h = frame.height();
    auto label = [&](double size) {
        auto l = ui::Label::create();
        l->setTextColor(gfx::Color::white());
        l->setTextAlignment(gfx::TextAlignment::Center);
        l->setFont(gfx::Font::system(size * k));
        // Touches go past the labels to the control, so a tap on the text counts as a tap on the
        // tab.
        l->userInteractionEnabled = false;
        addSubview(l);
        return l;
    };
    date = label(14);
    double dateHeight = gfx::Font::system(14 * k).lineHeight();
    double timeHeight = gfx::Font::system(16 * k).lineHeight();
    // 10 points from the top, closer where both lines would not fit in the tab.
    double top = std::max(0.0, std::min(10.0, (h - dateHeight - 2 - timeHeight) / 2));
    // With line heights of 17 and 19, a 44-point tab gives (44 - 17 - 2 - 19) / 2 = 3; a 60-point
    // tab gives 11, cut to 10.
    date->setFrame({0, top, w * 0.6, dateHeight});
    time = label(16);
    time->setFrame({0, date->frame().maxY() + 2, w * 0.6, timeHeight});
    state = label(14);
    state->setNumberOfLines(0);
    state->setFrame({w * 0.6, 0, w * 0.4, h});
    date->setText("10月8日");
    time->setText("20:00");
    state->setText("抢购中");
    setSelected(false);
}

void KXSeckillBannerItemView::setActivity(const std::shared_ptr<KXSeckillActivityModel>& a) {
    activity = a;
    if (!a) return;
    // A begin time that does not parse leaves both texts as they were, while the status is still
    // updated.
    if (auto begin = dateFromStringWithFormate(a->beginTime, "yyyy-MM-dd HH:mm")) {
        date->setText(toStringWithFormat(*begin, "MM月dd日"));
        time->setText(toStringWithFormat(*begin, "HH:mm"));
    }
    state->setText(a->activityStatusName.value_or(""));
}

void KXSeckillBannerItemView::setSelected(bool selected) {
    ui::Control::setSelected(selected);
    setBackgroundColor(selected ? gfx::Color::rgb255(225, 16, 33) : gfx::Color::whiteLevel(0.18));
}
