#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

void registerPortalRoutes(Server& server) {
    // The invitation link: the inviter is the member of the token, never a member id the client
    // sends; the text names the saving or the product's coupons the client reports.
    server.route("POST", "/mall/v2/api/help/getExperienceUrl", [](const Context& ctx) {
        const std::string type = ctx.field("type");
        std::string url = ctx.server.baseUrl() + "/share/experience.html?type=" + type;
        if (!ctx.userId.empty()) url += "&inviter=" + ctx.userId;
        const std::string price = ctx.field("price");
        std::string msg = "Vantoria 会员俱乐部邀您体验：轻奢好物、机票酒店、鲜花速递，注册即领现金券！";
        if (type == "0" && !price.empty())
            msg = "锦葵坊又帮我省了" + price + "元，注册会员一起省！";
        else if (type == "2" && !price.empty())
            msg = "锦葵坊好物推荐，会员购买可抵用" + price + "现金券，注册即领现金券！";
        return Json{{"status", 200}, {"code", 0}, {"data", {{"url", url}, {"msg", msg}}}};
    });
}

}  // namespace sandbox
