/*
 * Starts the application, then carries events between the platform, the outside services and the
 * screens. didFinishLaunching installs the Shell, registers the screens, sets up the services,
 * makes the window and picks the root controller, and later steps rely on earlier ones. Lower
 * layers reach the delegate through Shell, while addresses, pushes and alert taps arrive through
 * its callbacks. State is shared through UserDefaults, notifications and the controllers held
 * here; baseContentView stays null until loadContentView has run. logoutFinished clears the
 * session's part of that state.
 */
#include "shell/KXAppDelegate.h"

#include "core/views/ControlCommon.h"

#include <algorithm>

#include "HttpKit/Cart/KXGetCartGoodsAmountRequest.h"
#include "HttpKit/Promotion/KXGetRedpacketCountReq.h"
#include "HttpKit/Shell/KXCheckReviewStatusReq.h"
#include "HttpKit/Shell/KXReportPushChannelIdReq.h"
#include "account/KXLoginV2ViewController.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "account/membership/Screens.h"
#include "core/AppInfo.h"
#include "core/AppSeam.h"
#include "core/Constants.h"
#include "core/DVHttpManager.h"
#include "core/KXUserInfo.h"
#include "flight/Screens.h"
#include "flower/Screens.h"
#include "hotel/KXHotelCityInfo.h"
#include "hotel/Screens.h"
#include "insurance/Screens.h"
#include "kit/AppShell.h"
#include "kit/DVAppStoreHelper.h"
#include "kit/ImageCache.h"
#include "kit/KXNavigationController.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/KXLoadHubView.h"
#include "local/Screens.h"
#include "mall/Screens.h"
#include "member/KXBusinessCardInfo.h"
#include "member/Screens.h"
#include "mine/Screens.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "promotion/Screens.h"
#include "shell/KXGuideViewController.h"
#include "shell/KXTabbarViewController.h"
#include "shell/TileFallView.h"
#include "shops/Screens.h"
#include "taxi/Screens.h"
#include "traveller/Screens.h"

#if __has_include("core/KXLocationManager.h")
#include "core/KXLocationManager.h"
#define VT_HAVE_LOCATION_MANAGER 1
#endif

namespace {

constexpr int kRemoteLoginTag = 0;
constexpr int kUpgradeTag = 918;
constexpr int kPushTag = 10;

std::function<void()>& relocateHook() {
    static std::function<void()> hook;
    return hook;
}

// How the request layer and the screens reach the shell.
class Shell : public AppShell {
public:
    // The delegate is looked up at call time rather than stored, so the call does nothing when the
    // application has no delegate of this type.
    void loginOther(bool show) override {
        if (auto d = KXAppDelegate::shared()) d->loginOther(show);
    }
    void showUpGrade() override {
        if (auto d = KXAppDelegate::shared()) d->showUpGrade();
    }
    void dismissLoadHub() override { KXLoadHubView::dismiss(); }
    void loadLoginView() override {
        if (auto d = KXAppDelegate::shared()) d->loadLoginView();
    }
    void loadContentView(bool animated) override {
        if (auto d = KXAppDelegate::shared()) d->loadContentView(animated);
    }
    void showStarAnimation() override {
        if (auto d = KXAppDelegate::shared()) d->showStarAnimation();
    }
    void logoutFinished() override {
        if (auto d = KXAppDelegate::shared()) d->logoutFinished();
    }
    // Null without a delegate and also before loadContentView has made the tab container, for
    // instance when the guide is the first root, so callers must check.
    std::shared_ptr<TabContainer> tabContainer() override {
        if (auto d = KXAppDelegate::shared()) return d->baseContentView;
        return nullptr;
    }
    void updateViewWithShopcarCount(int64_t count) override {
        if (auto d = KXAppDelegate::shared()) d->updateViewWithShopcarCount(count);
    }
};

// Push alerts and the payload each one shows.
std::vector<std::pair<std::weak_ptr<ui::AlertView>, fnd::Value>>& pushAlerts() {
    // Holding the alerts weakly lets a dismissed one be destroyed; its entry then expires and is
    // dropped when the next push arrives.
    static std::vector<std::pair<std::weak_ptr<ui::AlertView>, fnd::Value>> alerts;
    return alerts;
}

}  // namespace

