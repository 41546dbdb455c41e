/*
 * Plays the outside services an app talks to at launch and while running: maps, sharing and
 * analytics, chat logins, push, payments, reachability and sounds. Most calls write a line to
 * ServiceLog, which shows what the app asked for. Each shared service sits in a slot of its own
 * that is filled on first use and can be replaced through setShared. Payments ask PayStandIn for
 * the member's answer and turn it into the service's own codes, returned by URL or callback.
 * resetLaunchServices empties the slots and the log.
 */
#include "platform/services/LaunchServices.h"

#include <filesystem>

#include "platform/foundation/Queue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/services/DeviceMotion.h"
#include "platform/services/PayStandIn.h"
#include "platform/services/ServiceLog.h"

namespace sdk {

namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ",") + i;
    return out;
}

// Each type T gets a static pointer of its own, so setting one service leaves the others alone.
template <class T>
std::shared_ptr<T>& slot() {
    static std::shared_ptr<T> s;
    return s;
}

// Creates the service on first use, and again after setShared(nullptr). The reference holds only
// until the slot is replaced, unless someone else owns the service too.
template <class T>
T& sharedOf() {
    auto& s = slot<T>();
    if (!s) s = std::make_shared<T>();
    return *s;
}

std::function<std::shared_ptr<MapManager>()>& mapFactory() {
    static std::function<std::shared_ptr<MapManager>()> f;
    return f;
}

}  // namespace

// The delegate is ignored; the start succeeds at once, with nothing reported later.
bool MapManager::start(const std::string& licenceKey, std::weak_ptr<MapManagerDelegate>) {
    ServiceLog::record("map.start " + licenceKey);
    return true;
}
// An unset factory gives a plain MapManager.
std::shared_ptr<MapManager> MapManager::make() {
    if (mapFactory()) return mapFactory()();
    return std::make_shared<MapManager>();
}
void MapManager::setFactory(std::function<std::shared_ptr<MapManager>()> factory) { mapFactory() = std::move(factory); }

