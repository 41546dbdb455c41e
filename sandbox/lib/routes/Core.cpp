#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/routes/Routes.h"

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
}

}  // namespace sandbox
