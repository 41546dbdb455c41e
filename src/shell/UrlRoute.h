#pragma once
#include <string>

// Where an address handed to the app (another app's callback, the app's own scheme) goes,
// decided from the address alone so the decision can be tested and fuzzed without the delegate.
enum class UrlRoute {
    SocialPlatform,  // the share service's WeChat platform callback
    WalletResult,    // the wallet's "safepay" payment result
    WeChat,          // WeChat's callback to the registered app id
    QQ,              // QQ's callback to "tencent" + the QQ app id
    AppScheme,       // the app's own scheme
    Social,          // anything else: offered to the share service
};

// Addresses opened through the application's URL entry (openURL).
UrlRoute openURLRoute(const std::string& url, const std::string& wechatAppId, const std::string& qqAppId,
                      const std::string& appScheme);
// Addresses of the older entry (handleOpenURL): only payment results and WeChat pay.
UrlRoute handleURLRoute(const std::string& url, const std::string& wechatAppId);
