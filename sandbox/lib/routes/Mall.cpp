#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/PictureDrawing.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

Reply mallNotFound() {
    Reply r = Reply::text("<html><body><h1>404 Not Found</h1></body></html>", "text/html; charset=UTF-8");
    r.httpStatus = 404;
    return r;
}

// A few hundred bytes of JPEG whose frame header claims 4096 x 4096 pixels: what a hostile picture
// server sends to make a phone decode 64 MB for a thumbnail.
const std::string& hugeClaimingPicture() {
    static const std::string bytes = [] {
        PictureJob job;
        job.kind = "p";
        job.width = 16;
        job.height = 16;
        job.title = "图";
        std::string jpeg = drawPicture(job);
        for (std::size_t i = 2; i + 9 < jpeg.size();) {
            const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
            const std::size_t length =
                (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
            if (marker >= 0xC0 && marker <= 0xC2) {
                jpeg[i + 5] = jpeg[i + 7] = char(0x10);  // 4096 = 0x1000, height then width
                jpeg[i + 6] = jpeg[i + 8] = char(0x00);
                break;
            }
            i += 2 + length;
        }
        return jpeg;
    }();
    return bytes;
}

}  // namespace

void registerMallRoutes(Server& server) {
    // Pictures of goods, stores, brands, categories and banners, drawn on first request:
    // /img/<kind>/<id>[_<N>X<N>].<jpg|png>. After /sandbox/pictures/huge, every one is a small
    // file claiming 4096 x 4096 pixels instead.
    server.routePrefix("GET", "/img/", [](const Context& ctx) {
        if (ctx.server.withState([](Json& root) { return root.value("hugePictures", false); }))
            return Reply::text(hugeClaimingPicture(), "image/jpeg");
        auto file = ctx.server.catalogue().picture(std::string_view(ctx.path).substr(5));
        return file ? Reply::text(file->bytes, file->contentType) : mallNotFound();
    });
    server.route(
        "POST", "/sandbox/pictures/huge",
        [](const Context& ctx) {
            ctx.server.withState([](Json& root) { return root["hugePictures"] = true; });
            return Reply(Context::ok());
        },
        RouteOptions::open());

    // A product's video: a short Motion-JPEG clip, /media/v/<productId>.mjpeg.
    server.routePrefix("GET", "/media/v/", [](const Context& ctx) {
        auto file = ctx.server.catalogue().video(std::string_view(ctx.path).substr(9));
        return file ? Reply::text(file->bytes, file->contentType) : mallNotFound();
    });

    // What the sandbox's mall holds, to see that the catalogue loads.
    server.route(
        "GET", "/sandbox/mall/catalogue",
        [](const Context& ctx) {
            const Catalogue& c = ctx.server.catalogue();
            std::size_t skus = 0;
            for (const auto& g : c.goods()) skus += g.skus.size();
            std::size_t categories = 0;
            for (const auto* top : c.topCategories()) {
                ++categories;
                for (const auto* second : top->children) categories += 1 + second->children.size();
            }
            return Json{{"goods", c.goods().size()},   {"skus", skus},
                        {"stores", c.stores().size()}, {"brands", c.brands().size()},
                        {"categories", categories},    {"hotKeywords", c.hotKeywords()}};
        },
        RouteOptions::open());

    // One product's detail record as the catalogue gives it: /sandbox/mall/goods?productId=100001.
    server.route(
        "GET", "/sandbox/mall/goods",
        [](const Context& ctx) {
            const std::string* id = ctx.request.queryField("productId");
            const MallGoods* goods = id ? ctx.server.catalogue().goodsById(*id) : nullptr;
            if (!goods) return Reply(Context::fail("404", "商品不存在"));
            return Reply(ctx.server.catalogue().detailJson(*goods, ctx.server.baseUrl()));
        },
        RouteOptions::open());
}

}  // namespace sandbox
