#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/routes/Routes.h"

#include <cmath>
#include <cstdlib>

namespace sandbox {

void registerCoreRoutes(Server& server) {
    server.route(
        "GET", "/ping", [](const Context&) { return Reply::text("pong"); }, RouteOptions::open());

    // A visitor (no token at all) has no cart on the server: the mine tab asks while signed out and
    // reads 0. A token whose session ended is refused as on every member route.
    server.route("POST", "/cart/countUserCartQuantity.action", [](const Context& ctx) {
        if (ctx.userId.empty()) {
            std::string sent =
                ctx.envelope.is_object() && ctx.envelope.contains("token") && ctx.envelope["token"].is_string()
                    ? ctx.envelope["token"].get<std::string>()
                    : std::string();
            if (!sent.empty()) return Context::fail("-1", "您的账号已在其他设备登录");
            return Context::ok({{"totalQuantity", "0"}});
        }
        std::int64_t quantity = ctx.server.mallState().cartPieces(ctx.userId);
        return Context::ok({{"totalQuantity", std::to_string(quantity)}});
    });

    // The headless simulator's clock runs ahead of real time; a sandbox running as a process of its
    // own is told where it stands, so time stamps and order times follow it as in the embedded
    // sandbox. POST /sandbox/clock with now=SECONDS since 1970.
    server.route(
        "POST", "/sandbox/clock",
        [](const Context& ctx) {
            const std::string* text = ctx.request.formField("now");
            char* end = nullptr;
            double now = text ? std::strtod(text->c_str(), &end) : 0;
            if (!text || end == text->c_str() || *end || !std::isfinite(now) || now <= 0)
                return Context::fail("400", "now is missing");
            ctx.server.setClock([now] { return now; });
            return Json{{"status", 200}};
        },
        RouteOptions::open());

    // The club's server is down for one path: its next `times` requests (1 unless given) get an
    // HTTP 500 page. /sandbox/outage?path=/index/getBoardContent.action&times=1
    server.route(
        "POST", "/sandbox/outage",
        [](const Context& ctx) {
            const std::string* path = ctx.request.queryField("path");
            if (!path || path->empty() || path->front() != '/') return Context::fail("400", "path is missing");
            const std::string* times = ctx.request.queryField("times");
            int n = times ? std::atoi(times->c_str()) : 1;
            if (n < 1) return Context::fail("400", "times must be 1 or more");
            ctx.server.script(*path, Scripted::http(500), n);
            return Json{{"status", 200}, {"path", *path}, {"times", n}};
        },
        RouteOptions::open());
}

}  // namespace sandbox
