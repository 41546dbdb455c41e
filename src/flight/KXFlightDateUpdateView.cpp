/*
 * Builds a fixed bar with a button at each end and a date label between them, all in the
 * constructor. Taps go to the weakly held delegate, and nothing happens when it is gone. The bar
 * neither computes nor changes the day itself: whoever owns it writes dateLabel.
 */
#include "flight/KXFlightDateUpdateView.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXFlightDateUpdateView> KXFlightDateUpdateView::create(const gfx::Rect& frame) {
    return std::make_shared<KXFlightDateUpdateView>(frame);
}

KXFlightDateUpdateView::KXFlightDateUpdateView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    const double f = MainScreen::factor();
    auto pressed = gfx::imageNamed("btn_flightnavigation_pressed").stretchable(20, 0);
    // Takes its edges in units of a 320-wide screen and scales them: with f = 1, side(215, 320)
    // gives a button 105 wide from 215 and an arrow at 300, while a left arrow sits 10 from its
    // edge.
    auto side = [&](double x0, double x1, const char* text, const char* arrow, bool left) {
        auto button = ui::Button::createWithType(ui::ButtonType::Custom);
        button->setFrame(gfx::Rect{x0 * f, 2, (x1 - x0) * f, 38});
        button->setBackgroundImageForState(pressed, ui::ControlStateBit::Highlighted);
        addSubview(button);
        auto icon = ui::ImageView::create(gfx::Rect{left ? x0 * f + 10 : x1 * f - 20, 12.5, 10, 15});
        icon->setImage(gfx::imageNamed(arrow));
        addSubview(icon);
        auto label = ui::Label::create(gfx::Rect{x0 * f, 2, (x1 - x0) * f, 38});
        label->setFont(gfx::Font::system(15));
        label->setTextColor(gfx::Color::whiteLevel(0.4));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setText(text);
        // The label is added after the button and covers it completely, so it has to let touches
        // through or the button would not get them.
        label->userInteractionEnabled = false;
        addSubview(label);
        return button;
    };
    lastButton = side(0, 105, "前一天", "ico_arrow_l", true);
    nextButton = side(215, 320, "后一天", "ico_arrow_r", false);
    lastButton->testId = "previous-day";
    nextButton->testId = "next-day";
    // The bar lives and dies with its buttons.
    lastButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto d = delegate.lock()) d->searchLastDayFlight();
    });
    nextButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto d = delegate.lock()) d->searchNextDayFlight();
    });
    // The dividers stand in the gaps between the side buttons (0 to 105, 215 to 320) and the date,
    // which runs from 107 to 214.
    for (double x : {106.0, 214.0}) {
        auto line = ui::ImageView::create(gfx::Rect{x * f, 8, 1, 24});
        line->setImage(gfx::imageNamed("Line_InCell"));
        addSubview(line);
    }
    dateLabel = ui::Label::create(gfx::Rect{107 * f, 2, 107 * f, 38});
    dateLabel->setFont(gfx::Font::system(16));
    dateLabel->setTextColor(gfx::Color::whiteLevel(0.2));
    dateLabel->setTextAlignment(gfx::TextAlignment::Center);
    dateLabel->testId = "list-date";
    addSubview(dateLabel);
    // Placed from the height given at construction, so the hairline sits on the bottom edge of
    // that frame.
    auto bottom = ui::View::create(gfx::Rect{0, frame.height() - 0.25, frame.width(), 0.25});
    bottom->setBackgroundColor(gfx::Color::lightGray());
    addSubview(bottom);
}
