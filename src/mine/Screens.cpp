/*
 * Registers a factory that builds the coupon-shortage notice by name and fills it from the
 * caller's parameters.
 */
#include "mine/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "mine/KXNormalLeakViewController.h"

void registerMineScreens() {
    ScreenRegistry::shared().add(screens::kNormalLeak, [](const fnd::Value& params) {
        auto notice = KXNormalLeakViewController::create();
        ScreenRegistry::applyTitle(*notice, params);
        // A pushType that is missing or is not a string leaves the notice's field unset.
        if (params.contains("pushType") && params["pushType"].is_string())
            notice->pushType = params["pushType"].get<std::string>();
        return notice;
    });
}
