/*
 * Looks up deployment values by key in the shared settings, checks that the required ones are
 * filled in, and builds gateway proxy addresses. Each settings accessor passes a fixed key through
 * constantSetting and stores nothing, so its result follows what the settings hold at the time of
 * the call. The check for missing settings goes by a separate list of key texts, which has to be
 * kept in step with the accessors by hand.
 */
#include "core/Constants.h"

#include "core/AppInfo.h"

#include "platform/foundation/Settings.h"

namespace {
// The text comes back by value, so a caller may keep it whatever happens to the settings later.
std::string constantSetting(const char* key) { return fnd::Settings::shared().text(key); }
}  // namespace

std::string kAnalyticsAppKey() { return constantSetting("analyticsAppKey"); }
std::string kShareText() { return constantSetting("shareText"); }
std::string kFlightPayResultURL() { return constantSetting("flightPayResultURL"); }
std::string kMallPortalBase() { return constantSetting("mallPortalBase"); }
std::string kFlowerPortalBase() { return constantSetting("flowerPortalBase"); }
std::string kHotelPortalBase() { return constantSetting("hotelPortalBase"); }
std::string kMapServiceBase() { return constantSetting("mapServiceBase"); }
std::string kFlightPortalBase() { return constantSetting("flightPortalBase"); }
std::string kMobileSiteBase() { return constantSetting("mobileSiteBase"); }
std::string kGatewayBase() { return constantSetting("gatewayBase"); }
std::string kLotteryBase() { return constantSetting("lotteryBase"); }
std::string kCollectorBase() { return constantSetting("collectorBase"); }
std::string kAppStoreLookupURL() { return constantSetting("appStoreLookupURL"); }
std::string kCustomerServiceQQMallOrder() { return constantSetting("customerServiceQQ.mallOrder"); }
std::string kCustomerServiceQQFlightOrder() { return constantSetting("customerServiceQQ.flightOrder"); }
std::string kCustomerServiceQQFlowerOrder() { return constantSetting("customerServiceQQ.flowerOrder"); }
std::string kCustomerServiceQQHotelOrder() { return constantSetting("customerServiceQQ.hotelOrder"); }
std::string kCustomerServiceQQGroupBuy() { return constantSetting("customerServiceQQ.groupBuyAndCarInsurance"); }
std::string kCustomerServiceQQMine() { return constantSetting("customerServiceQQ.mine"); }
std::string kCustomerServiceHotline() { return constantSetting("customerServiceHotline"); }
std::string kWebsiteHost() { return constantSetting("websiteHost"); }
std::string kAppStoreId() { return constantSetting("appStoreId"); }
std::string kPushApiKey() { return constantSetting("pushApiKey"); }
std::string kWechatAppId() { return constantSetting("wechatAppId"); }
std::string kWechatAppSecret() { return constantSetting("wechatAppSecret"); }
std::string kQQAppId() { return constantSetting("qqAppId"); }
std::string kQQAppKey() { return constantSetting("qqAppKey"); }
std::string kEnvelopeSigningKey() { return constantSetting("envelopeSigningKey"); }
std::string kRequestSigningSecret() { return constantSetting("requestSigningSecret"); }
std::string kMemberSigningKey() { return constantSetting("memberSigningKey"); }
std::string kDESKey() { return constantSetting("desKey"); }
std::string kAlipayPartner() { return constantSetting("alipayPartner"); }
std::string kAlipaySeller() { return constantSetting("alipaySeller"); }
std::string kAlipayPrivateKey() { return constantSetting("alipayPrivateKey"); }
std::string kAlipayShowUrl() { return constantSetting("alipayShowUrl"); }

// Comes from AppInfo, not from the settings, so an overridden version shows up here too.
std::string kAppShortVersion() { return AppInfo::shortVersion(); }

const std::vector<std::string>& requiredSettingKeys() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // setting not named here, such as shareText or mapServiceBase, may be absent without being
    // reported.
    static const std::vector<std::string> keys = {
        // Server bases.
        "gatewayBase", "mallPortalBase", "flowerPortalBase", "hotelPortalBase", "flightPortalBase", "mobileSiteBase",
        "lotteryBase", "collectorBase", "appStoreLookupURL", "flightPayResultURL", "wechatOAuthBase",
        // Signing keys and secrets.
        "envelopeSigningKey", "requestSigningSecret", "memberSigningKey", "desKey",
        // Service keys and merchant data.
        "analyticsAppKey", "pushApiKey", "wechatAppId", "wechatAppSecret", "qqAppId", "qqAppKey", "alipayPartner",
        "alipaySeller", "alipayPrivateKey"};
    return keys;
}

std::vector<std::string> missingRequiredSettings() {
    std::vector<std::string> missing;
    for (const auto& key : requiredSettingKeys()) {
        auto value = fnd::Settings::shared().find(key);
        // The test for an absent key comes first, since there is no value to read without it. A
        // text of nothing but spaces, tabs or line breaks counts as missing, as does an empty one,
        // because find_first_not_of gives npos for both.
        if (!value || value->find_first_not_of(" \t\r\n") == std::string::npos) missing.push_back(key);
    }
    return missing;
}

std::string gatewayProxyURL(const std::string& serviceBase, const std::string& path) {
    // The slash between base and path is added here, so a base ending in one or a path starting
    // with one would double it. Base "B" and path "a/b" give the gateway base followed by
    // "/common/getRemoteService.action?httpUrl=B/a/b".
    return kGatewayBase() + "/common/getRemoteService.action?httpUrl=" + serviceBase + "/" + path;
}
