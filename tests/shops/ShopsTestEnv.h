#pragma once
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

    // Whether the member sees the text whole.
    bool shows(const std::string& text) { return driver().drawnTextFault(text).empty(); }
    bool idle() { return loadingDone(); }
};
