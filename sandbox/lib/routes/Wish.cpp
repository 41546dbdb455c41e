/*
 * Answers the wish endpoints by turning request fields into calls on one WishPool shared by all
 * the routes here. The handlers read and bound their input first, then work through withPool,
 * which takes the lock and creates the pool on first use. Adding and deleting answer in the
 * wishReply shape, list and detail in the Context one, and a photo goes out as a plain body. The
 * caller's user id goes along with each pool call, so the pool can tell whose wishes are meant.
 */
#include <memory>
#include <mutex>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/Routes.h"
#include "sandbox/lib/wish/WishPool.h"

namespace sandbox {

namespace {

struct PoolHolder {
    std::mutex mu;
    // Null until the first request needs it; read and set only with mu held.
    std::unique_ptr<WishPool> pool;
};

// The wish service answers "message" "Success!" when it did what was asked.
Json wishReply(bool done, const std::string& message) {
    return Json{{"status", done ? "200" : "400"}, {"message", message}, {"error_msg", {{"msg", message}}}};
}

std::int64_t wholeOr(const std::string& text, std::int64_t fallback) {
    // At most twelve digits keep stoll well inside 64 bits. A sign or a space is a non-digit, so
    // "-5" gives the fallback.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    return std::stoll(text);
}

}  // namespace

void registerWishRoutes(Server& server) {
    auto holder = std::make_shared<PoolHolder>();
    // The closures share ownership of the holder, but server is held by reference and must outlive
    // the routes. The mutex is not recursive, so fn must not call withPool again.
    auto withPool = [holder, &server](const std::function<Json(WishPool&)>& fn) {
        std::lock_guard lock(holder->mu);
        if (!holder->pool) holder->pool = std::make_unique<WishPool>(server);
        return fn(*holder->pool);
    };

    server.route(
        "POST", "/wish/addWish.action",
        [withPool](const Context& ctx) {
            WishPool::NewWish w;
            w.contactName = ctx.field("contactName");
            w.contactMobile = ctx.field("contactMobile");
            w.title = ctx.field("wishTitle");
            w.content = ctx.field("wishContent");
            for (const auto& part : ctx.request.parts)
                if (part.name == "uploadfile") w.photos.push_back(part.bytes);  // named a photo: checked as one
            return Reply(withPool([&](WishPool& p) {
                auto why = p.add(ctx.userId, w);
                return why ? wishReply(false, *why) : wishReply(true, "Success!");
            }));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/wish/getWishList.action",
        [withPool](const Context& ctx) {
            const std::int64_t pageNo = std::max<std::int64_t>(1, wholeOr(ctx.dataField("pageNo"), 1));
            // "500" is cut to 50, "0" is raised to 1, and text that is no whole number becomes 20.
            const std::int64_t pageSize = std::clamp<std::int64_t>(wholeOr(ctx.dataField("pageSize"), 20), 1, 50);
            return Reply(withPool([&](WishPool& p) { return Context::ok(p.page(ctx.userId, pageNo, pageSize)); }));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/wish/deleteWish.action",
        [withPool](const Context& ctx) {
            const std::int64_t id = wholeOr(ctx.dataField("id"), 0);
            // Only the member's own wish goes.
            return Reply(withPool([&](WishPool& p) {
                return p.remove(ctx.userId, id) ? wishReply(true, "Success!") : wishReply(false, "心愿不存在");
            }));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/wish/getWishDetail.action",
        [withPool](const Context& ctx) {
            const std::int64_t id = wholeOr(ctx.dataField("id"), 0);
            return Reply(withPool([&](WishPool& p) {
                auto d = p.detail(ctx.userId, id);
                return d ? Context::ok(*d) : Context::fail("404", "心愿不存在");
            }));
        },
        RouteOptions::memberOnly());

    server.routePrefix("GET", "/wish/photo/", [withPool](const Context& ctx) -> Reply {
        std::string name = ctx.path.substr(std::string("/wish/photo/").size());
        if (name.ends_with(".jpg")) name.resize(name.size() - 4);
        std::optional<std::pair<std::string, std::string>> photo;
        // withPool has to return a Json, so the photo leaves through the captured variable and the
        // empty Json is dropped.
        withPool([&](WishPool& p) {
            photo = p.photo(name, ctx.userId);
            return Json();
        });
        if (!photo) {
            Reply r = Reply::text("not found");
            r.httpStatus = 404;
            return r;
        }
        return Reply::text(photo->first, photo->second);
    });
}

}  // namespace sandbox
