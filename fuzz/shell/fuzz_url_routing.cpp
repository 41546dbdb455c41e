// fuzz-libs: vt_core
// fuzz-sources: src/shell/UrlRoute.cpp src/kit/SignedLink.cpp
// Addresses from outside (other apps' callbacks, the app's own scheme, web links in server data)
// through the routing decisions and the signed web links: nothing crashes, and the member's token
// is added to an address only when it is on one of the club's own origins.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/KXUserInfo.h"
#include "kit/SignedLink.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/UrlRoute.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto root = std::filesystem::temp_directory_path() / "vantoria-fuzz-url-routing";
    std::filesystem::create_directories(root);
    fnd::AppFolders::setRoot(root);
    fnd::Settings::shared().loadValue(fnd::Value{{"gatewayBase", "https://api.club.example"},
                                                 {"mallPortalBase", "https://api.club.example/mall/v2"},
                                                 {"lotteryBase", "http://lottery.club.example:8080/lottery"},
                                                 {"collectorBase", "https://collect.club.example"},
                                                 {"requestSigningSecret", "fuzz-secret"}},
                                      "");
    auto user = KXUserInfo::initWithDictionary(fnd::Value{{"userId", "100861"}, {"mobilePhone", "13800138000"}});
    user->token = std::string("fuzz-token");
    user->saveData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string url(reinterpret_cast<const char*>(data), size);
    (void)openURLRoute(url, "wxfuzz0000000001", "100000001", "vavizuvazoziziri://");
    (void)handleURLRoute(url, "wxfuzz0000000001");
    bool club = isClubHost(url);
    std::string signedUrl = signedMemberURL(url);
    if (!club && signedUrl != url) std::abort();
    if (club && signedUrl.rfind(url, 0) != 0) std::abort();
    // Only a club address gains the token (the address may carry the token's text itself).
    if (signedUrl.find("fuzz-token", url.size()) != std::string::npos && !club) std::abort();
    return 0;
}