KXAppDelegate::KXAppDelegate() = default;
KXAppDelegate::~KXAppDelegate() = default;

std::shared_ptr<KXAppDelegate> KXAppDelegate::shared() {
    return std::dynamic_pointer_cast<KXAppDelegate>(ui::Application::shared().delegate);
}

void KXAppDelegate::initialize() { fnd::UserDefaults::standard().registerDefaults(fnd::Value{{kCurrentCity, "深圳"}}); }

void KXAppDelegate::setRelocateHook(std::function<void()> hook) { relocateHook() = std::move(hook); }

void KXAppDelegate::installSeam() { AppShell::setShared(std::make_shared<Shell>()); }

bool KXAppDelegate::didFinishLaunching(ui::Application& app, const fnd::Value& options) {
    installBarAppearance();
    initialize();
    installSeam();
    // The list is static and outlives a delegate, so a second launch in the same process, as in a
    // test, must start empty.
    pushAlerts().clear();
    // Each feature registers the screens lower features open by name.
    registerTravellerScreens();
    registerMembershipScreens();
    registerMallScreens();
    registerMemberScreens();
    registerFlightScreens();
    registerHotelScreens();
    registerFlowerScreens();
    registerTaxiScreens();
    registerInsuranceScreens();
    registerPromotionScreens();
    registerShopsScreens();
    registerLocalScreens();
    registerMineScreens();
    auto weak = weakSelf<KXAppDelegate>();

    app.statusBarHidden = false;
    app.statusBarStyle = 0;
    // The weak pointer keeps this delayed task from prolonging the delegate's life; if the
    // delegate is gone after one second, monitoring is not started.
    fnd::Queue::main().after(1.0, [weak] {
        if (auto s = weak.lock()) s->getNetWork();
    });
    showRemoteLoginAlert = false;

    mapManager = sdk::MapManager::make();
    mapManager->start(kMapLicenceKey, std::weak_ptr<sdk::MapManagerDelegate>(self<KXAppDelegate>()));

    auto& social = sdk::SocialService::shared();
    social.setShareAppKey(kAnalyticsAppKey());
    social.startAnalytics(kAnalyticsAppKey(), 1, kAnalyticsChannelId);
    social.setAppVersion(AppInfo::shortVersion());
    social.setWXAppId(kWechatAppId(), kWechatAppSecret(), kShareRedirectURL);
    social.hideNotInstalledPlatforms({"qq", "qzone", "wxsession", "wxtimeline"});
    social.openSinaSSO(kShareRedirectURL);
    social.setQQSupportWebView(false);
    social.setQQAppId(kQQAppId(), kQQAppKey(), kShareRedirectURL);
    sdk::QQService::shared().createAuthorization(kQQAppId());
    sdk::WeChatService::shared().registerApp(kWechatAppId());

    KXHotelCityInfo::registerDefaultCitys();

    // A host (the simulator, a test) may already have made the key window of its screen.
    window = app.keyWindow();
    if (!window) {
        window = ui::Window::create();
        app.addWindow(window);
    }
    window->setBackgroundColor(gfx::Color::white());
    window->makeKeyAndVisible();

    chooseRootController();
    DVAppStoreHelper::defaultAppStoreHelper().checkForceupdate();
    registerRemoteNotification();
    auto& push = sdk::PushService::shared();
    push.registerChannel(options, kPushApiKey(), 1, false);
    push.delegate = std::weak_ptr<sdk::PushServiceDelegate>(self<KXAppDelegate>());
    checkReviewStatus();
    // When a push opened the application, its payload sits in the launch options. It is handled
    // last, so that the window and, once the guide has been seen, the tab container exist before
    // its alert shows.
    if (options.is_object()) {
        auto it = options.find(kLaunchOptionsRemoteNotificationKey);
        if (it != options.end() && it->is_object()) handleRemoteNotifcation(*it);
    }
    return true;
}

