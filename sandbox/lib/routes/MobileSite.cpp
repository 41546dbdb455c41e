/*
 * Serves small fixed HTML pages: a member benefits page picked by query parameters, another
 * benefits page at a path of its own, and campaign pages picked by the last segment of the path.
 * The texts are compiled in and no handler reads member or order state, so a page is the same for
 * each visitor. A request that matches no page gets a short HTML body with status 404.
 */
#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

constexpr const char* kMobileSiteHtml = "text/html; charset=UTF-8";

// An absent parameter comes back as empty text, so callers compare without a null check and cannot
// tell absent from empty.
std::string mobileSiteQuery(const Context& ctx, std::string_view name) {
    const std::string* value = ctx.request.queryField(name);
    return value ? *value : std::string();
}

}  // namespace

void registerMobileSiteRoutes(Server& server) {
    server.route(
        "GET", "/m/index.php",
        [](const Context& ctx) {
            // Both values must match exactly: app=users with act left out compares "" with
            // "welfare" and ends in the 404.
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
        RouteOptions::webPage());

    // The members' page the mall home's banner links to.
    server.route(
        "GET", "/m/member/benefits.html",
        [](const Context&) {
            return Reply::text(
                "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>会员专享</title></head><body>"
                "<h1>会员专享 现金券翻倍</h1><p>升级正式会员，商城购物所得现金券翻倍发放。</p>"
                "<p>现金券可在商城购物时抵扣现金，每单最多抵扣订单金额的50%。</p></body></html>",
                kMobileSiteHtml);
        },
        RouteOptions::webPage());

    // The campaign pages that home and channel items link to.
    server.routePrefix(
        "GET", "/m/activity/",
        [](const Context& ctx) {
            struct Page {
                const char* name;
                const char* title;
                const char* body;
            };
            // A further campaign needs only a row here. Title and body are joined into the page
            // without escaping, so they must already be valid HTML.
            static const Page pages[] = {
                {"coupon.html", "现金券翻倍",
                 "<h1>会员日 现金券翻倍</h1><p>活动期间下单，所得现金券翻倍发放。</p>"
                 "<p>现金券可在商城购物时抵扣现金，每单最多抵扣订单金额的50%。</p>"},
                {"newcomer.html", "新用户专享", "<h1>新用户专享</h1><p>首次在商城下单立减20元，与现金券抵扣同享。</p>"},
                {"guijiupei.html", "贵就赔",
                 "<h1>贵就赔：买贵了差价双倍赔</h1><p>下单后15天内发现同款商品在其他平台更便宜，"
                 "提交该商品链接，审核通过后差价双倍返还现金券。</p>"},
            };
            // Only the text after the last slash counts: "/m/activity/x/coupon.html" also finds
            // coupon.html, while "/m/activity/" leaves an empty name that matches no row.
            const std::string name = ctx.path.substr(ctx.path.rfind('/') + 1);
            for (const auto& page : pages)
                if (name == page.name)
                    return Reply::text(std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") +
                                           page.title + "</title></head><body>" + page.body + "</body></html>",
                                       kMobileSiteHtml);
            Reply missing = Reply::text("<html><body><h1>404 Not Found</h1></body></html>", kMobileSiteHtml);
            missing.httpStatus = 404;
            return missing;
        },
        RouteOptions::webPage());
}

}  // namespace sandbox
