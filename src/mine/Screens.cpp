#include "mine/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "mine/KXNormalLeakViewController.h"

void registerMineScreens() {
    ScreenRegistry::shared().add(screens::kNormalLeak, ScreenRegistry::plain<KXNormalLeakViewController>());
}