void KXAppDelegate::chooseRootController() {
    auto& defaults = fnd::UserDefaults::standard();
    // The flag's key contains the version, so a new version shows the guide once. It is set as
    // soon as the guide becomes the root, which means a guide left half way does not return at the
    // next launch.
    std::string key = "Guidance" + AppInfo::shortVersion();
    if (defaults.boolean(key)) {
        loadContentView(true);
        showStarAnimation();
        return;
    }
    ui::Application::shared().statusBarHidden = true;
    window->setRootViewController(KXGuideViewController::create());
    defaults.setBool(key, true);
    defaults.synchronize();
}

void KXAppDelegate::registerRemoteNotification() {
    using namespace ui::RemoteNotificationType;
    ui::Application::shared().registerForRemoteNotifications(Badge | Sound | Alert);
}

void KXAppDelegate::didRegisterForRemoteNotifications(ui::Application&, const std::string& deviceToken) {
    // The token is registered before the channel is bound; the answer to the binding comes back
    // through onMethod as "bind".
    auto& push = sdk::PushService::shared();
    push.registerDeviceToken(deviceToken);
    push.bindChannel();
}

void KXAppDelegate::onMethod(const std::string& method, const fnd::Value& response) {
    if (method != "bind") return;
    reportPushChannelIdUserId(fnd::stringOrNothing(response, "channel_id"), fnd::stringValue(response, "user_id"));
}

void KXAppDelegate::reportPushChannelIdUserId(const std::optional<std::string>& channelId,
                                              const std::string& pushUserId) {
    auto user = KXUserInfo::getUserInfo();
    // A report needs a stored member with an id and a channel id. A binding that completes before
    // sign-in is therefore not reported from here.
    if (!user || !fnd::hasLength(user->userId) || !channelId) return;
    auto req = KXReportPushChannelIdReq::create();
    req->channelid = channelId;
    req->user_id = user->userId;
    req->baidu_user_id = pushUserId;
    req->sendReuqest([](const RequestResult&, const std::optional<fnd::Error>&) {});
}

void KXAppDelegate::didBecomeActive(ui::Application& app) {
    app.setApplicationIconBadgeNumber(0);
    sdk::SocialService::shared().applicationDidBecomeActive();
    updateLocationinfo();
}

void KXAppDelegate::updateLocationinfo() {
    // Counted before either path is taken, so the number grows with each activation and sign-out
    // even when no location service is present.
    ++relocations;
    if (relocateHook()) {
        relocateHook()();
        return;
    }
#ifdef VT_HAVE_LOCATION_MANAGER
    auto manager = KXLocationManager::sharedManager();
    manager->clearAddressInfo();
    manager->getCacheAddressInfo(nullptr);
#endif
}

void KXAppDelegate::getNetWork() {
    sdk::ReachabilityMonitor::shared().startMonitoring();
    // The status every screen reads (the merchant list's no-network page among them) is undetermined
    // until this runs.
    net::Reachability::shared().start();
}

void KXAppDelegate::didReceiveMemoryWarning(ui::Application&) {
    fprintf(stderr, "applicationDidReceiveMemoryWarning\n");
}

// URL callbacks.

bool KXAppDelegate::openURL(ui::Application&, const std::string& url, const std::string&) {
    return applicationOpenURL(url);
}

