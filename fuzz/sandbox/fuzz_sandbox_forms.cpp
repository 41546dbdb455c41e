// fuzz-libs: vt_sandbox JPEG::JPEG
// The sandbox's member forms through their route handlers, as the server hands a signed request
// over: the after-sale application and update (multipart, with photos), the older-form return,
// the address book, comments and price-guarantee claims. A handler may refuse anything, but never
// throw (a half-written change answered with HTTP 500).
// Input: one byte choosing the route, then records split by 0x1E: "name=value" a form field,
// "name@file=value" a file part. In values "$O" stands for a received order's code, "$I" for its
// order id, "$L" for its line id and "$J" for a whole JPEG photo.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// After <cstdio>: the header needs size_t and FILE.
#include <jpeglib.h>

#include "fuzz/sandbox/Records.h"
#include "sandbox/lib/Context.h"
#include "sandbox/lib/RequestParsing.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"

namespace {

const char* const kRoutes[] = {
    "/afterSeller/applyReturnFlow.action", "/afterSeller/updateReturnFlow.action", "/mall/v2/api/order/return_request",
    "/user/addAddressDetail.action",       "/user/updateAddressDetail.action",     "/user/deleteAddress.action",
    "/comment/addProductComment.action",   "/guijiupei/applyGuijiupei.action",
};

struct World {
    std::unique_ptr<sandbox::Server> server;
    std::string token, code, orderId, line, photo;
};
World* world = nullptr;

// A whole 8 x 8 grey JPEG, made with libjpeg itself (the sandbox's drawing would load fonts).
std::string smallPhoto() {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = 8;
    c.image_height = 8;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    unsigned char row[8] = {10, 40, 80, 120, 160, 200, 230, 250};
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row;
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), outSize);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

std::string replaced(std::string text) {
    const std::pair<const char*, const std::string*> marks[] = {
        {"$O", &world->code}, {"$I", &world->orderId}, {"$L", &world->line}, {"$J", &world->photo}};
    for (const auto& [mark, value] : marks)
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value->size()))
            text.replace(at, 2, *value);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* env = std::getenv("VT_SOURCE_DIR");
    std::filesystem::path root = env ? env : VT_SOURCE_DIR_DEFAULT;
    auto settings = sandbox::loadSettings(root / "config" / "development.json");
    world = new World;
    world->server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(root));
    world->server->setClock([] { return 1.8e9; });
    world->token = world->server->createSession("100861");
    // A received order of the member's, so the forms reach their deeper checks.
    sandbox::MallState& state = world->server->mallState();
    const auto* sku = world->server->catalogue().skuById("100001001");
    const auto* store = world->server->catalogue().store(sku->goods->storeId);
    auto priced = state.price({{store->storeId, store->majorOption()->id, std::nullopt, {{"100001001", 2}}}});
    auto order = state.place("100861", priced, {{"consignee", "张伟"}});
    state.markPaid(order.orderCode);
    state.ship(order.children[0].orderCode);
    state.confirmReceipt("100861", order.children[0].orderCode);
    world->code = order.children[0].orderCode;
    world->orderId = std::to_string(order.children[0].orderId);
    world->line = std::to_string(order.children[0].lines[0].lineId);
    world->photo = smallPhoto();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string path = kRoutes[data[0] % (sizeof kRoutes / sizeof kRoutes[0])];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    sandbox::RecordedRequest r;
    r.method = "POST";
    r.path = r.target = path;
    r.contentType = "multipart/form-data; boundary=fuzz";
    fuzzrecords::forEachRecord(rest, [&](std::string_view key, std::string_view text) {
        std::string name(key);
        std::string value = replaced(std::string(text));
        size_t file = name.find('@');
        if (file != std::string::npos) {
            r.parts.push_back({name.substr(0, file), name.substr(file + 1), "image/jpeg", value});
        } else {
            r.parts.push_back({name, "", "", value});
            r.form.emplace_back(name, value);
        }
    });
    sandbox::parseEnvelope(r);
    // As the server does before any route: texts that are no UTF-8 never reach one.
    if (!sandbox::textsAreUtf8(r)) return 0;
    auto route = world->server->routeOf("POST", path);
    if (!route) std::abort();
    sandbox::Context ctx{
        *world->server, r, r.envelope, r.data, world->token, "100861", world->server->member("100861"), path};
    try {
        sandbox::Reply reply = route->first(ctx);
        if (reply.body.empty()) std::abort();
    } catch (const std::exception&) {
        std::abort();  // the server would answer 500, perhaps after writing half a change
    }
    return 0;
}
