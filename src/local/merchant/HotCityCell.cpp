/*
 * Lays city names out as buttons in three columns and passes a tap on to hotCityClick. The cell
 * height and the button frames both round the city count up to started rows in the same way, so a
 * change to one has to be made in the other. Binding replaces the whole set of buttons, which lets
 * a reused cell take a new list.
 */
#include "local/merchant/HotCityCell.h"

#include <cmath>

#include "core/views/ColorHex.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

HotCityCell::HotCityCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<HotCityCell> HotCityCell::create(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    return std::make_shared<HotCityCell>(style, std::move(reuseIdentifier));
}

// Adding 2 before the integer division rounds up: 7 cities give 9 / 3 = 3 rows and 132 points, and
// 0 cities give 0.
double HotCityCell::heightFor(size_t n) { return static_cast<double>((n + 2) / 3) * kRowHeight; }

// The gap g spreads the height the buttons leave free over r + 1 spaces. With 7 cities at width
// 320, g = trunc(42 / 4) = 10 and w = trunc(290 / 3 - 10) = 86, so button 4 sits at x = 106, y =
// 50.
gfx::Rect HotCityCell::buttonFrame(size_t i, size_t n, double screenWidth) {
    const double r = static_cast<double>((n + 2) / 3);
    const double g = std::trunc((kRowHeight * r - kButtonHeight * r) / (r + 1));
    const double w = std::trunc((screenWidth - 20 - g) / 3 - g);
    return {g + (w + g) * static_cast<double>(i % 3), g + (g + kButtonHeight) * static_cast<double>(i / 3), w,
            kButtonHeight};
}

void HotCityCell::bindData(const std::vector<std::string>& cities) {
    // The content view holds its subviews itself, so clearing the list alone would leave the old
    // buttons on screen.
    for (auto& b : buttons) b->removeFromSuperview();
    buttons.clear();
    const double screenW = MainScreen::bounds().width();
    // Needs a cell owned by a shared_ptr, as create() makes it; on another cell shared_from_this
    // throws.
    auto me = std::static_pointer_cast<HotCityCell>(shared_from_this());
    for (size_t i = 0; i < cities.size(); ++i) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame(buttonFrame(i, cities.size(), screenW));
        b->setTitleForState(cities[i], ui::ControlStateBit::Normal);
        b->titleLabel()->setFont(gfx::Font::system(14));
        b->setTitleColorForState(colorWithHexColorAlpha("424242", 1), ui::ControlStateBit::Normal);
        b->setBackgroundImageForState(gfx::Image::filled({1, 1}, colorWithHexColorAlpha("F2F2F2", 1)),
                                      ui::ControlStateBit::Normal);
        b->setBackgroundImageForState(gfx::Image::filled({1, 1}, gfx::Color::lightGray()),
                                      ui::ControlStateBit::Highlighted);
        b->adjustsImageWhenHighlighted = true;
        b->addTarget(me, &HotCityCell::btnAction, ui::ControlEvent::TouchUpInside);
        b->testId = "localcity.hot." + cities[i];
        contentView()->addSubview(b);
        buttons.push_back(b);
    }
}

void HotCityCell::btnAction(ui::Button& button) {
    if (hotCityClick) hotCityClick(button);
}
