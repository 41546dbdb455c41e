/*
 * Registers the insurance screens with the shared registry under their screen names, so they can
 * be created by name. registerInsuranceScreens has to run before one of them is requested.
 */
#include "insurance/Screens.h"

#include "insurance/KXCIBaseInfoViewController.h"
#include "insurance/KXCIOrderListViewController.h"
#include "insurance/KXCIRecipiViewController.h"
#include "insurance/KXInsuranceViewController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"

void registerInsuranceScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kInsurance, ScreenRegistry::plain<KXInsuranceViewController>());
    registry.add(screens::kCIBaseInfo, ScreenRegistry::plain<KXCIBaseInfoViewController>());
    registry.add(screens::kCIOrderList, ScreenRegistry::plain<KXCIOrderListViewController>());
    // Needs its own factory because the parameters must be handed to the new screen before it is
    // returned.
    registry.add(screens::kCIRecipi, [](const fnd::Value& params) -> std::shared_ptr<ui::ViewController> {
        auto screen = KXCIRecipiViewController::create();
        screen->takeQuotation(params);
        return screen;
    });
}
