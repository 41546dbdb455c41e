/*
 * Fills the shared ScreenRegistry with a factory for each promotion screen name, so that a caller
 * needs the name and not the controller's class. The wish detail is the one whose factory reads
 * parameters.
 */
#include "promotion/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "promotion/KXLuckyHomeViewController.h"
#include "promotion/KXMyDesireDetailViewController.h"
#include "promotion/KXMyDesirePoolViewController.h"
#include "promotion/KXRedpacketsHomeViewController.h"

void registerPromotionScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kLuckyHome, ScreenRegistry::plain<KXLuckyHomeViewController>());
    registry.add(screens::kMyDesireDetail, [](const fnd::Value& params) {
        auto detail = KXMyDesireDetailViewController::create();
        // Parameters without a desireId open the detail with id 0.
        detail->desireId = params.value("desireId", int64_t{0});
        return detail;
    });
    registry.add(screens::kMyDesirePool, ScreenRegistry::plain<KXMyDesirePoolViewController>());
    registry.add(screens::kRedpacketsHome, ScreenRegistry::plain<KXRedpacketsHomeViewController>());
}
