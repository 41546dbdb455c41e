#include "account/membership/Screens.h"

#include "account/membership/KXActivateV2ViewController.h"
#include "account/membership/KXOnlineBuyCardFirstStepViewController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"

void registerMembershipScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kActivateV2, ScreenRegistry::plain<KXActivateV2ViewController>());
    registry.add(screens::kOnlineBuyCardFirstStep, ScreenRegistry::plain<KXOnlineBuyCardFirstStepViewController>());
}
