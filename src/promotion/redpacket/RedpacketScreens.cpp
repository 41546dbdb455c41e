/*
 * Adds a factory to the shared screen registry that builds the red-packet home page and applies a
 * title if the parameters carry one.
 */
#include "promotion/redpacket/RedpacketScreens.h"

#include "kit/ScreenRegistry.h"
#include "promotion/KXRedpacketsHomeViewController.h"

void registerRedpacketScreens() {
    ScreenRegistry::shared().add("KXRedpacketsHomeViewController", [](const fnd::Value& params) {
        auto home = KXRedpacketsHomeViewController::create();
        if (auto t = fnd::stringOrNothing(params, "title")) home->setTitle(*t);
        return home;
    });
}