void SocialService::setShareAppKey(const std::string& key) { ServiceLog::record("share.appKey " + key); }
void SocialService::startAnalytics(const std::string& key, int reportPolicy, const std::string& channelId) {
    ServiceLog::record("analytics.start " + key + " policy=" + std::to_string(reportPolicy) + " channel=" + channelId);
}
void SocialService::setAppVersion(const std::string& version) { ServiceLog::record("analytics.version " + version); }
void SocialService::setWXAppId(const std::string& appId, const std::string& secret, const std::string& url) {
    // Logs only that a secret was given, not its text; setQQAppId does the same with its key.
    ServiceLog::record("share.wechat " + appId + " " + url + (secret.empty() ? "" : " secret"));
}
void SocialService::hideNotInstalledPlatforms(const std::vector<std::string>& platforms) {
    ServiceLog::record("share.hideNotInstalled " + joined(platforms));
}
void SocialService::openSinaSSO(const std::string& redirectUrl) { ServiceLog::record("share.sinaSSO " + redirectUrl); }
void SocialService::setQQSupportWebView(bool support) {
    ServiceLog::record(std::string("share.qqWebView ") + (support ? "YES" : "NO"));
}
void SocialService::setQQAppId(const std::string& appId, const std::string& appKey, const std::string& url) {
    ServiceLog::record("share.qq " + appId + " " + url + (appKey.empty() ? "" : " key"));
}
// Claims no URL: the call is logged and the answer is false.
bool SocialService::handleOpenURL(const std::string& url) {
    ServiceLog::record("share.handleOpenURL " + url);
    return false;
}
void SocialService::applicationDidBecomeActive() { ServiceLog::record("share.didBecomeActive"); }
void SocialService::beginLogPageView(const std::string& page) { ServiceLog::record("analytics.begin " + page); }
void SocialService::endLogPageView(const std::string& page) { ServiceLog::record("analytics.end " + page); }
void SocialService::event(const std::string& eventId,
                          const std::vector<std::pair<std::string, std::string>>& attributes) {
    // Event "buy" with the attribute item=3 is logged as "analytics.event buy item=3".
    std::string entry = "analytics.event " + eventId;
    for (const auto& [name, value] : attributes) entry += " " + name + "=" + value;
    ServiceLog::record(entry);
}
void SocialService::setShareContent(const std::string& setting, const std::string& value) {
    ServiceLog::record("share.set " + setting + "=" + value);
}
// Opens the sheet and, when an asker is set, passes it the platforms as one comma-separated text.
// Without an asker the sheet stays open until closeShareSheet() is called.
void SocialService::presentShareSheet(const std::string& appKey, const std::string& text, const std::string& image,
                                      const std::vector<std::string>& platforms,
                                      std::weak_ptr<ShareServiceDelegate> delegate) {
    ServiceLog::record("share.sheet " + text + " image=" + image + " platforms=" + joined(platforms));
    sheetOpen_ = true;
    sheetDelegate_ = std::move(delegate);
    // The sheet closes whichever way the member leaves the platform they chose.
    if (auto& ask = asker())
        ask(joined(platforms), [text](int code) {
            // Goes through shared() instead of this, because the answer may come after the service
            // was replaced. closeShareSheet() then does nothing unless the new service has a sheet
            // open.
            auto& service = SocialService::shared();
            if (code == kShareDone) ServiceLog::record("share.post " + text);
            service.closeShareSheet();
        });
}
void SocialService::postShare(const std::string& platform, const std::string& text, const std::string& image,
                              bool editor) {
    ServiceLog::record(std::string(editor ? "share.editor " : "share.post ") + platform + " " + text +
                       " image=" + image);
}
void SocialService::postShareReporting(const std::string& platform, const std::string& text, const std::string& image,
                                       std::function<void(int responseCode)> done) {
    ServiceLog::record("share.post " + platform + " " + text + " image=" + image);
    // The asker takes over done and decides when it runs and with which code; postResponseCode
    // plays no part then.
    if (auto& ask = asker()) return ask(platform, std::move(done));
    // Read now, so a change to postResponseCode before the loop runs does not alter this post's
    // answer.
    const int code = postResponseCode;
    fnd::RunLoop::main().post([done = std::move(done), code] {
        if (done) done(code);
    });
}
// State is cleared before the delegate is told, so the delegate may open a new sheet from its
// callback without losing it. A second close returns at once and tells no one.
void SocialService::closeShareSheet() {
    if (!sheetOpen_) return;
    sheetOpen_ = false;
    ServiceLog::record("share.sheet.closed");
    auto d = sheetDelegate_.lock();
    sheetDelegate_.reset();
    if (d) d->didCloseShareSheet();
}
void SocialService::setShakeThreshold(double threshold) {
    shakeThreshold_ = threshold;
    // to_string writes six decimals, so 1.5 becomes "1.500000" and is logged as "1.5".
    ServiceLog::record("share.shakeThreshold " + std::to_string(threshold).substr(0, 3));
}
void SocialService::registerShakeToShare(std::weak_ptr<ShareServiceDelegate> delegate) {
    // Keeps one observer per service. It has to run before the new delegate is stored, because it
    // clears shakeDelegate_ when an observer was registered.
    unregisterShakeToShare();
    shakeDelegate_ = std::move(delegate);
    // The observer finds the service through its own slot, so a replaced service stops listening.
    SocialService* me = this;
    // The lambda holds a plain pointer to this service, which is why the destructor has to remove
    // the observer.
    shakeObserver_ = DeviceMotion::addObserver([me](double g) { me->deviceShaken(g); });
    ServiceLog::record("share.shake.register");
}
void SocialService::unregisterShakeToShare() {
    // Zero stands for no observer; DeviceMotion hands out handles from 1. Calling this while
    // unregistered logs nothing.
    if (!shakeObserver_) return;
    DeviceMotion::removeObserver(shakeObserver_);
    shakeObserver_ = 0;
    shakeDelegate_.reset();
    ServiceLog::record("share.shake.unregister");
}
void SocialService::deviceShaken(double acceleration) {
    // A shake equal to the threshold counts: with a threshold of 2.0, 2.0 passes and 1.9 does not.
    if (acceleration < shakeThreshold_) return;
    auto d = shakeDelegate_.lock();
    // With the delegate gone the shake is dropped without a log line, though the observer stays
    // registered.
    if (!d) return;
    int option = d->didShakeToShare();
    ServiceLog::record("share.shake option=" + std::to_string(option));
}
// Removes the observer directly, so destroying a service logs no unregister line. This also works
// at process exit, as DeviceMotion's observers are never destroyed.
SocialService::~SocialService() {
    if (shakeObserver_) DeviceMotion::removeObserver(shakeObserver_);
}
SocialService& SocialService::shared() { return sharedOf<SocialService>(); }
namespace {
// Kept outside the service, so replacing the service through setShared leaves the asker in place.
SocialService::Asker& shareAsker() {
    static SocialService::Asker asker;
    return asker;
}
}  // namespace
void SocialService::setAsker(Asker asker) { shareAsker() = std::move(asker); }
const SocialService::Asker& SocialService::asker() { return shareAsker(); }
void SocialService::setShared(std::shared_ptr<SocialService> s) { slot<SocialService>() = std::move(s); }

