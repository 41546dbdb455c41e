#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/KXLocationManager.h"
#include "hotel/KXHotelCityInfo.h"
#include "hotel/KXHotelMainViewController.h"
#include "hotel/detail/KXHotelListViewController.h"
#include "hotel/search/KXHotelCondition.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/AppFolders.h"
#include "platform/services/LocationStandIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/AppTestEnv.h"

// The hotel fixture: the device in Shenzhen (2026-01-01 on the manual clock), a fresh location
// service and the bundled city file installed as at the app's first start.
class HotelTestEnv : public AppTestEnv {
protected:
    static constexpr const char* kSearchPath = "/product/searchProduct.action";
    static constexpr const char* kCityListPath = "/hotel/v2/api/hotels/hotel_geo_data_get";
    static constexpr const char* kShenzhenId = "103";
    static constexpr const char* kGuangzhouId = "104";

    void SetUp() override {
        AppTestEnv::SetUp();
        sdk::DevicePosition::reset();
        KXLocationManager::resetShared();
        KXHotelCityInfo::registerDefaultCitys();
    }

    void TearDown() override {
        KXLocationManager::resetShared();
        sdk::DevicePosition::reset();
        AppTestEnv::TearDown();
    }

    // The app's own answer to -1 and 918 takes the loading indicator down, as the shell does.
    struct HotelHubSeam : RecordingSeam {
        void dismissLoadHub() override {
            RecordingSeam::dismissLoadHub();
            KXLoadHubView::dismiss();
        }
    };
    void answerCentrallyAsTheApp() {
        seam = std::make_shared<HotelHubSeam>();
        AppSeam::setShared(seam);
    }

    std::filesystem::path cityFile() const { return fnd::AppFolders::documents() / "hotel_city.plist"; }

    // The search page as the earn tab opens it, once its city row shows an answer.
    std::shared_ptr<KXHotelMainViewController> openSearchPage() {
        auto page = KXHotelMainViewController::create();
        page->navbarTheme = 2;
        show(page);
        EXPECT_TRUE(until([&] { return page->cityCellDisplay != KXHotelMainViewController::kLocating; }));
        driver().wait(0.5);
        return page;
    }

    // A condition in a city of the bundled file.
    static std::shared_ptr<KXHotelCondition> conditionIn(const std::string& cityName) {
        auto condition = KXHotelCondition::create();
        auto city = KXHotelCityInfo::create();
        city->cityName = cityName;
        city->updateInfo();
        condition->setCityInfo(city);
        return condition;
    }

    // The result list opened for a condition, once its first page is in.
    std::shared_ptr<KXHotelListViewController> openList(const std::shared_ptr<KXHotelCondition>& condition,
                                                        bool near = false) {
        auto list = KXHotelListViewController::create();
        list->condition = condition;
        list->searchCheckInDate = "2026-01-05";
        list->searchCheckOutDate = "2026-01-07";
        list->searchNear = near;
        show(list);
        EXPECT_TRUE(untilSettled([&] { return !list->loading; }));
        return list;
    }

    // The expanded request of the last search, parsed.
    fnd::Value expandedSent() {
        auto parsed = fnd::json::parse(sent(kSearchPath, "expandedRequest"));
        return parsed ? *parsed : fnd::Value();
    }

    std::string labelText(const std::string& testId) {
        auto label = std::dynamic_pointer_cast<ui::Label>(driver().findByTestId(testId));
        return label ? label->text() : std::string("<none>");
    }
};
