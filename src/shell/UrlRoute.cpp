/*
 * Sorts an address by its host first and then by its leading text, with the share service as the
 * fallback.
 */
#include "shell/UrlRoute.h"

#include "platform/foundation/Url.h"

namespace {

bool urlRouteStartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string urlRouteHost(const std::string& url) {
    // An address that cannot be parsed gets an empty host, which matches neither host test.
    auto u = fnd::Url::parse(url);
    return u ? u->host : std::string();
}

}  // namespace

UrlRoute openURLRoute(const std::string& url, const std::string& wechatAppId, const std::string& qqAppId,
                      const std::string& appScheme) {
    std::string host = urlRouteHost(url);
    // The host tests come before the prefix tests because one address can meet both.
    if (host == "platformId=wechat") return UrlRoute::SocialPlatform;
    if (host == "safepay") return UrlRoute::WalletResult;
    if (!wechatAppId.empty() && urlRouteStartsWith(url, wechatAppId + "://")) return UrlRoute::WeChat;
    if (!qqAppId.empty() && urlRouteStartsWith(url, "tencent" + qqAppId + "://")) return UrlRoute::QQ;
    // An empty prefix matches every string, so an unset scheme must be skipped.
    if (!appScheme.empty() && urlRouteStartsWith(url, appScheme)) return UrlRoute::AppScheme;
    return UrlRoute::Social;
}

UrlRoute handleURLRoute(const std::string& url, const std::string& wechatAppId) {
    if (urlRouteHost(url) == "safepay") return UrlRoute::WalletResult;
    if (!wechatAppId.empty() && urlRouteStartsWith(url, wechatAppId + "://pay")) return UrlRoute::WeChat;
    return UrlRoute::Social;
}