namespace {
// Shared by all WeChatService objects: a service set after registerApp still answers to the
// registered id.
std::string& wechatAppId() {
    static std::string id;
    return id;
}
}  // namespace

bool WeChatService::registerApp(const std::string& appId) {
    wechatAppId() = appId;
    ServiceLog::record("wechat.register " + appId);
    return true;
}
bool WeChatService::handleOpenURL(const std::string& url, WeChatDelegate* delegate) {
    ServiceLog::record("wechat.handleOpenURL " + url);
    auto u = fnd::Url::parse(url);
    if (!u || wechatAppId().empty() || u->scheme != wechatAppId()) return false;
    auto resp = std::make_shared<WeChatResponse>();
    for (const auto& [k, v] : u->queryItems()) {
        // atoi turns a text that does not start with a number into 0.
        if (k == "ret" || k == "errCode") resp->errCode = std::atoi(v.c_str());
        if (k == "code") resp->code = v;
    }
    if (u->host == "pay")
        resp->kind = WeChatResponse::Kind::Pay;
    else if (u->host == "oauth")
        resp->kind = WeChatResponse::Kind::Auth;
    if (delegate) delegate->onResp(resp);
    return true;
}
bool WeChatService::isWXAppInstalled() { return installed; }
bool WeChatService::isWXAppSupportApi() { return supportsApi; }
// Returns whether the request was sent, not whether it was paid; the outcome comes later as a URL.
bool WeChatService::sendReq(const PayReq& req) {
    ServiceLog::record("wechat.sendPayReq prepayId=" + req.prepayId);
    // Remembered before the refusal check, so refused requests appear in payRequests too.
    payRequests.push_back(req);
    if (refusesRequests) return false;
    auto answerWith = [](const std::string& code) {
        // Builds the kind of URL handleOpenURL reads: the app id as scheme, "pay" as host, the
        // code in ret. The id is read when the answer comes, not when the request is sent.
        PayStandIn::openURL(wechatAppId() + "://pay/?returnKey=&ret=" + fnd::url::escapeComponent(code));
    };
    PayStandIn::Fields fields{{"appId", wechatAppId()},   {"partnerId", req.partnerId},
                              {"prepayId", req.prepayId}, {"nonceStr", req.nonceStr},
                              {"package", req.package},   {"timeStamp", std::to_string(req.timeStamp)},
                              {"sign", req.sign}};
    PayStandIn::answer("wechat", fields, "", [fields, answerWith](PayAnswer answer) {
        switch (answer.kind) {
            case PayAnswer::Kind::Pay:
                PayStandIn::process("wechat", fields, [answerWith](fnd::Value reply) {
                    // Starts from failure: a reply without an errCode text stays "-1", one with it
                    // passes its code on, and an empty object means paid and gives "0".
                    std::string code = "-1";
                    if (auto c = fnd::stringOrNothing(reply, "errCode")) code = *c;
                    if (reply.is_object() && reply.empty()) code = "0";
                    answerWith(code);
                });
                break;
            case PayAnswer::Kind::Cancel:
                answerWith("-2");
                break;
            case PayAnswer::Kind::Fail:
                answerWith("-1");
                break;
            case PayAnswer::Kind::Code:
                answerWith(answer.code);
                break;
        }
    });
    return true;
}
WeChatService& WeChatService::shared() { return sharedOf<WeChatService>(); }
void WeChatService::setShared(std::shared_ptr<WeChatService> s) { slot<WeChatService>() = std::move(s); }

