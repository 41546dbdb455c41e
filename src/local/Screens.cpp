#include "local/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "local/merchant/BusinessMapViewController.h"
#include "local/merchant/BusinessRootCtrl.h"
#include "local/order/OrderGroupViewController.h"
#include "local/order/QRCodeEncoderViewController.h"

void registerLocalScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kBusinessMap, ScreenRegistry::plain<BusinessMapViewController>());
    registry.add(screens::kBusinessRoot, ScreenRegistry::plain<BusinessRootCtrl>());
    registry.add(screens::kOrderGroup, ScreenRegistry::plain<OrderGroupViewController>());
    registry.add(screens::kPayCode, [](const fnd::Value& params) {
        auto code = QRCodeEncoderViewController::create();
        code->showBottom = params.value("showBottom", code->showBottom);
        return code;
    });
}
