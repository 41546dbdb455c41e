/*
 * Puts makers for two taxi screens into the shared registry under name constants; the call-taxi
 * maker ignores its parameter and passes its name to create().
 */
#include "taxi/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "taxi/KXCallTaxiViewController.h"
#include "taxi/KXTaxiOrderListViewController.h"

void registerTaxiScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kCallTaxi,
                 [](const fnd::Value&) { return KXCallTaxiViewController::create(std::string(screens::kCallTaxi)); });
    registry.add(screens::kTaxiOrderList, ScreenRegistry::plain<KXTaxiOrderListViewController>());
}