void QQService::createAuthorization(const std::string& appId) { ServiceLog::record("qq.auth " + appId); }
bool QQService::handleOpenURL(const std::string& url) {
    ServiceLog::record("qq.handleOpenURL " + url);
    return url.rfind("tencent", 0) == 0;
}
bool QQService::isQQInstalled() { return installed; }
namespace {
std::function<void(const std::string&)>& chatViewer() {
    static std::function<void(const std::string&)> viewer;
    return viewer;
}
}  // namespace
// False means QQ is not installed. A URL that cannot be parsed, or has no uin, still opens a chat
// with an empty uin; of repeated uin items the last counts.
bool QQService::openChat(const std::string& url) {
    if (!isQQInstalled()) return false;
    std::string uin;
    if (auto parsed = fnd::Url::parse(url))
        for (const auto& [name, value] : parsed->queryItems())
            if (name == "uin") uin = value;
    ServiceLog::record("qq.chat " + uin);
    // Takes a copy, so the viewer may set another viewer while it runs.
    if (auto viewer = chatViewer()) viewer(uin);
    return true;
}
void QQService::setChatViewer(std::function<void(const std::string& uin)> viewer) { chatViewer() = std::move(viewer); }
QQService& QQService::shared() { return sharedOf<QQService>(); }
void QQService::setShared(std::shared_ptr<QQService> s) { slot<QQService>() = std::move(s); }

void PushService::registerChannel(const fnd::Value&, const std::string& apiKey, int mode, bool debug) {
    ServiceLog::record("push.register " + apiKey + " mode=" + std::to_string(mode) + (debug ? " debug" : ""));
}
void PushService::registerDeviceToken(const std::string& token) { ServiceLog::record("push.deviceToken " + token); }
// The delegate is told inside this call, not on a later turn, so it must be set before binding.
void PushService::bindChannel() {
    ServiceLog::record("push.bind");
    if (auto d = delegate.lock())
        d->onMethod("bind", fnd::Value{{"channel_id", channelId}, {"user_id", pushUserId}, {"error_code", "0"}});
}
void PushService::handleNotification(const fnd::Value&) { ServiceLog::record("push.handleNotification"); }
PushService& PushService::shared() { return sharedOf<PushService>(); }
void PushService::setShared(std::shared_ptr<PushService> s) { slot<PushService>() = std::move(s); }

