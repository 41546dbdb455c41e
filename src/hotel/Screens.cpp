#include "hotel/Screens.h"
#include "hotel/KXHotelMainViewController.h"
#include "hotel/KXHotelOrderListViewController.h"
#include "hotel/detail/KXHotelDetailViewController.h"
#include "hotel/order/KXHotelFillOrderViewController.h"
#include "hotel/review/KXHotelReviewViewController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"

namespace {

// "navbarTheme" when the opener names one; the hotel screens' own blue bar otherwise.
template <class Screen>
void applyTheme(Screen& screen, const fnd::Value& params) {
    if (auto it = params.find("navbarTheme"); it != params.end() && it->is_number_integer())
        screen.navbarTheme = it->template get<uint64_t>();
}

}  // namespace

void registerHotelScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kHotelMain, [](const fnd::Value& params) -> std::shared_ptr<ui::ViewController> {
        auto screen = KXHotelMainViewController::create();
        applyTheme(*screen, params);
        return screen;
    });
    registry.add(screens::kHotelOrderList, [](const fnd::Value& params) -> std::shared_ptr<ui::ViewController> {
        auto list = KXHotelOrderListViewController::create();
        list->setTitle("酒店订单");
        // The enterprise account's view of one employee's orders names the employee.
        if (auto it = params.find("employeeId"); it != params.end() && it->is_string())
            list->employeeId = it->get<std::string>();
        return list;
    });
    registry.add(screens::kHotelDetail, [](const fnd::Value& params) -> std::shared_ptr<ui::ViewController> {
        auto screen = KXHotelDetailViewController::create();
        if (auto it = params.find("checkInDate"); it != params.end() && it->is_string())
            screen->checkInDate = it->get<std::string>();
        if (auto it = params.find("checkOutDate"); it != params.end() && it->is_string())
            screen->checkOutDate = it->get<std::string>();
        return screen;
    });
    // The opener hands the hotel and the rate on the screen it gets back; the stay and the prepaid
    // flag come with the values.
    registry.add(screens::kHotelFillOrder, [](const fnd::Value& params) -> std::shared_ptr<ui::ViewController> {
        auto screen = KXHotelFillOrderViewController::create();
        applyTheme(*screen, params);
        if (auto it = params.find("checkInDate"); it != params.end() && it->is_string())
            screen->checkInDate = it->get<std::string>();
        if (auto it = params.find("checkOutDate"); it != params.end() && it->is_string())
            screen->checkOutDate = it->get<std::string>();
        if (auto it = params.find("isPrePay"); it != params.end() && it->is_boolean())
            screen->isPrePay = it->get<bool>();
        return screen;
    });
    // The opener hands the hotel on the screen it gets back.
    registry.add(screens::kHotelReview, [](const fnd::Value& params) -> std::shared_ptr<ui::ViewController> {
        auto screen = KXHotelReviewViewController::create();
        applyTheme(*screen, params);
        return screen;
    });
}
