#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

void registerCoreRoutes(Server& server) {
    server.route(
        "GET", "/ping", [](const Context&) { return Reply::text("pong"); }, RouteOptions::open());

    // A visitor has no cart on the server: the mine tab asks while signed out and reads 0.
    server.route("POST", "/cart/countUserCartQuantity.action", [](const Context& ctx) {
        std::int64_t quantity = ctx.userId.empty() ? 0 : ctx.server.mallState().cartPieces(ctx.userId);
        return Context::ok({{"totalQuantity", std::to_string(quantity)}});
    });
}

}  // namespace sandbox
