#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

// The outside services the application registers at launch: map licence,
// analytics and social share (with its WeChat, QQ and microblog handlers),
// WeChat, QQ, push channel, reachability and system sounds. Each is an
// interface with a recording stand-in (ServiceLog); setShared swaps it.
namespace sdk {

// Map and location service licence.
class MapManagerDelegate {
public:
    virtual ~MapManagerDelegate() = default;
    virtual void onGetNetworkState(int state) {}
    virtual void onGetPermissionState(int state) {}
};

class MapManager {
public:
    virtual ~MapManager() = default;
    virtual bool start(const std::string& licenceKey, std::weak_ptr<MapManagerDelegate> delegate);
    static std::shared_ptr<MapManager> make();
    static void setFactory(std::function<std::shared_ptr<MapManager>()> factory);
};

// What the share service tells the screen that registered shake-to-share
// or opened a share sheet.
class ShareServiceDelegate {
public:
    virtual ~ShareServiceDelegate() = default;
    // The device was shaken hard enough; the answer is the service's option
    // value for what it should do next (0: nothing).
    virtual int didShakeToShare() { return 0; }
    // The share sheet the delegate opened was closed.
    virtual void didCloseShareSheet() {}
};

// The share service's response codes.
inline constexpr int kShareDone = 200;
inline constexpr int kShareFailed = 510;
inline constexpr int kShareCancelled = 5005;

// Analytics and social share.
class SocialService {
public:
    // Asks the person at the window how a share ends (one of the response codes above), naming
    // where it goes (platform ids joined by ","); unset, the stand-in answers as it always does.
    using Asker = std::function<void(const std::string& platforms, std::function<void(int responseCode)> answer)>;
    static void setAsker(Asker asker);
    static const Asker& asker();

    SocialService() = default;
    SocialService(const SocialService&) = delete;
    SocialService& operator=(const SocialService&) = delete;
    virtual ~SocialService();
    virtual void setShareAppKey(const std::string& key);
    virtual void startAnalytics(const std::string& key, int reportPolicy, const std::string& channelId);
    virtual void setAppVersion(const std::string& version);
    virtual void setWXAppId(const std::string& appId, const std::string& secret, const std::string& url);
    virtual void hideNotInstalledPlatforms(const std::vector<std::string>& platforms);
    virtual void openSinaSSO(const std::string& redirectUrl);
    virtual void setQQSupportWebView(bool support);
    virtual void setQQAppId(const std::string& appId, const std::string& appKey, const std::string& url);
    virtual bool handleOpenURL(const std::string& url);
    virtual void applicationDidBecomeActive();
    virtual void beginLogPageView(const std::string& page);
    virtual void endLogPageView(const std::string& page);
    // An event with its attributes (name, value), in the order given.
    virtual void event(const std::string& eventId,
                       const std::vector<std::pair<std::string, std::string>>& attributes = {});
    // Share content settings (name, value) applied before a sheet opens.
    virtual void setShareContent(const std::string& setting, const std::string& value);
    virtual void presentShareSheet(const std::string& appKey, const std::string& text, const std::string& image,
                                   const std::vector<std::string>& platforms,
                                   std::weak_ptr<ShareServiceDelegate> delegate = {});
    // Shares straight to one platform ("qq", "wxsession", "wxtimeline", "sina"); with `editor` the
    // platform's own editor opens first. The stand-in records it; the result is not reported.
    virtual void postShare(const std::string& platform, const std::string& text, const std::string& image,
                           bool editor = false);
    // Posts straight to one platform ("wxsession", "wxtimeline", "qzone", "sina") without a sheet and
    // reports the service's response code (200: shared) on the main loop. The stand-in records the
    // post and answers postResponseCode.
    virtual void postShareReporting(const std::string& platform, const std::string& text, const std::string& image,
                                    std::function<void(int responseCode)> done);
    int postResponseCode = 200;
    // The stand-in's sheet: open until closeShareSheet (a member's cancel).
    bool isShareSheetOpen() const { return sheetOpen_; }
    void closeShareSheet();
    // Shake-to-share: the device's shakes at or above the threshold (in g)
    // reach the delegate while registered.
    virtual void setShakeThreshold(double threshold);
    virtual void registerShakeToShare(std::weak_ptr<ShareServiceDelegate> delegate);
    virtual void unregisterShakeToShare();
    bool isShakeToShareRegistered() const { return shakeObserver_ != 0; }
    static SocialService& shared();
    static void setShared(std::shared_ptr<SocialService> s);

private:
    void deviceShaken(double acceleration);
    double shakeThreshold_ = 1.5;
    int shakeObserver_ = 0;
    std::weak_ptr<ShareServiceDelegate> shakeDelegate_, sheetDelegate_;
    bool sheetOpen_ = false;
};

// WeChat's answers to the app (pay result, authorisation).
struct WeChatResponse {
    enum class Kind { Pay, Auth, Other } kind = Kind::Other;
    int errCode = 0;
    std::string code;  // authorisation code
};

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void onResp(const std::shared_ptr<WeChatResponse>& resp) {}
};

