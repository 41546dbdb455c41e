#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

void registerPortalRoutes(Server& server) {
    // The portal is a Java service of its own: numbers stay numbers in its replies.
    server.route(
        "POST", "/mall/v2/api/red_packet/red_packet_count",
        [](const Context& ctx) {
            Json count = ctx.server.members().state(ctx.userId, "redPacketCount");
            std::string text = count.is_number() ? count.dump() : count.is_string() ? count.get<std::string>() : "0";
            return Json{{"status", 200}, {"code", 0}, {"msg", "成功"}, {"data", text}};
        },
        RouteOptions::memberOnly());

    server.route("POST", "/mall/v2/api/help/getExperienceUrl", [](const Context& ctx) {
        std::string url = ctx.server.baseUrl() + "/share/experience.html?type=" + ctx.field("type");
        if (!ctx.userId.empty()) url += "&inviter=" + ctx.userId;
        return Json{
            {"status", 200},
            {"code", 0},
            {"data",
             {{"url", url}, {"msg", "Vantoria 会员俱乐部邀您体验：轻奢好物、机票酒店、鲜花速递，注册即领现金券！"}}}};
    });
}

}  // namespace sandbox
