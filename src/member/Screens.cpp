#include "member/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "member/KXShareGetPointViewController.h"

void registerMemberScreens() {
    ScreenRegistry::shared().add(screens::kShareGetPoint, ScreenRegistry::plain<KXShareGetPointViewController>());
}
