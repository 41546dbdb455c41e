/*
 * Lays out a row with a departure half, an arrival half and an exchange button between them, and
 * passes taps on to a weak delegate. The cell does not swap its city objects on an exchange: it
 * moves the two name labels across and flips switch_, then tells the delegate once the animation
 * ends. From then on the setters use switch_ to find the label that stands on the proper side.
 */
#include "flight/KXFlightCitySettingCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXFlightCitySettingCell::KXFlightCitySettingCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    const double f = MainScreen::factor();
    auto content = contentView();
    auto pressed = gfx::imageNamed("btn_flightnavigation_pressed").stretchable(20, 0);
    // Builds one half between x0 and x1, given in unscaled units, and returns only the button,
    // since the content view holds the caption and icon. The icon sits at the outer edge: for the
    // arrival half, 182 to 320, it starts at 320f - 30f = 290f.
    auto makeHalf = [&](double x0, double x1, const char* caption, const char* icon, bool left) {
        auto button = ui::Button::createWithType(ui::ButtonType::Custom);
        button->setFrame(gfx::Rect{x0 * f, 20, (x1 - x0) * f, 44});
        button->setBackgroundImageForState(pressed, ui::ControlStateBit::Highlighted);
        content->addSubview(button);
        auto cap = ui::Label::create(gfx::Rect{x0 * f + 14 * f, 4, (x1 - x0 - 28) * f, 16});
        cap->setFont(gfx::Font::system(11));
        cap->setTextColor(gfx::Color::gray());
        cap->setTextAlignment(left ? gfx::TextAlignment::Left : gfx::TextAlignment::Right);
        cap->setText(caption);
        content->addSubview(cap);
        auto image = ui::ImageView::create(gfx::Rect{left ? x0 * f + 14 * f : x1 * f - 30 * f, 34, 16, 16});
        image->setImage(gfx::imageNamed(icon));
        content->addSubview(image);
        return button;
    };
    orgButton = makeHalf(0, 150, "出发城市", "flightSearch_startPlane", true);
    dstButton = makeHalf(182, 320, "到达城市", "flightSearch_endPlane", false);
    orgButton->testId = "start-city-button";
    dstButton->testId = "arr-city-button";
    // With a factor of 1 the departure name spans 34 to 144, the exchange button 144 to 188 and
    // the arrival name 188 to 286, so the three meet without overlapping.
    startCity = ui::Label::create(gfx::Rect{34 * f, 24, 110 * f, 36});
    arrCity = ui::Label::create(gfx::Rect{188 * f, 24, 98 * f, 36});
    for (const auto& l : {startCity, arrCity}) {
        l->setFont(gfx::Font::system(16));
        l->setTextColor(gfx::Color::whiteLevel(0.2));
        l->setBackgroundColor(gfx::Color::clear());
        l->setTextAlignment(gfx::TextAlignment::Center);
        l->testId = l == startCity ? "start-city" : "arr-city";
        content->addSubview(l);
    }
    exchangeButton = ui::Button::createWithType(ui::ButtonType::Custom);
    exchangeButton->setFrame(gfx::Rect{144 * f, 20, 44, 44});
    exchangeButton->setImageForState(gfx::imageNamed("fightSearch_exchange"), ui::ControlStateBit::Normal);
    exchangeButton->testId = "exchange-cities";
    content->addSubview(exchangeButton);
    // The buttons live and die with the cell, so they may call it directly.
    orgButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { orgCitySetting(); });
    dstButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { dstCitySetting(); });
    exchangeButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { transformFilghCity(); });
}

// Compares pointers, so passing the same object again does not refresh the label even if its name
// has changed. A null city clears the text. The name goes to the label that is on the left, which
// is arrCity after an odd number of exchanges.
void KXFlightCitySettingCell::setOrgCity(const std::shared_ptr<KXFlightCity>& city) {
    if (city == orgCity) return;
    orgCity = city;
    (switch_ ? arrCity : startCity)->setText(city ? city->cityName.value_or("") : "");
}

// The mirror of setOrgCity: the arrival belongs to the label on the right, which is startCity
// while switch_ is set.
void KXFlightCitySettingCell::setDstCity(const std::shared_ptr<KXFlightCity>& city) {
    if (city == dstCity) return;
    dstCity = city;
    (switch_ ? startCity : arrCity)->setText(city ? city->cityName.value_or("") : "");
}

void KXFlightCitySettingCell::orgCitySetting() {
    if (auto d = delegate.lock()) d->setflightOrgCity();
}

void KXFlightCitySettingCell::dstCitySetting() {
    if (auto d = delegate.lock()) d->setflightDstCity();
}

// With A on the left and B on the right, startCity carries A to the right and arrCity carries B to
// the left. If the delegate then sets B as departure, setOrgCity writes it into arrCity, which
// already shows B, so nothing jumps.
void KXFlightCitySettingCell::transformFilghCity() {
    if (exchanging_) return;  // one exchange at a time, so the names cannot end up on the same side
    exchanging_ = true;
    // Flipped before the animation starts, so a city set while the labels are moving already goes
    // to the label bound for its side.
    switch_ = !switch_;
    auto a = startCity->frame(), b = arrCity->frame();
    auto weak = weakSelf<KXFlightCitySettingCell>();
    ui::View::animate(
        0.3, 0, 0,
        [this, a, b] {
            startCity->setFrame(b);
            arrCity->setFrame(a);
        },
        [weak](bool) {
            // The cell may be gone by the time the animation ends, so it is held weakly and
            // checked.
            auto self = weak.lock();
            if (!self) return;
            // Cleared before the delegate is told, so the cell accepts another exchange from that
            // point on.
            self->exchanging_ = false;
            if (auto d = self->delegate.lock()) d->transformflightCity();
        });
}
