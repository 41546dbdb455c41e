#include "local/Screens.h"

#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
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
        code->showBottom = params.value("showBottom", code->showBottom);
        return code;
    });
    registry.add(screens::kTicketing, [](const fnd::Value& params) {
        auto tickets = TicketingViewController::create();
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