// Both URL entry points end here. SocialPlatform and Social break out of the switch to the shared
// social service, and the result tells the caller whether the address was accepted.
bool KXAppDelegate::openRoutedURL(UrlRoute route, const std::string& url) {
    switch (route) {
        case UrlRoute::WalletResult:
            // The answer is true once the address has been handed over; the payment result itself
            // travels by notification.
            parse(url);
            return true;
        case UrlRoute::WeChat:
            return sdk::WeChatService::shared().handleOpenURL(url, this);
        case UrlRoute::QQ:
            return sdk::QQService::shared().handleOpenURL(url);
        case UrlRoute::AppScheme:
            return handleOpenAppWithUrl(url);
        case UrlRoute::SocialPlatform:
        case UrlRoute::Social:
            break;
    }
    return sdk::SocialService::shared().handleOpenURL(url);
}

bool KXAppDelegate::applicationOpenURL(const std::string& url) {
    return openRoutedURL(openURLRoute(url, kWechatAppId(), kQQAppId(), kAppScheme), url);
}

bool KXAppDelegate::applicationHandleOpenURL(const std::string& url) {
    // Unlike applicationOpenURL, this passes just the WeChat id to the route choice, so the QQ id
    // and the application's own scheme play no part.
    return openRoutedURL(handleURLRoute(url, kWechatAppId()), url);
}

void KXAppDelegate::parse(const std::string& url) {
    // Wallet and WeChat payments are posted under one notification name. The kind in the user info
    // tells them apart, and observers must read it before using the object: here that is an
    // fnd::Value, from onResp a WeChatResponse.
    sdk::WalletService::shared().processOrderWithPaymentResult(url, [](const fnd::Value& result) {
        fnd::NotificationCenter::defaultCenter().post(kAlipayResultNotification, std::make_shared<fnd::Value>(result),
                                                      fnd::Value{{kPaymentResultKind, kPaymentResultOfWallet}});
    });
}

bool KXAppDelegate::handleOpenAppWithUrl(const std::string&) { return false; }

void KXAppDelegate::onResp(const std::shared_ptr<sdk::WeChatResponse>& resp) {
    if (!resp) return;
    if (resp->kind == sdk::WeChatResponse::Kind::Pay)
        fnd::NotificationCenter::defaultCenter().post(kAlipayResultNotification, resp,
                                                      fnd::Value{{kPaymentResultKind, kPaymentResultOfWeChat}});
    else if (resp->kind == sdk::WeChatResponse::Kind::Auth)
        fnd::NotificationCenter::defaultCenter().post(kWeixinLoginNotification, resp);
}

void KXAppDelegate::didReceiveRemoteNotification(ui::Application&, const fnd::Value& payload) {
    handleRemoteNotifcation(payload);
}

void KXAppDelegate::handleRemoteNotifcation(const fnd::Value& payload) {
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    sdk::PushService::shared().handleNotification(payload);
    fnd::UserDefaults::standard().setObject(kRemoteNotificationUserInfo, payload);
    auto alert = ui::AlertView::createWith(fnd::stringValue(payload, "title"), fnd::stringValue(payload, "description"),
                                           std::weak_ptr<ui::AlertViewDelegate>(self<KXAppDelegate>()),
                                           std::string("忽略"), {"去逛逛"});
    alert->tag = kPushTag;
    // Each alert keeps its own payload, so several alerts each route theirs.
    auto& alerts = pushAlerts();
    // Entries whose alert is gone are dropped before the new one is added, so the list does not
    // grow with each push received.
    alerts.erase(std::remove_if(alerts.begin(), alerts.end(), [](auto& p) { return p.first.expired(); }), alerts.end());
    alerts.emplace_back(alert, payload);
    alert->show();
}

// Session.

void KXAppDelegate::loadLoginView() {
    auto nav = KXNavigationController::createWithRootViewController(KXLoginV2ViewController::create());
    baseLoginView = nav;
    if (!window) return;
    // Climbs to the topmost presented controller, because one that is already presenting cannot
    // present another. If the root shows B and B shows C, the sign-in page is presented from C.
    auto host = window->rootViewController();
    while (host && host->presentedViewController()) host = host->presentedViewController();
    if (host) host->presentViewController(nav, true);
}

