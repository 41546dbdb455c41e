#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Taxi/KXTaxiAddOrderRequest.h"
#include "core/KXLocationManager.h"
#include "kit/AppShell.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/KXNavigationController.h"
#include "kit/TabContainer.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/LocationStandIn.h"
#include "platform/services/PayStandIn.h"
#include "platform/services/ServiceLog.h"
#include "platform/testing/PaymentProcessor.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/routes/Payment.h"
#include "shell/KXAppDelegate.h"
#include "support/AppTestEnv.h"

// The taxi screens' fixture: a signed-in member, the device in Shenzhen, four tab stacks the taxi
// screens rebuild (tab 2 earn, tab 3 mine), the payment stand-ins settling with the sandbox, and
// rides placed with the sandbox's ride partner as the progress screen places them.
class TaxiTestEnv : public AppTestEnv {
protected:
    struct Tabs : TabContainer {
        std::vector<std::shared_ptr<ui::NavigationController>> navs;
        testing::App* app = nullptr;
        uint64_t selected = 2;
        bool barShown = true;
        void setTabbarShow(bool show) override { barShown = show; }
        void setCurrentSelectIndex(uint64_t index) override {
            selected = index;
            if (app && index < navs.size()) app->setRoot(navs[index]);
        }
        uint64_t currentSelectIndex() const override { return selected; }
        void setStatusAtIndex(bool, uint64_t) override {}
        std::shared_ptr<ui::NavigationController> navigationControllerAt(uint64_t index) const override {
            return index < navs.size() ? navs[index] : nullptr;
        }
    };
    struct Shell : AppShell {
        std::shared_ptr<Tabs> tabs = std::make_shared<Tabs>();
        std::shared_ptr<TabContainer> tabContainer() override { return tabs; }
        void dismissLoadHub() override { KXLoadHubView::dismiss(); }
    };
    // Takes the loading indicator down when told to, as the app's shell does.
    struct ShellSeam : RecordingSeam {
        void dismissLoadHub() override {
            RecordingSeam::dismissLoadHub();
            KXLoadHubView::dismiss();
        }
    };

    static constexpr const char* kMember = "100862";  // no rides of its own yet
    static constexpr const char* kInfoPath = "/traffic/didi/getDidiOrderInfo.action";
    static constexpr const char* kAddPath = "/order/addOrder.action";
    static constexpr const char* kCancelPath = "/order/cancelOrder.action";
    static constexpr const char* kListPath = "/order/queryOrderList.action";
    static constexpr const char* kAgainPath = "/traffic/didi/callCarAgain.action";
    static constexpr const char* kOrderInfoPath = "/order/getOrderInfo.action";
    static constexpr const char* kSuggestPath = "/traffic/didi/suggestAddress.action";
    static constexpr const char* kRulePath = "/traffic/didi/getCityRuleList.action";
    static constexpr const char* kFeePath = "/traffic/didi/calcuateCarFee.action";
    static constexpr const char* kCheckPath = "/traffic/didi/checkUserDidiPermission.action";

    std::shared_ptr<Shell> shell = std::make_shared<Shell>();
    std::shared_ptr<KXAppDelegate> delegate;

    void SetUp() override {
        AppTestEnv::SetUp();
        seam = std::make_shared<ShellSeam>();
        AppSeam::setShared(seam);
        AppShell::setShared(shell);
        shell->tabs->app = app.get();
        sdk::DevicePosition::reset();
        KXLocationManager::resetShared();
        sdk::resetLaunchServices();
        sdk::ServiceLog::clear();
        delegate = KXAppDelegate::create();
        ui::Application::shared().delegate = delegate;
        testing::connectPaymentServices();
    }

    void TearDown() override {
        testing::disconnectPaymentServices();
        ui::Application::shared().delegate = nullptr;
        delegate.reset();
        for (auto& n : shell->tabs->navs) n->setViewControllers({}, false);
        shell->tabs->navs.clear();
        AppShell::setShared(nullptr);
        sdk::DevicePosition::reset();
        KXLocationManager::resetShared();
        sdk::resetLaunchServices();
        AppTestEnv::TearDown();
    }

    // Four tab stacks with a root each; `screen` goes on top of the earn tab's, which is shown.
    void showOnEarnTab(const std::shared_ptr<ui::ViewController>& screen) {
        auto& navs = shell->tabs->navs;
        navs.clear();
        for (const char* title : {"商城", "店铺", "赚现金券", "我的"}) {
            auto root = KXMallViewBaseController::create();
            root->setTitle(title);
            navs.push_back(ui::NavigationController::createWithRoot<KXNavigationController>(root));
        }
        nav = navs[2];
        shell->tabs->selected = 2;
        app->setRoot(nav);
        driver().wait(0.5);
        if (screen) nav->pushViewController(screen, false);
        driver().wait(0.5);
    }
    std::shared_ptr<ui::NavigationController> tab(uint64_t i) { return shell->tabs->navs.at(i); }
    template <class T>
    std::shared_ptr<T> topOf(uint64_t i) {
        return std::dynamic_pointer_cast<T>(tab(i)->topViewController());
    }

    // Places a ride as the progress screen does: from Shenzhen's civic centre to the north station
    // with a fast car (the sandbox prices it: 35.35).
    std::shared_ptr<KXTaxiOrder> placeRide() {
        auto request = KXTaxiAddOrderRequest::create();
        request->param = KXTaxiAddOrderParam::create();
        auto& p = *request->param;
        p.cityCode = "340";
        p.ruleCode = "301";
        p.ruleName = "快车";
        p.callCarType = "0";
        p.carTypeCode = "600";
        p.startLatitude = "22.543099";
        p.startLongitude = "114.057868";
        p.startAddressName = "市民中心";
        p.endLatitude = "22.609725";
        p.endLongitude = "114.029113";
        p.endAddressName = "深圳北站";
        auto out = sendAndWait(request);
        auto reply = out->result.as<KXTaxiAddOrderResponse>();
        EXPECT_TRUE(reply && reply->order) << (out->error ? out->error->domain : "");
        return reply ? reply->order : nullptr;
    }

    // The app-clock times (seconds) of the partner's status queries since the last clear.
    std::vector<double> queryTimes() {
        std::vector<double> times;
        for (const auto& r : server->requestsTo(kInfoPath)) times.push_back(std::stod(r.field("timestamp")) / 1000.0);
        return times;
    }
    // Runs the app clock on, replies arriving, until `seconds` have passed.
    void runFor(double seconds) {
        double end = clock->now() + seconds;
        driver().waitUntil([&] { return clock->now() >= end; }, seconds + 1);
    }
    bool shows(const std::string& text) { return driver().drawnTextFault(text).empty(); }
    // Taps a view once the loading indicator, which covers the window while a query is out, is gone.
    bool tapWhenFree(const std::string& id) {
        driver().waitUntil([] { return !KXLoadHubView::isShowing(); }, 15);
        return tapId(id);
    }
    // The member's wallet is empty: the cashier offers the outside pay ways.
    void emptyWallet(const std::string& member) { sandbox::setWalletCents(*server, member, 0); }
    // The latest entry of the services' log that starts with prefix.
    static std::string logged(const std::string& prefix) {
        const auto& entries = sdk::ServiceLog::entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->starts_with(prefix)) return *it;
        return "<none>";
    }
};
