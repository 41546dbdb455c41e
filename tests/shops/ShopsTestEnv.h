#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include "core/KXLocationManager.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/services/LocationStandIn.h"
#include "shops/Screens.h"
#include "support/AppTestEnv.h"

// The partner shops' fixture: the device in Shenzhen with a fresh location service, the shops'
// screens registered, and the paths their requests reach on the sandbox.
class ShopsTestEnv : public AppTestEnv {
protected:
    static constexpr const char* kListPath = "/mall/v2/api/merchant/merchant_list";
    static constexpr const char* kCategoryPath = "/mall/v2/api/merchant/merchantCategory";
    static constexpr const char* kCityPath = "/mall/v2/api/merchant/merchant_city_list";
    static constexpr const char* kDetailPath = "/mall/v2/api/merchant/get_merchant_info";
    static constexpr const char* kGroupOrdersPath = "/meituan/orderList.action";
    static constexpr const char* kVoucherPath = "/mall/v2/api/voucher/add_voucher";
    static constexpr const char* kCopywritingPath = "/mall/v2/api/default/get_copywriting";

    void SetUp() override {
        AppTestEnv::SetUp();
        sdk::DevicePosition::reset();
        KXLocationManager::resetShared();
        registerShopsScreens();
    }

    void TearDown() override {
        KXLocationManager::resetShared();
        sdk::DevicePosition::reset();
        AppTestEnv::TearDown();
    }

    // A reply the app handles itself (-1, 918): only the shell takes the indicator down, and the
    // tests' seam just records; waits until the app asked for that, then takes it down.
    bool centrallyDismissed() {
        bool asked =
            until([&] { return std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end(); });
        KXLoadHubView::reset();
        seam->calls.clear();
        return asked;
    }
    // Whether the member sees the text whole.
    bool shows(const std::string& text) { return driver().drawnTextFault(text).empty(); }
    bool idle() { return loadingDone(); }
};
