// fuzz-libs: vt_foundation
// fuzz-sources: src/shell/PushRoute.cpp src/shell/PushParams.cpp
// Push payloads (JSON as the push service delivers it) through the routing decision: nothing
// crashes, and a route is always one the root container can carry out.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/foundation/Value.h"
#include "shell/PushRoute.h"

namespace {

void checkRoute(const PushRoute& route) {
    static const std::set<int32_t> homeItemTypes = {1, 2, 3, 4, 6, 7, 10};
    if (route.kind == PushRoute::Kind::HomeItem && !homeItemTypes.count(route.itemType)) std::abort();
    if (route.kind == PushRoute::Kind::HomeItem && route.itemType == 7 && !route.url) std::abort();
    if (route.kind != PushRoute::Kind::HomeItem && (route.itemType != 0 || route.url)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto payload = fnd::json::parse(text);
    if (payload) checkRoute(pushRouteOf(*payload));
    // The content text on its own, under every code.
    if (size > 0) {
        fnd::Value built{{"type_code", int(data[0] % 12)}, {"type_content", text.substr(1)}};
        checkRoute(pushRouteOf(built));
    }
    return 0;
}