void WalletService::processOrderWithPaymentResult(const std::string& url, std::function<void(const fnd::Value&)> done) {
    ServiceLog::record("wallet.processResult " + url);
    fnd::Value result = fnd::Value::object();
    if (auto u = fnd::Url::parse(url))
        for (const auto& [k, v] : u->queryItems()) result[k] = fnd::url::percentDecode(v).value_or(v);
    if (done) done(result);
}
// Ends in one of two ways. With the wallet app installed the result is opened as a URL on the
// caller's scheme, in a form processOrderWithPaymentResult can read, and done is not called here.
// Otherwise done gets the result on the main queue.
void WalletService::payOrder(const std::string& orderString, const std::string& scheme,
                             std::function<void(const fnd::Value&)> done) {
    ServiceLog::record("wallet.payOrder scheme=" + scheme);
    orders.push_back(orderString);
    // Fixed when the order is placed, so changing appInstalled while the member decides does not
    // switch the way back.
    bool viaApp = appInstalled;
    auto answerWith = [viaApp, scheme, done](const std::string& status, const std::string& memo) {
        fnd::Value result{{"resultStatus", status}, {"memo", memo}, {"result", ""}};
        if (viaApp)
            PayStandIn::openURL(scheme + "://safepay/?resultStatus=" + fnd::url::escapeComponent(status) +
                                "&memo=" + fnd::url::escapeComponent(memo) + "&result=");
        else if (done)
            fnd::Queue::main().async([done, result] { done(result); });
    };
    // The wallet app shows the order's amount as the signed order states it.
    std::string amount;
    if (auto at = orderString.find("total_fee=\""); at != std::string::npos) {
        // Skips the 11 characters of total_fee=" so that total_fee="0.01" gives 0.01. Without the
        // field or its closing quote the amount stays empty.
        at += 11;
        if (auto end = orderString.find('"', at); end != std::string::npos) amount = orderString.substr(at, end - at);
    }
    PayStandIn::answer("wallet", {{"orderString", orderString}}, amount, [orderString, answerWith](PayAnswer answer) {
        switch (answer.kind) {
            case PayAnswer::Kind::Pay:
                PayStandIn::process("wallet", {{"orderString", orderString}}, [answerWith](fnd::Value reply) {
                    // An empty object is a paid order, "9000". A reply with a resultStatus passes
                    // it on with its memo; one without counts as a network failure, "6002".
                    if (reply.is_object() && reply.empty()) return answerWith("9000", "");
                    auto status = fnd::stringOrNothing(reply, "resultStatus");
                    answerWith(status.value_or("6002"), status ? fnd::stringValue(reply, "memo") : "网络连接出错");
                });
                break;
            case PayAnswer::Kind::Cancel:
                answerWith("6001", "");
                break;
            case PayAnswer::Kind::Fail:
                answerWith("4000", "订单支付失败");
                break;
            case PayAnswer::Kind::Code:
                // The one case where the memo comes from the answer itself.
                answerWith(answer.code, answer.memo);
                break;
        }
    });
}
WalletService& WalletService::shared() { return sharedOf<WalletService>(); }
void WalletService::setShared(std::shared_ptr<WalletService> s) { slot<WalletService>() = std::move(s); }

void ReachabilityMonitor::startMonitoring() {
    monitoring = true;
    ServiceLog::record("reachability.start");
}
ReachabilityMonitor& ReachabilityMonitor::shared() { return sharedOf<ReachabilityMonitor>(); }
void ReachabilityMonitor::setShared(std::shared_ptr<ReachabilityMonitor> s) {
    slot<ReachabilityMonitor>() = std::move(s);
}

// Returns 0 for a path that does not exist and 1 for each one that does, so sounds cannot be told
// apart by id. The error_code overload keeps a failed check from throwing.
unsigned SystemSound::createSound(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return 0;
    ServiceLog::record("sound.create " + std::filesystem::path(path).filename().string());
    return 1;
}
void SystemSound::play(unsigned soundId) { ServiceLog::record("sound.play " + std::to_string(soundId)); }
SystemSound& SystemSound::shared() { return sharedOf<SystemSound>(); }
void SystemSound::setShared(std::shared_ptr<SystemSound> s) { slot<SystemSound>() = std::move(s); }

// Drops every shared service, so the next shared() call builds a fresh one and references taken
// earlier may dangle.
void resetLaunchServices() {
    MapManager::setFactory(nullptr);
    SocialService::setShared(nullptr);
    WeChatService::setShared(nullptr);
    // The id lives outside the service, so emptying the WeChat slot does not clear it.
    wechatAppId().clear();
    QQService::setShared(nullptr);
    PushService::setShared(nullptr);
    WalletService::setShared(nullptr);
    PayStandIn::resetStandIn();
    ReachabilityMonitor::setShared(nullptr);
    SystemSound::setShared(nullptr);
    // Comes last, so lines logged while the services go away are cleared as well.
    ServiceLog::clear();
}

}  // namespace sdk
