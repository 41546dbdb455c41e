/*
 * Fills the shared screen registry with factories for five screens, two of which read parameters
 * from the caller before they return the new screen.
 */
#include "shops/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "shops/KXAroundMallListViewController.h"
#include "shops/KXGroupProtocolViewController.h"
#include "shops/KXMeituanOrderListViewController.h"
#include "shops/KXQRCodeEncoderViewController.h"
#include "shops/KXQRCodeReaderViewController.h"

void registerShopsScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kGroupProtocol, [](const fnd::Value& params) {
        auto notice = KXGroupProtocolViewController::create();
        // A call without "type" gets 0; the int64_t literal also fixes the type the value is read
        // as.
        notice->type = params.value("type", int64_t{0});
        return notice;
    });
    registry.add(screens::kMeituanOrderList, ScreenRegistry::plain<KXMeituanOrderListViewController>());
    registry.add(screens::kQRCodeEncoder, [](const fnd::Value& params) {
        auto code = KXQRCodeEncoderViewController::create();
        // The new screen's own setting serves as the fallback, so its default is kept in one
        // place.
        code->showBottom = params.value("showBottom", code->showBottom);
        return code;
    });
    registry.add(screens::kQRCodeReader, ScreenRegistry::plain<KXQRCodeReaderViewController>());
    registry.add(screens::kAroundMallList, ScreenRegistry::plain<KXAroundMallListViewController>());
}
