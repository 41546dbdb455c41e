/*
 * Builds one title page and turns a date into its year-and-month text. Taps on either button pass
 * through prevPage or nextPage to the transferButtonPressed callback, which the enclosing strip
 * sets. The constructor's year font and colour are only starting values: reloadLayout replaces
 * them.
 */
#include "kit/widgets/TUCalendarHeaderItemView.h"

#include "kit/widgets/TUCalendarView.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

std::shared_ptr<TUCalendarHeaderItemView> TUCalendarHeaderItemView::create(const gfx::Rect& frame) {
    auto v = std::make_shared<TUCalendarHeaderItemView>(frame);
    // The handlers are wired here because no weak pointer to the view exists until make_shared
    // returns. They hold it weakly: the view owns the buttons, so a strong capture would form a
    // cycle.
    std::weak_ptr<TUCalendarHeaderItemView> weak = v;
    v->prevButton->addTarget(
        v,
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->prevPage();
        },
        ui::ControlEvent::TouchUpInside);
    v->nextButton->addTarget(
        v,
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->nextPage();
        },
        ui::ControlEvent::TouchUpInside);
    return v;
}

TUCalendarHeaderItemView::TUCalendarHeaderItemView(const gfx::Rect& frame) : ui::View(frame) {
    monthLabel = ui::Label::create();
    monthLabel->setTextAlignment(gfx::TextAlignment::Center);
    monthLabel->setNumberOfLines(1);
    yearLabel = ui::Label::create();
    yearLabel->setTextAlignment(gfx::TextAlignment::Center);
    yearLabel->setNumberOfLines(1);
    yearLabel->setFont(gfx::Font::system(17));
    yearLabel->setTextColor(gfx::Color::fromHex(0x606060));
    // Wired but not shown: the title strip follows the grid, and the grid's swipes and taps turn the pages.
    prevButton = ui::Button::create();
    nextButton = ui::Button::create();
    prevButton->setHidden(true);
    nextButton->setHidden(true);
    addSubview(monthLabel);
    addSubview(yearLabel);
    addSubview(prevButton);
    addSubview(nextButton);
}

void TUCalendarHeaderItemView::setCurrentDate(fnd::Date date) {
    // Formatted as "5 2016" in the shared calendar's time zone, which the grid's day arithmetic
    // also uses, then split at the space and joined again as "2016年5月". With no space, the whole
    // text counts as the month and the year stays empty.
    std::string text = fnd::DateFormatter("M yyyy", TUCalendarView::defaultCalendar().timeZone).stringFromDate(date);
    size_t space = text.find(' ');
    std::string month = text.substr(0, space);
    std::string year = space == std::string::npos ? "" : text.substr(space + 1);
    yearLabel->setText(year + "年" + month + "月");
}

void TUCalendarHeaderItemView::layoutSubviews() {
    ui::View::layoutSubviews();
    yearLabel->setFrame({0, 0, bounds().width(), bounds().height()});
}

void TUCalendarHeaderItemView::reloadLayout() {
    yearLabel->setTextColor(gfx::Color::fromHex(0x444444));
    yearLabel->setFont(gfx::Font::system(12));
    monthLabel->setTextColor(gfx::Color::black());
    monthLabel->setFont(gfx::Font::boldSystem(22));
    prevButton->setImageForState(gfx::imageNamed("Backward"), ui::ControlStateBit::Normal);
    nextButton->setImageForState(gfx::imageNamed("Forward"), ui::ControlStateBit::Normal);
}
