/*
 * Fills the shared registry with a factory per screen name, so that a screen can be opened by name
 * with a bag of parameters. Plain entries take no parameters here; the others create the screen
 * and copy the values over before handing it back. Registration has to run before such a name is
 * asked for.
 */
#include "local/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "local/billiards/BilliardsScanInfoViewController.h"
#include "local/billiards/KXBuyDrinksViewController.h"
#include "local/billiards/KXOrderPayViewController.h"
#include "local/merchant/BusinessMapViewController.h"
#include "local/merchant/BusinessRootCtrl.h"
#include "local/order/OrderGroupViewController.h"
#include "local/order/QRCodeEncoderViewController.h"
#include "local/travel/TicketingViewController.h"

void registerLocalScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kBusinessMap, ScreenRegistry::plain<BusinessMapViewController>());
    registry.add(screens::kBusinessRoot, ScreenRegistry::plain<BusinessRootCtrl>());
    registry.add(screens::kOrderGroup, ScreenRegistry::plain<OrderGroupViewController>());
    registry.add(screens::kPayCode, [](const fnd::Value& params) {
        auto code = QRCodeEncoderViewController::create();
        // The screen's own initial value is the fallback, so leaving the key out changes nothing.
        code->showBottom = params.value("showBottom", code->showBottom);
        return code;
    });
    // The billiards screens the QR reader opens, given the table's record as the host sent it.
    auto tableOf = [](const fnd::Value& params) {
        auto it = params.find("billiardsTableInfo");
        // A missing key, or a value that isn't an object, gives a null table rather than an error.
        return it != params.end() && it->is_object() ? BilliardsTableInfo::fromDictionary(*it) : nullptr;
    };
    // tableOf is captured by copy because the factory is kept after this function has returned.
    registry.add(screens::kBilliardsScanInfo, [tableOf](const fnd::Value& params) {
        auto page = BilliardsScanInfoViewController::create();
        page->type = params.value("type", int64_t{0});
        page->merId = params.value("merId", std::string());
        page->btId = params.value("btId", std::string());
        page->billiardsTableInfo = tableOf(params);
        return page;
    });
    registry.add(screens::kKXBuyDrinks, [tableOf](const fnd::Value& params) {
        auto drinks = KXBuyDrinksViewController::create();
        drinks->billiardsTableInfo = tableOf(params);
        return drinks;
    });
    registry.add(screens::kKXOrderPay, [tableOf](const fnd::Value& params) {
        auto pay = KXOrderPayViewController::create();
        pay->billiardsTableInfo = tableOf(params);
        pay->isPayStatus = params.value("isPayStatus", std::string());
        return pay;
    });
    registry.add(screens::kTicketing, [](const fnd::Value& params) {
        auto tickets = TicketingViewController::create();
        // Keeps "not given" apart from empty text: a missing or null key gives nullopt, while ""
        // stays "". Values that aren't strings are written out as text, so the number 12 becomes
        // "12".
        auto text = [&params](const char* key) -> std::optional<std::string> {
            auto it = params.find(key);
            if (it == params.end() || it->is_null()) return std::nullopt;
            if (it->is_string()) return it->get<std::string>();
            return it->dump();
        };
        tickets->setStrScenicId(text("strScenicId"));
        tickets->setStrTicketType(text("strTicketType"));
        return tickets;
    });
}
