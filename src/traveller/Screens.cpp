/*
 * Adds a maker under the traveller list's screen name that reads the mode from `type` (1 when
 * absent) and keeps the list's own bar theme unless `navbarTheme` is passed.
 */
#include "traveller/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "traveller/KXPassengerListViewController.h"

void registerTravellerScreens() {
    ScreenRegistry::shared().add(screens::kPassengerList, [](const fnd::Value& params) {
        auto list = KXPassengerListViewController::create();
        list->type = static_cast<int32_t>(params.value("type", int64_t{1}));
        list->navbarTheme = params.value("navbarTheme", list->navbarTheme);
        return list;
    });
}