// A WeChat Pay request, as the payment server prepared it for the app.
struct PayReq {
    std::string partnerId, prepayId, nonceStr, package, sign;
    uint32_t timeStamp = 0;
};

class WeChatService {
public:
    virtual ~WeChatService() = default;
    virtual bool registerApp(const std::string& appId);
    // The stand-in answers URLs of the registered id: "...://pay/?ret=0" as a pay
    // response, "...://oauth?code=X" as an authorisation.
    virtual bool handleOpenURL(const std::string& url, WeChatDelegate* delegate);

    virtual bool isWXAppInstalled();
    virtual bool isWXAppSupportApi();
    // Hands a pay request to WeChat: false when WeChat refuses it. The stand-in settles a
    // payment the member makes with the payment processor and answers, on a later turn of
    // the main loop, by opening "<app id>://pay/?returnKey=&ret=<code>" (0 paid, -2
    // cancelled, -1 failed, or the code a test chose).
    virtual bool sendReq(const PayReq& req);
    // The stand-in's answers to the checks above and the requests it was handed.
    bool installed = true;
    bool supportsApi = true;
    bool refusesRequests = false;
    std::vector<PayReq> payRequests;
    static WeChatService& shared();
    static void setShared(std::shared_ptr<WeChatService> s);
};

// QQ open platform: the authorisation object and the installed check.
class QQService {
public:
    virtual ~QQService() = default;
    virtual void createAuthorization(const std::string& appId);
    virtual bool handleOpenURL(const std::string& url);
    virtual bool isQQInstalled();
    bool installed = false;  // the stand-in's answer
    // A chat request handed to the QQ app (mqqwpa://im/chat?...&uin=…): recorded, and shown to the
    // person at the window when a viewer is set. False when QQ is not installed.
    virtual bool openChat(const std::string& url);
    static void setChatViewer(std::function<void(const std::string& uin)> viewer);
    static QQService& shared();
    static void setShared(std::shared_ptr<QQService> s);
};

// Push channel.
class PushServiceDelegate {
public:
    virtual ~PushServiceDelegate() = default;
    virtual void onMethod(const std::string& method, const fnd::Value& response) {}
};

class PushService {
public:
    virtual ~PushService() = default;
    std::weak_ptr<PushServiceDelegate> delegate;
    virtual void registerChannel(const fnd::Value& launchOptions, const std::string& apiKey, int mode, bool debug);
    virtual void registerDeviceToken(const std::string& token);
    // The stand-in answers "bind" at once with the channel and user ids below.
    virtual void bindChannel();
    virtual void handleNotification(const fnd::Value& payload);
    std::string channelId = "4512876390123456789";
    std::string pushUserId = "771234567890123456";
    static PushService& shared();
    static void setShared(std::shared_ptr<PushService> s);
};

// Wallet payment result processing for the "safepay" return.
class WalletService {
public:
    virtual ~WalletService() = default;
    // The stand-in reads the URL's query into the result dictionary
    // (resultStatus, memo, result) and answers at once.
    virtual void processOrderWithPaymentResult(const std::string& url,
                                               std::function<void(const fnd::Value& result)> done);
    // Pays a signed order string. The stand-in settles a payment the member makes with the
    // payment processor; its result ("resultStatus" 9000 paid, 6001 cancelled, 4000 failed,
    // or the code a test chose, with "memo") comes back on a later turn of the main loop:
    // through "<scheme>://safepay/?..." while the wallet app is installed, else to `done`.
    virtual void payOrder(const std::string& orderString, const std::string& scheme,
                          std::function<void(const fnd::Value& result)> done);
    bool appInstalled = true;
    std::vector<std::string> orders;  // every order string handed over
    static WalletService& shared();
    static void setShared(std::shared_ptr<WalletService> s);
};

// Network reachability monitor.
class ReachabilityMonitor {
public:
    virtual ~ReachabilityMonitor() = default;
    virtual void startMonitoring();
    bool monitoring = false;
    static ReachabilityMonitor& shared();
    static void setShared(std::shared_ptr<ReachabilityMonitor> s);
};

// System sounds.
class SystemSound {
public:
    virtual ~SystemSound() = default;
    // 0 when the file does not exist.
    virtual unsigned createSound(const std::string& path);
    virtual void play(unsigned soundId);
    static SystemSound& shared();
    static void setShared(std::shared_ptr<SystemSound> s);
};

// Resets every launch service to its recording stand-in and clears the log.
void resetLaunchServices();

}  // namespace sdk
