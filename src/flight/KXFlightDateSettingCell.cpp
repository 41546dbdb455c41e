/*
 * Lays out a table cell with one or two tappable date fields and passes each tap on to a weakly
 * held delegate. The constructor and setSingleWay both go through build, which drops every content
 * subview and makes new ones, so the labels behind startDateLab and arrDateLab are other objects
 * after a mode change while their texts carry over. The two date setters write straight into the
 * current labels, which exist from construction on.
 */
#include "flight/KXFlightDateSettingCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXFlightDateSettingCell::KXFlightDateSettingCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    build();
}

void KXFlightDateSettingCell::setSingleWay(bool single) {
    // A rebuild replaces both labels, so a call with the same mode stops here and keeps the ones
    // in use.
    if (built_ && single == singleWay) return;
    singleWay = single;
    build();
}

void KXFlightDateSettingCell::build() {
    built_ = true;
    // Read before the old views go, because new labels start without the dates; in the first build
    // both pointers are still null and the texts start empty.
    std::string start = startDateLab ? startDateLab->text() : "";
    std::string back = arrDateLab ? arrDateLab->text() : "";
    // Walks a copy of the list, since each removal changes the parent's own list.
    for (auto v : std::vector<std::shared_ptr<ui::View>>(contentView()->subviews())) v->removeFromSuperview();
    const double f = MainScreen::factor();
    auto content = contentView();
    auto pressed = gfx::imageNamed("btn_flightnavigation_pressed").stretchable(20, 0);
    auto half = [&](const gfx::Rect& frame, const char* caption, bool leftHalf) {
        auto button = ui::Button::createWithType(ui::ButtonType::Custom);
        button->testId = leftHalf ? "start-date-button" : "back-date-button";
        button->setFrame(frame);
        button->setBackgroundImageForState(pressed, ui::ControlStateBit::Highlighted);
        // leftHalf is copied because it ends with this call, and the bare this requires that the
        // button does not fire after the cell is gone.
        button->addAction(ui::ControlEvent::TouchUpInside, [this, leftHalf](ui::Control&) {
            if (leftHalf)
                startDateEvent();
            else
                backDateEvent();
        });
        content->addSubview(button);
        auto cap = ui::Label::create(gfx::Rect{frame.x() + 14 * f, 4, frame.width() - 28 * f, 16});
        cap->setFont(gfx::Font::system(11));
        cap->setTextColor(gfx::Color::gray());
        cap->setText(caption);
        content->addSubview(cap);
        auto icon = ui::ImageView::create(gfx::Rect{frame.x() + 14 * f, 34, 16, 16});
        icon->setImage(gfx::imageNamed("flightSearch_date"));
        content->addSubview(icon);
        // Leaves room for the 16-point icon and a 6-point gap: with f = 1 and a half 160 wide, the
        // text runs from 36 to 154.
        auto label = ui::Label::create(gfx::Rect{frame.x() + 14 * f + 22, 24, frame.width() - 14 * f - 28, 36});
        label->setFont(gfx::Font::system(16));
        label->setTextColor(gfx::Color::whiteLevel(0.2));
        label->setBackgroundColor(gfx::Color::clear());
        content->addSubview(label);
        return label;
    };
    if (singleWay) {
        startDateLab = half(gfx::Rect{0, 0, 150 * f, 68 * f}, "出发日期", true);
        startDateLab->testId = "start-date";
        // Not added to the cell: it only gives setBackDate and the next build a label to write and
        // read, so a return date survives a spell in one-way mode.
        arrDateLab = ui::Label::create();
    } else {
        startDateLab = half(gfx::Rect{0, 12, 160 * f, 44}, "出发日期", true);
        startDateLab->testId = "start-date";
        auto line = ui::ImageView::create(gfx::Rect{160 * f, 12, 1, 44});
        line->setImage(gfx::imageNamed("Line_InCell"));
        content->addSubview(line);
        // Starts after the 1-point divider and gives that point back in its width, so both halves
        // end at 320 * f.
        arrDateLab = half(gfx::Rect{160 * f + 1, 12, 160 * f - 1, 44}, "到达日期", false);
        arrDateLab->testId = "back-date";
    }
    startDateLab->setText(start);
    arrDateLab->setText(back);
}

void KXFlightDateSettingCell::setStartDate(const std::string& text) { startDateLab->setText(text); }
void KXFlightDateSettingCell::setBackDate(const std::string& text) { arrDateLab->setText(text); }

void KXFlightDateSettingCell::startDateEvent() {
    if (auto d = delegate.lock()) d->startDateSetting();
}

void KXFlightDateSettingCell::backDateEvent() {
    if (auto d = delegate.lock()) d->backDateSetting();
}
