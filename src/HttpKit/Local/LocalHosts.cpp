/*
 * Looks up each host's base address, app key and signing secret in the settings, and sets a
 * request's address, method and transport style for one of three kinds of call. The lookups store
 * nothing, so each call reads the settings again. A new host needs a case in all three switches.
 */
#include "HttpKit/Local/LocalHosts.h"

#include "core/RWBaseRequest.h"
#include "platform/foundation/Settings.h"

namespace local {

namespace {

std::string settingText(const char* key) { return fnd::Settings::shared().text(key); }

}  // namespace

std::string hostBase(LocalHost host) {
    switch (host) {
        case LocalHost::Merchant:
            return settingText("localMerchantBase");
        case LocalHost::OrderCentre:
            return settingText("localOrderCentreBase");
        case LocalHost::Billiards:
            return settingText("localBilliardsBase");
        case LocalHost::Travel:
            return settingText("localTravelBase");
    }
    // Reached only if host holds a value outside the enumeration.
    return {};
}

// The base must not end in a slash, or the result would contain "//v3".
std::string orderCentreV3Base() { return hostBase(LocalHost::OrderCentre) + "/v3"; }

std::string appKeyOf(LocalHost host) {
    switch (host) {
        case LocalHost::Merchant:
            return settingText("localMerchantAppKey");
        case LocalHost::OrderCentre:
            return settingText("localOrderCentreAppKey");
        case LocalHost::Billiards:
            return settingText("localBilliardsAppKey");
        case LocalHost::Travel:
            return settingText("localTravelAppKey");
    }
    return {};
}

std::string secretOf(LocalHost host) {
    switch (host) {
        case LocalHost::Merchant:
            return settingText("localMerchantSecret");
        case LocalHost::OrderCentre:
            return settingText("memberSigningKey");
        case LocalHost::Billiards:
            return settingText("localBilliardsSecret");
        case LocalHost::Travel:
            return settingText("localTravelSecret");
    }
    return {};
}

// Takes a complete address, while the two functions below put their host's base before a path.
void prepareEnvelope(RWBaseRequest& request, const std::string& url) {
    request.interfaceURL = url;
    request.interfaceType = 4;
    request.postType = 2;
    request.httpMethod = "POST";
}

// Leaves postType as the request already has it.
void prepareOrderCentreForm(RWBaseRequest& request, const std::string& path) {
    request.interfaceURL = hostBase(LocalHost::OrderCentre) + path;
    request.httpMethod = "POST";
    request.interfaceType = 3;
}

// Sets neither interfaceType nor postType, so a request prepared in another style before would
// keep those values.
void prepareMerchantQuery(RWBaseRequest& request, const std::string& path) {
    request.interfaceURL = hostBase(LocalHost::Merchant) + path;
    request.httpMethod = "GET";
}

}  // namespace local
