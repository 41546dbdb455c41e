#include "kit/SignedLink.h"

#include "core/Constants.h"
#include "core/DVHttpManager.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/Url.h"

namespace {

// "scheme://host:port" with the scheme's default port filled in; "" for anything but http(s).
std::string originOf(const std::string& url) {
    auto u = fnd::Url::parse(url);
    if (!u || u->host.empty()) return {};
    std::string scheme = u->scheme;
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return {};
    std::string host = u->host;
    for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int port = u->port ? u->port : (scheme == "https" ? 443 : 80);
    return scheme + "://" + host + ":" + std::to_string(port);
}

}  // namespace

bool isClubHost(const std::string& url) {
    // Scheme and port count too: the same host name over plain http, or on another port, is
    // another server as far as the member's token is concerned.
    std::string origin = originOf(url);
    if (origin.empty()) return false;
    for (const std::string& base : {kGatewayBase(), kMallPortalBase(), kFlowerPortalBase(), kHotelPortalBase(),
                                    kFlightPortalBase(), kLotteryBase(), kCollectorBase()})
        if (!base.empty() && originOf(base) == origin) return true;
    return false;
}

std::string signedMemberURL(const std::string& url) {
    auto user = KXUserInfo::getUserInfo();
    auto token = KXUserInfo::storedToken();
    if (!isClubHost(url) || !user || !fnd::hasLength(user->userId) || !token) return url;
    auto& http = DVHttpManager::getInstantane();
    std::string stamp = DVHttpManager::timestamp();
    std::string out = url;
    out += url.find('?') == std::string::npos ? "?" : "&";
    out += "user_id=" + fnd::url::escapeComponent(*user->userId);
    out += "&app_key=" + fnd::url::escapeComponent(http.appKey());
    out += "&token=" + fnd::url::escapeComponent(*token);
    out += "&signature=" + fnd::url::escapeComponent(http.getSigantureWittTimestpamp(stamp));
    out += "&timestamp=" + stamp;
    out += "&app_from=IOS";
    return out;
}