void KXAppDelegate::loadContentView(bool) {
    if (baseLoginView) {
        if (auto presenter = baseLoginView->presentingViewController()) presenter->dismissViewController(false);
        baseLoginView = nullptr;
    }
    baseContentView = KXTabbarViewController::create();
    if (window) window->setRootViewController(baseContentView);
}

void KXAppDelegate::showStarAnimation() {
    if (!window) return;
    gfx::Rect frame = MainScreen::bounds();
    auto tiles = TileFallView::createWithFrameDelegate(frame, std::make_shared<TileTransition>());
    if (!tiles) return;
    tiles->setTransitionFrameInterval(2);
    window->addSubview(tiles);
    tiles->startTransition();
}

void KXAppDelegate::loginOther(bool) {
    // Several requests may report the same remote sign-in at once. The flag lets the first show
    // the alert and is cleared when a button is tapped, so later reports are ignored until then.
    if (showRemoteLoginAlert) return;
    showRemoteLoginAlert = true;
    auto alert = ui::AlertView::createWith("", "您的账号在其它地方登录，如非本人操作，建议修改密码。",
                                           std::weak_ptr<ui::AlertViewDelegate>(self<KXAppDelegate>()),
                                           localizedString("cancel"), {localizedString("done")});
    alert->tag = kRemoteLoginTag;
    alert->show();
}

void KXAppDelegate::showUpGrade() {
    auto alert = ui::AlertView::createWith("", "您还不是正式会员哦，升级正式会员享受无限优惠!",
                                           std::weak_ptr<ui::AlertViewDelegate>(self<KXAppDelegate>()),
                                           localizedString("cancel"), {localizedString("done")});
    alert->tag = kUpgradeTag;
    alert->show();
}

void KXAppDelegate::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    bool other = index != alert.cancelButtonIndex;
    switch (alert.tag) {
        case kRemoteLoginTag:
            showRemoteLoginAlert = false;
            // The local session ends on either button; the accepting one then opens the sign-in
            // page. Signing out first means that page does not open over a leftover session.
            logoutFinished();
            if (other) loadLoginView();
            break;
        case kUpgradeTag:
            if (other && window) {
                upgradeView = KXNavigationController::createWithRootViewController(
                    KXUpdateToOfficialUserViewController::create());
                auto host = window->rootViewController();
                while (host && host->presentedViewController()) host = host->presentedViewController();
                if (host) host->presentViewController(upgradeView, true);
            }
            break;
        case kPushTag: {
            std::optional<fnd::Value> payload;
            // The entry is found by comparing addresses. For a destroyed alert lock gives null,
            // which cannot equal the tapped one.
            for (auto& [weakAlert, p] : pushAlerts())
                if (weakAlert.lock().get() == &alert) payload = p;
            if (!other || !baseContentView) break;
            // Another push may have overwritten the stored payload since. If A arrives and then B,
            // the key holds B; accepting A's alert puts A back before the tab container is told to
            // act.
            if (payload) fnd::UserDefaults::standard().setObject(kRemoteNotificationUserInfo, *payload);
            baseContentView->handleRemoteNotifionInfo();
            break;
        }
        default:
            break;
    }
}

