/*
 * Enters two taxi screens in the shared registry under their class names, with makers that ignore
 * their parameter; the call-taxi screen also receives its name at creation.
 */
#include "taxi/TaxiScreens.h"

#include "kit/ScreenRegistry.h"
#include "taxi/KXCallTaxiViewController.h"
#include "taxi/KXTaxiOrderListViewController.h"

void registerTaxiScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add("KXCallTaxiViewController", [](const fnd::Value&) {
        return KXCallTaxiViewController::create(std::string("KXCallTaxiViewController"));
    });
    registry.add("KXTaxiOrderListViewController",
                 [](const fnd::Value&) { return KXTaxiOrderListViewController::create(); });
}
