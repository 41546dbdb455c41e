#include "flight/Screens.h"

#include "flight/KXFlightDateViewController.h"
#include "flight/KXFlightOrderListViewController.h"
#include "flight/KXFlightSearchViewController.h"
#include "flight/KXFlightWapPayViewController.h"
#include "flight/KXPassengerListViewController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/ScreenResult.h"

namespace {
// The date screen as a screen opened by name: it reports the day to its opener's onResult.
class NamedFlightDate : public KXFlightDateViewController,
                        public KXFlightDateViewControllerDelegate,
                        public ScreenResultSource {
    FND_CREATE(NamedFlightDate)
public:
    void didSelectStartDateWeek(const std::string& date, const std::string& week) override {
        if (onResult) onResult(fnd::Value{{"date", date}, {"week", week}});
    }
};
}  // namespace

void registerFlightScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kFlightSearch, ScreenRegistry::plain<KXFlightSearchViewController>());
    registry.add(screens::kFlightOrderList, ScreenRegistry::plain<KXFlightOrderListViewController>());
    registry.add(screens::kFlightWapPay, [](const fnd::Value& params) {
        auto wap = KXFlightWapPayViewController::create();
        wap->orderNO = params.value("orderNO", std::string());
        wap->navbarTheme = params.value("navbarTheme", wap->navbarTheme);
        return wap;
    });
    registry.add(screens::kPassengerList, [](const fnd::Value& params) {
        auto list = KXPassengerListViewController::create();
        list->type = params.value("type", int64_t{0});
        list->navbarTheme = params.value("navbarTheme", list->navbarTheme);
        ScreenRegistry::applyTitle(*list, params);
        return list;
    });
    // The calendar the flower order form reuses for its delivery date (one date), handing the day
    // back through ScreenResultSource.
    registry.add(screens::kFlightDate, [](const fnd::Value& params) {
        auto screen = NamedFlightDate::create();
        screen->delegate = screen;
        screen->singleWay = true;
        ScreenRegistry::applyTitle(*screen, params);
        screen->navbarTheme = params.value("navbarTheme", screen->navbarTheme);
        return screen;
    });
}
