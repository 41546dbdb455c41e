/*
 * Answers a store lookup for one app: the id sent must equal the appStoreId setting, and the reply
 * then carries the current release and a link under the server's own base URL.
 */
#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

void registerStoreRoutes(Server& server) {
    server.route(
        "POST", "/store/lookup",
        [](const Context& ctx) {
            const std::string* id = ctx.request.formField("id");
            std::string appStoreId = ctx.server.setting("appStoreId");
            // A missing id, an unset setting and a mismatch get the same empty result. Past this
            // line the setting must be numeric, since std::stoll throws otherwise.
            if (!id || appStoreId.empty() || *id != appStoreId)
                return Json{{"resultCount", 0}, {"results", Json::array()}};
            auto release = ctx.server.storeRelease();
            Json result = {{"trackName", "Vantoria"},
                           {"trackId", std::stoll(appStoreId)},
                           {"version", release.version},
                           {"trackViewUrl", ctx.server.baseUrl() + "/store/app/id" + appStoreId},
                           {"releaseNotes", release.releaseNotes}};
            return Json{{"resultCount", 1}, {"results", Json::array({result})}};
        },
        RouteOptions::open());
}

}  // namespace sandbox
