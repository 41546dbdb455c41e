#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

void registerInsuranceRoutes(Server& server) {
    // The stock has one list for every application, so "applicationType" picks nothing.
    server.route("POST", "/insurance/getInsuranceTypeList.action", [](const Context& ctx) {
        Json types = ctx.server.withState([](Json& root) {
            const Json& list = acct::accountState(root)["insuranceTypes"];
            return list.is_array() ? list : Json::array();
        });
        return Context::ok(std::move(types));
    });

    // The portal's terms page the type-5 web link points at.
    server.route(
        "GET", "/pages/insurance.html",
        [](const Context& ctx) {
            Json types = ctx.server.withState([](Json& root) { return acct::accountState(root)["insuranceTypes"]; });
            std::string body = "<html><head><title>保险条款</title></head><body>";
            if (types.is_array())
                for (const auto& t : types) body += t.value("insuranceProvision", std::string());
            body += "</body></html>";
            return Reply::text(body, "text/html; charset=UTF-8");
        },
        RouteOptions::open());
}

}  // namespace sandbox
