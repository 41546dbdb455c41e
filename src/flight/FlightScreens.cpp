/*
 * Fills the shared screen registry with factories, so a screen is created only when its name is
 * requested.
 */
#include "flight/FlightScreens.h"

#include "flight/KXFlightDateViewController.h"
#include "flight/KXFlightSearchViewController.h"
#include "kit/ScreenRegistry.h"

void registerFlightScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add("KXFlightSearchViewController",
                 [](const fnd::Value&) { return KXFlightSearchViewController::create(); });
    // The calendar the flower order form reuses for its delivery date (one date).
    registry.add("KXFlightDateViewController", [](const fnd::Value& params) {
        auto screen = KXFlightDateViewController::create();
        // Single-date mode is set whatever the parameters say. The title and theme are optional: a
        // missing key or a value of another type leaves the screen's default in place.
        screen->singleWay = true;
        if (params.is_object()) {
            if (auto it = params.find("title"); it != params.end() && it->is_string())
                screen->setTitle(it->get<std::string>());
            if (auto it = params.find("navbarTheme"); it != params.end() && it->is_number_integer())
                screen->navbarTheme = it->get<uint64_t>();
        }
        return screen;
    });
}