void KXAppDelegate::logoutFinished() {
    auto& d = fnd::UserDefaults::standard();
    // Member data is cleared key by key, so a new key that belongs to a member has to be added
    // here or it survives sign-out. Values not tied to a member, such as the guide flag and
    // kReviewed, are left alone.
    d.setBool(kIsLogin, false);
    d.setBool(kShoppingCarHasNew, false);
    d.remove(kUserInfo);
    d.setString(kCurrentCity, "深圳");
    d.remove(kLastStartCity);
    d.remove(kLastComeCity);
    d.setString(kHotelDefCity, "深圳");
    d.remove(kUserLocation);
    d.remove(kUserAddress);
    d.remove(kHotelCheckOutDate);
    d.remove(kHotelCheckInDate);
    d.remove(kHotelCityInfoUpdate);
    d.remove("kInvoiceTitles");
    d.remove(kRemoteNotificationUserInfo);
    d.remove(kToken);
    forgetFlightMember();
    // The session token itself lives in the keychain store.
    KXUserInfo::setStoredToken(std::nullopt);
    d.synchronize();
    KXBusinessCardInfo::cleanCache();
    // Posted after the defaults and the token are cleared, so observers that read them again find
    // the signed-out state.
    fnd::NotificationCenter::defaultCenter().post(kLoginSuccNotification);
    updateLocationinfo();
    DVHttpManager::getInstantane().cancelAll();
    DVHttpManager::getInstantane().cleanCache();
    ImageCache::clearMemory();
    // Pictures on disk survive a sign-out until they reach the limit; the memory copies are
    // dropped each time.
    if (ImageCache::diskBytes() >= ImageCache::kDiskLimit) ImageCache::clearDisk();
}

void KXAppDelegate::updateViewWithShopcarCount(int64_t count) {
    // Index 3 is the cart's tab: a count of 2 turns its dot on, 0 turns it off. Before the tab
    // container exists the count is dropped.
    if (baseContentView) baseContentView->setStatusAtIndex(count > 0, 3);
}

void KXAppDelegate::checkHasNewRedpacket() {
    auto& d = fnd::UserDefaults::standard();
    if (!d.boolean(kIsLogin)) return;
    auto weak = weakSelf<KXAppDelegate>();
    // The red-packet count is requested just when kIsShowRedpacket is set; the cart amount below
    // is requested either way.
    if (d.boolean(kIsShowRedpacket)) {
        auto req = KXGetRedpacketCountReq::create();
        req->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>& error) {
            auto self = weak.lock();
            auto reply = r.as<KXGetRedpacketCountResp>();
            if (self && !error && reply) self->updateViewWithRedpacketCount(reply->count);
        });
    }
    auto cart = KXGetCartGoodsAmountRequest::create();
    cart->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>& error) {
        auto self = weak.lock();
        auto reply = r.as<KXGetCartGoodsAmountResponse>();
        // An amount of 0 leaves the flag and the dot as they are, so this reply can turn the dot
        // on but not off.
        if (!self || error || !reply || reply->amount == 0) return;
        auto& defaults = fnd::UserDefaults::standard();
        defaults.setBool(kShoppingCarHasNew, true);
        defaults.synchronize();
        self->updateViewWithShopcarCount(reply->amount);
    });
}

void KXAppDelegate::hiddenTabbar() {
    if (!window) return;
    // While the guide is the root the cast gives null and nothing is hidden.
    if (auto tabs = std::dynamic_pointer_cast<KXTabbarViewController>(window->rootViewController()))
        tabs->setTabbarShow(false);
}

void KXAppDelegate::checkReviewStatus() {
    auto& d = fnd::UserDefaults::standard();
    auto stored = d.string("BundleShortVersionString");
    std::string current = AppInfo::shortVersion();
    // stored was read before this write, so on a first launch it is still empty below and the
    // status is requested.
    if (!stored) d.setString("BundleShortVersionString", current);
    bool hasReviewed = d.object(kReviewed).has_value();
    // Skipped when an answer is already held and the running version is not newer than the stored
    // one. Equal versions compare as 0 and skip; a newer one gives a value above 0 and asks again.
    if (stored && hasReviewed && compareVersions(current, *stored) <= 0) return;
    auto req = KXCheckReviewStatusReq::create();
    req->version = current;
    req->sendReuqest([current](const RequestResult& r, const std::optional<fnd::Error>& error) {
        auto reply = r.as<KXCheckReviewStatusResp>();
        // The reply must name the version it was asked about; an error or a different version
        // keeps the previous kReviewed value.
        if (error || !reply || reply->version != current) return;
        auto& defaults = fnd::UserDefaults::standard();
        defaults.setBool(kReviewed, reply->reviewStatus);
        defaults.synchronize();
    });
}
