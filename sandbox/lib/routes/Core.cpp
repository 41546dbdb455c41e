#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/Routes.h"

#include <cstdlib>

namespace sandbox {

namespace {

int coreStateInt(const Json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) return std::atoi(v.get<std::string>().c_str());
    return 0;
}

}  // namespace

void registerCoreRoutes(Server& server) {
    server.route(
        "GET", "/ping", [](const Context&) { return Reply::text("pong"); }, RouteOptions::open());

    server.route(
        "POST", "/cart/countUserCartQuantity.action",
        [](const Context& ctx) {
            int quantity = coreStateInt(ctx.server.members().state(ctx.userId, "cartQuantity"));
            return Context::ok({{"totalQuantity", std::to_string(quantity)}});
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
