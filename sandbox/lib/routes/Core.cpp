#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

void registerCoreRoutes(Server& server) {
    server.route(
        "GET", "/ping", [](const Context&) { return Reply::text("pong"); }, RouteOptions::open());

    server.route(
        "POST", "/cart/countUserCartQuantity.action",
        [](const Context& ctx) {
            std::int64_t quantity = ctx.server.mallState().cartPieces(ctx.userId);
            return Context::ok({{"totalQuantity", std::to_string(quantity)}});
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
