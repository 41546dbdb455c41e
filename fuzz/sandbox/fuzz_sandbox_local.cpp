// fuzz-libs: vt_sandbox vt_sandbox_client JPEG::JPEG
// The sandbox's local-services routes through their handlers in the three ways the app addresses
// them: the signed JSON envelope (merchants, billiards, tickets, the order centre's envelope routes),
// the order centre's forms under member headers, and the merchant host's queries under installation
// headers. The signatures are made right, so the input reaches what each route does with its
// fields. A handler may refuse anything, but never throw, answer nothing, or leave a member's
// wallet or coupons below zero.
// Input: one byte choosing the route, one of flags (bit 0: the caller proves the member's device),
// then for an envelope route the "data" text, for the others records split by 0x1E, "name=value".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/sandbox/Records.h"
#include "sandbox/client/ClientRequests.h"
#include "sandbox/lib/Context.h"
#include "sandbox/lib/RequestParsing.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/Signing.h"

namespace {

enum class Style { Envelope, Form, Query };

struct LocalRoute {
    Style style;
    const char* host;  // the settings' prefix of the host's app key and secret
    const char* path;
};

const LocalRoute kRoutes[] = {
    {Style::Envelope, "localMerchant", "/o2o/merchant/v3/Merchants/GetNearMerchants"},
    {Style::Envelope, "localMerchant", "/o2o/merchant/v3/Merchants/GetMerchantsByName"},
    {Style::Envelope, "localMerchant", "/o2o/merchant/v3/Merchants/GetMerchants"},
    {Style::Envelope, "localMerchant", "/o2o/merchant/v3/Pub/GetCities"},
    {Style::Envelope, "localMerchant", "/o2o/merchant/v3/Merchants/AddComment"},
    {Style::Query, nullptr, "/o2o/merchant/Merchants/GetCategorys"},
    {Style::Query, nullptr, "/o2o/merchant/Merchants/GetAreasByCity"},
    {Style::Query, nullptr, "/o2o/merchant/Merchants/Comments"},
    {Style::Query, nullptr, "/o2o/merchant/Merchants/FavoritComment"},
    {Style::Query, nullptr, "/o2o/merchant/Merchants/CheckUserComment"},
    {Style::Query, nullptr, "/o2o/merchant/Merchants/Get7NiuUpToken"},
    {Style::Envelope, "localOrderCentre", "/o2o/ordercentre/common/GetExperience"},
    {Style::Envelope, "localOrderCentre", "/o2o/ordercentre/v3/OrderCommon/MyUnPayOrder"},
    {Style::Form, nullptr, "/o2o/ordercentre/vtrorder/OrderList"},
    {Style::Form, nullptr, "/o2o/ordercentre/vtrorder/GetLatestOrder"},
    {Style::Form, nullptr, "/o2o/ordercentre/vtrorder/Create"},
    {Style::Form, nullptr, "/o2o/ordercentre/vtrorder/CheckOrder"},
    {Style::Form, nullptr, "/o2o/ordercentre/OrderCommon/GetOrderStatus"},
    {Style::Envelope, "localBilliards", "/o2o/billiards/Share/GetBilliardInfo"},
    {Style::Envelope, "localBilliards", "/o2o/billiards/Share/OpenBallTable"},
    {Style::Envelope, "localBilliards", "/o2o/billiards/Share/GetOrderByOrId"},
    {Style::Envelope, "localBilliards", "/o2o/billiards/Share/GetGoodsList"},
    {Style::Envelope, "localBilliards", "/o2o/billiards/Share/BuyGoods"},
    {Style::Envelope, "localBilliards", "/o2o/billiards/Share/CloseBallTable"},
    {Style::Envelope, "localBilliards", "/o2o/billiards/share/GetCouponCard"},
    {Style::Envelope, "localBilliards", "/o2o/billiards/Share/PaySettle"},
    {Style::Envelope, "localBilliards", "/o2o/billiards/Share/CreateOrder"},
    {Style::Envelope, "localBilliards", "/o2o/billiards/Share/GetOrderList"},
    {Style::Envelope, "localTravel", "/o2o/travel/v2/travel/GetTickets"},
    {Style::Envelope, "localTravel", "/o2o/travel/v2/travel/BuyTicket"},
    {Style::Envelope, "localTravel", "/o2o/travel/v2/travel/GetTravelOrders"},
    {Style::Envelope, "localTravel", "/o2o/travel/v2/travel/GetTravelOrderDetails"},
};

constexpr const char* kMember = "100861";
constexpr const char* kDevice = "fuzz-device-0001";
constexpr const char* kStamp = "1800000000000";

std::unique_ptr<sandbox::Server> server;

sandbox::Fields records(std::string_view rest) {
    sandbox::Fields out;
    fuzzrecords::forEachRecord(rest, [&](std::string_view name, std::string_view value) {
        out.emplace_back(std::string(name), std::string(value));
    });
    return out;
}

// The envelope as the app signs it; the order centre signs with the members' key.
std::string envelopeBody(const char* host, const std::string& path, std::string data) {
    const std::string secret = std::string(host) == "localOrderCentre" ? server->setting("memberSigningKey")
                                                                       : server->setting(std::string(host) + "Secret");
    return sandboxclient::localEnvelope(server->setting(std::string(host) + "AppKey"), secret, path, data, kStamp)
        .dump(-1, ' ', false, sandbox::Json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* env = std::getenv("VT_SOURCE_DIR");
    std::filesystem::path root = env ? env : VT_SOURCE_DIR_DEFAULT;
    server = std::make_unique<sandbox::Server>(sandbox::loadSettings(root / "config" / "development.json"),
                                               sandbox::defaultDataDir(root));
    server->setClock([] { return 1.8e9; });
    server->createSession(kMember, kDevice);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const LocalRoute& route = kRoutes[data[0] % (sizeof kRoutes / sizeof kRoutes[0])];
    const bool proven = data[1] & 1;
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);

    sandbox::RecordedRequest r;
    r.path = route.path;
    switch (route.style) {
        case Style::Envelope:
            r.method = "POST";
            r.contentType = "application/json;charset=utf-8";
            r.body = envelopeBody(route.host, route.path, std::string(rest));
            if (proven) {
                r.headers = {{"timestamp", kStamp},
                             {"signature", sandbox::installationSignature(server->setting("requestSigningSecret"),
                                                                          kDevice, kStamp)}};
                r.variant = sandbox::HeaderVariant::Plain;
            }
            break;
        case Style::Form:
            r.method = "POST";
            r.contentType = "application/x-www-form-urlencoded";
            r.form = records(rest);
            // Member headers the server found signed; whether a session stands behind them is the route's.
            r.headers = {{"Aid", proven ? kMember : "100862"}, {"AName", "fuzz"}, {"Sign", "checked"}};
            r.variant = sandbox::HeaderVariant::Member;
            r.headerSignatureValid = true;
            break;
        case Style::Query:
            r.method = "GET";
            r.query = records(rest);
            r.headers = {
                {"app-key", proven ? kDevice : "fuzz-device-none"}, {"timestamp", kStamp}, {"signature", "checked"}};
            r.variant = sandbox::HeaderVariant::Installation;
            r.headerSignatureValid = true;
            break;
    }
    r.target = r.path;
    sandbox::parseEnvelope(r);
    // As the server does before any route: texts that are no UTF-8 never reach one.
    if (!sandbox::textsAreUtf8(r)) return 0;
    auto handler = server->routeOf(r.method, r.path);
    if (!handler) std::abort();
    sandbox::Context ctx{*server, r, r.envelope, r.data, "", "", std::nullopt, r.path};
    try {
        if (handler->first(ctx).body.empty()) std::abort();
    } catch (const std::exception&) {
        std::abort();  // the server would answer 500, perhaps after writing half a change
    }
    for (const char* member : {kMember, "100862"})
        if (server->ledger().wallet(member) < 0 || server->ledger().coupons(member) < 0) std::abort();
    return 0;
}
