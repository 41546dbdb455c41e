#pragma once
#include <memory>
#include <string>
#include <vector>

#include "flight/Screens.h"
#include "flower/Screens.h"
#include "kit/AppShell.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/services/ServiceLog.h"
#include "platform/testing/PaymentProcessor.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/routes/Payment.h"
#include "shell/KXAppDelegate.h"
#include "support/AppTestEnv.h"

// The flower screens' fixture: the flower and flight screens registered by name, the payment
// stand-ins settling with the sandbox, the shell's sign-in presenter recorded.
class FlowerTestEnv : public AppTestEnv {
protected:
    struct Shell : AppShell {
        int logins = 0;
        // Counts the call instead of opening a sign-in screen, so a test can tell that signing in
        // was asked for.
        void loadLoginView() override { ++logins; }
        void dismissLoadHub() override { KXLoadHubView::dismiss(); }
    };
    static constexpr const char* kMember = "100862";   // a personal member without flower orders
    static constexpr const char* kManager = "200501";  // the enterprise account (enterprise 20150408)
    static constexpr const char* kCategoryPath = "/category/queryCategory.action";
    static constexpr const char* kSearchPath = "/product/searchProduct.action";
    static constexpr const char* kDetailPath = "/product/getProductInfo.action";
    static constexpr const char* kAddPath = "/order/addFlowerOrder.action";
    static constexpr const char* kListPath = "/order/orderList.action";
    static constexpr const char* kCancelPath = "/order/cancelOrder.action";
    static constexpr const char* kDeletePath = "/order/deleteOrder.action";
    static constexpr const char* kProvincePath = "/flower/v2/api/products/AreaCagegory";
    static constexpr const char* kAreaPath = "/flower/v2/api/products/AreaSubCategory";

    std::shared_ptr<Shell> shell = std::make_shared<Shell>();
    std::shared_ptr<KXAppDelegate> delegate;

    void SetUp() override {
        AppTestEnv::SetUp();
        AppShell::setShared(shell);
        registerFlowerScreens();
        registerFlightScreens();
        delegate = KXAppDelegate::create();
        ui::Application::shared().delegate = delegate;
        testing::connectPaymentServices();
    }
    void TearDown() override {
        testing::disconnectPaymentServices();
        // The application lets go of the delegate before it is released here, and the base
        // environment is taken down last, after everything built on it.
        ui::Application::shared().delegate = nullptr;
        delegate.reset();
        AppShell::setShared(nullptr);
        AppTestEnv::TearDown();
    }

    // drawnTextFault gives an empty text when it finds nothing wrong, so empty means shown.
    bool shows(const std::string& text) { return driver().drawnTextFault(text).empty(); }
    // Waits for the loading indicator to be down, then taps.
    bool tapWhenFree(const std::string& text) {
        // The result of the wait is not used: the tap is tried in any case, and its own result
        // tells the caller.
        until([] { return loadingDone(); });
        driver().wait(0.5);
        return tapText(text);
    }
    bool tapIdWhenFree(const std::string& id) {
        until([] { return loadingDone(); });
        driver().wait(0.5);
        return tapId(id);
    }
    // The text of the label with this test id.
    std::string labelText(const std::string& id) {
        auto label = std::dynamic_pointer_cast<ui::Label>(driver().findByTestId(id));
        return label ? label->text() : "<none>";
    }
};
