#include "flight/Screens.h"

#include "flight/KXFlightCityViewController.h"
#include "flight/KXFlightDateViewController.h"
#include "flight/KXFlightOrderListViewController.h"
#include "flight/KXFlightPaymentSelectViewController.h"
#include "flight/KXFlightSearchViewController.h"
#include "flight/KXFlightWapPayViewController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/ScreenResult.h"
#include "platform/foundation/UserDefaults.h"
#include "traveller/TravellerPickers.h"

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

// The city list in country mode as the traveller forms open it by name: the pick goes to their listener.
class TravellerCountryList : public KXFlightCityViewController,
                             public KXFlightCityViewControllerDelegate,
                             public KXTravellerPickScreen {
    FND_CREATE(TravellerCountryList)
public:
    void didSelectCity(const std::shared_ptr<KXCountryInfo>& city) override {
        if (auto listener = pickListener.lock()) listener->didSelectCity(city);
    }
};
}  // namespace

void registerFlightScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kFlightSearch, ScreenRegistry::plain<KXFlightSearchViewController>());
    registry.add(screens::kFlightOrderList, [](const fnd::Value& params) {
        auto list = KXFlightOrderListViewController::create();
        // The enterprise account's view of one employee's orders names the employee.
        if (params.contains("employeeId") && params["employeeId"].is_string())
            list->employeeId = params["employeeId"].get<std::string>();
        return list;
    });
    // The partner's payment choice; the order form hands it the booking.
    registry.add(screens::kFlightPaymentSelect, ScreenRegistry::plain<KXFlightPaymentSelectViewController>());
    registry.add(screens::kFlightWapPay, [](const fnd::Value& params) {
        auto wap = KXFlightWapPayViewController::create();
        wap->orderNO = params.value("orderNO", std::string());
        wap->navbarTheme = params.value("navbarTheme", wap->navbarTheme);
        return wap;
    });
    registry.add(screens::kFlightCity, [](const fnd::Value& params) {
        auto list = TravellerCountryList::create();
        list->delegate = list;
        list->dataSoucreType = static_cast<int32_t>(params.value("dataSoucreType", int64_t{2}));
        list->navbarTheme = params.value("navbarTheme", list->navbarTheme);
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

void forgetFlightMember() { fnd::UserDefaults::standard().remove("flightPhoneNumber"); }
