#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

constexpr const char* kMobileSiteHtml = "text/html; charset=UTF-8";

std::string mobileSiteQuery(const Context& ctx, std::string_view name) {
    const std::string* value = ctx.request.queryField(name);
    return value ? *value : std::string();
}

}  // namespace

void registerMobileSiteRoutes(Server& server) {
    server.route(
        "GET", "/m/index.php",
        [](const Context& ctx) {
            if (mobileSiteQuery(ctx, "app") != "users" || mobileSiteQuery(ctx, "act") != "welfare") {
                Reply missing = Reply::text("<html><body><h1>404 Not Found</h1></body></html>", kMobileSiteHtml);
                missing.httpStatus = 404;
                return missing;
            }
            return Reply::text(
                "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>会员权益</title></head><body>"
                "<h1>付费会员专享权益</h1><ul>"
                "<li>现金券：升级即送1000现金券，购物抵现</li>"
                "<li>赠送保险：开通即享一份会员赠送保险</li>"
                "<li>机票酒店返券：预订机票、酒店按金额返现金券</li>"
                "</ul></body></html>",
                kMobileSiteHtml);
        },
        RouteOptions::open());
}

}  // namespace sandbox
