/*
 * Registers a factory that builds the payment success page from named parameters, so that callers
 * need only its screen name.
 */
#include "mall/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "mall/order/KXPaymentSuccViewController.h"

void registerMallScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kPaymentSuccess, [](const fnd::Value& params) {
        auto page = KXPaymentSuccViewController::create();
        page->orderCode = params.value("orderCode", std::string());
        // Amounts travel as whole cents, so 1250 means 12.50; a missing key gives zero.
        page->point = Money::fromCents(params.value("pointCents", int64_t{0}));
        page->price = Money::fromCents(params.value("priceCents", int64_t{0}));
        page->navbarTheme = params.value("navbarTheme", page->navbarTheme);
        return page;
    });
}
