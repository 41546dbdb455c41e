/*
 * Shows the weekday names in upper case, ordered from the shared calendar's first weekday. The
 * names are built once into a process-wide cache, which the constructor and reloadLayout both read
 * through daysOfWeek. After the first weekday changes, beforeReloadLayout must run before
 * reloadLayout, or the old order is shown again.
 */
#include "kit/widgets/TUCalendarWeekTitleView.h"

#include <algorithm>
#include <optional>

#include "kit/widgets/TUCalendarView.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Label.h"

namespace {
std::optional<std::vector<std::string>>& weekdayCache() {
    static std::optional<std::vector<std::string>> cache;
    return cache;
}
}  // namespace

std::vector<std::string> TUCalendarWeekTitleView::daysOfWeek() {
    auto& cache = weekdayCache();
    if (cache) return *cache;
    std::vector<std::string> names = fnd::DateFormatter().shortWeekdaySymbols();
    // Upper-casing works byte by byte; the unsigned char parameter keeps negative values out of
    // std::toupper, where they would be undefined behaviour.
    for (auto& n : names)
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::toupper(c); });
    // A firstWeekday of 1 gives (1 + 6) % 7 = 0 turns and keeps the order; 2 gives one turn, so
    // the second name comes first.
    int turns = (TUCalendarView::defaultCalendar().firstWeekday + 6) % 7;
    for (int i = 0; i < turns && !names.empty(); ++i) std::rotate(names.begin(), names.begin() + 1, names.end());
    cache = names;
    return names;
}

void TUCalendarWeekTitleView::beforeReloadLayout() { weekdayCache().reset(); }

TUCalendarWeekTitleView::TUCalendarWeekTitleView(const gfx::Rect& frame) : ui::View(frame) {
    for (const auto& name : daysOfWeek()) {
        auto l = ui::Label::create();
        l->setFont(gfx::Font::system(14));
        l->setTextColor(gfx::Color::fromHex(0x444444));
        l->setTextAlignment(gfx::TextAlignment::Center);
        l->setText(name);
        labels_.push_back(l);
        addSubview(l);
    }
}

void TUCalendarWeekTitleView::layoutSubviews() {
    double w = bounds().width() / 7, h = bounds().height();
    for (size_t i = 0; i < labels_.size(); ++i) labels_[i]->setFrame({w * i, 0, w, h});
    ui::View::layoutSubviews();
}

void TUCalendarWeekTitleView::reloadLayout() {
    auto names = daysOfWeek();
    for (size_t i = 0; i < labels_.size() && i < names.size(); ++i) {
        labels_[i]->setFont(gfx::Font::system(14));
        labels_[i]->setText(names[i]);
    }
}
