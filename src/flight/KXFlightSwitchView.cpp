/*
 * Shows two half-width labels with an underline below the chosen one. A finished touch is turned
 * into 0 or 1 and passed to updateStatus, which stores the index, recolours the labels, slides the
 * underline and tells the listeners.
 */
#include "flight/KXFlightSwitchView.h"

#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace {
constexpr gfx::Color kChosen = gfx::Color::rgb255(40, 181, 245);
constexpr gfx::Color kOther = gfx::Color::whiteLevel(0.4);
}  // namespace

std::shared_ptr<KXFlightSwitchView> KXFlightSwitchView::create(const gfx::Rect& frame) {
    return std::make_shared<KXFlightSwitchView>(frame);
}

KXFlightSwitchView::KXFlightSwitchView(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::white());
    double w = frame.width(), h = frame.height();
    singleLab = ui::Label::create(gfx::Rect{0, 0, w / 2, h});
    singleLab->setText("单程");
    roundTrip = ui::Label::create(gfx::Rect{w / 2, 0, w / 2, h});
    roundTrip->setText("往返");
    for (const auto& l : {singleLab, roundTrip}) {
        l->setFont(gfx::Font::system(15));
        l->setTextAlignment(gfx::TextAlignment::Center);
        addSubview(l);
    }
    // These colours must match the starting index 0, since updateStatus(0) on a new view returns
    // early and paints nothing.
    singleLab->setTextColor(kChosen);
    roundTrip->setTextColor(kOther);
    auto divider = ui::View::create(gfx::Rect{w / 2, 8, 1, 29});
    divider->setBackgroundColor(gfx::Color::rgb255(242, 242, 242));
    addSubview(divider);
    // Centred under the left half: with w = 320 it runs from 50 to 110, so its centre is 80, which
    // is w / 4.
    selectView = ui::View::create(gfx::Rect{50, h - 2, w / 2 - 100, 2});
    selectView->setBackgroundColor(kChosen);
    addSubview(selectView);
}

void KXFlightSwitchView::updateStatus(int64_t newIndex) {
    if (newIndex == index) return;
    index = newIndex;
    roundTrip->setTextColor(index == 1 ? kChosen : kOther);
    singleLab->setTextColor(index == 1 ? kOther : kChosen);
    double w = bounds().width();
    auto center = selectView->center();
    // Only x moves, to w / 4 or w * 3 / 4: 80 or 240 for a width of 320.
    ui::View::animate(0.3, [this, w, center] { selectView->setCenter({index == 1 ? w * 3 / 4 : w / 4, center.y}); });
    // Sent after index is stored, so a listener that reads index gets the new value.
    sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
}

void KXFlightSwitchView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    ui::Control::touchesEnded(touches, event);
    if (touches.empty()) return;
    double x = touches.front()->locationInView(this).x;
    // The exact middle belongs to the right half: with a width of 320, x = 160 gives 1 and x = -5
    // gives 0.
    double half = bounds().width() / 2;
    // A touch that ends outside counts for the nearer half.
    int64_t i = x < half ? 0 : 1;
    updateStatus(i);
}
