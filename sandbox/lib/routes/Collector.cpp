#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

void registerCollectorRoutes(Server& server) {
    // The collector takes one "data" query field per event; the recording keeps it parsed.
    for (const char* kind : {"vo", "pi", "fb", "sk"}) {
        server.route(
            "GET", std::string("/collector/xclk/") + kind, [](const Context&) { return Reply::text("ok"); },
            RouteOptions::open());
    }
}

}  // namespace sandbox
