#include "hotel/Screens.h"

#include "hotel/KXHotelMainViewController.h"
#include "hotel/KXHotelOrderListViewController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"

void registerHotelScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kHotelMain, ScreenRegistry::plain<KXHotelMainViewController>());
    registry.add(screens::kHotelOrderList, ScreenRegistry::plain<KXHotelOrderListViewController>());
}
