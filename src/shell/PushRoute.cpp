/*
 * Turns a push payload into a PushRoute without touching any screen. The type code picks the case,
 * and pushParamsFromContent supplies the parameters from the content text. A case that lacks a
 * parameter it requires leaves the route at kind None, which opens nothing.
 */
#include "shell/PushRoute.h"

#include <vector>

#include "core/Constants.h"
#include "shell/PushParams.h"

namespace {

// Every key read below must be listed here. A key left out would not start a pair, and its text
// would run into the value before it.
const std::vector<std::string> kPushRouteKeys = {"url",       "title",    "store_id", "keyword",   "category_id",
                                                 "boardCode", "goods_id", "wishId",   "activityId"};

std::optional<std::string> pushRouteParam(const fnd::Value& params, const char* key) {
    return fnd::stringOrNothing(params, key);
}

}  // namespace

PushRoute pushRouteOf(const fnd::Value& payload) {
    PushRoute route;
    if (!payload.is_object()) return route;
    int code = fnd::intValue(payload, "type_code");
    std::string content = fnd::stringValue(payload, "type_content");
    fnd::Value params = pushParamsFromContent(content, kPushRouteKeys);
    auto title = pushRouteParam(params, "title");
    // Marks the route as a home item. The cases call it only after their checks, so a failed check
    // leaves the kind at None.
    auto item = [&](int32_t type) {
        route.kind = PushRoute::Kind::HomeItem;
        route.itemType = type;
        route.name = title;
    };
    switch (code) {
        case 2: {
            auto url = pushRouteParam(params, "url");
            // The one item case that needs no parameter: the item type depends on whether a url
            // came along, and the title may be absent.
            item(url ? 7 : 10);
            if (url) route.url = url;
            break;
        }
        case 3:
            // Needs both store_id and title. With "store_id=12&title=A" the item type is 3 and the
            // url becomes "expandedRequest={storeId:12}".
            if (auto store = pushRouteParam(params, "store_id"); store && title) {
                item(3);
                route.url = "expandedRequest={storeId:" + *store + "}";
            }
            break;
        case 4:
            if (auto keyword = pushRouteParam(params, "keyword"); keyword && title) {
                item(6);
                route.url = "keyword=" + *keyword;
            }
            break;
        case 5:
            if (auto category = pushRouteParam(params, "category_id"); category && title) {
                item(4);
                route.businessType = kBusinessTypeMall;
                route.url = "expandedRequest={categoryId:" + *category + "}";
            }
            break;
        case 6:
            if (auto board = pushRouteParam(params, "boardCode"); board && title) {
                item(2);
                route.businessType = kBusinessTypeMall;
                route.url = "activityCode=" + *board;
            }
            break;
        case 7:
            if (auto goods = pushRouteParam(params, "goods_id"); goods && title) {
                item(1);
                route.businessType = kBusinessTypeMall;
                // The product goes by its id here; url stays unset.
                route.productId = goods;
            }
            break;
        case 8:
            // Wish and FlashSale set their kind even when the id is missing, so whoever uses the
            // route must expect wishId 0 or an unset activityId.
            route.kind = PushRoute::Kind::Wish;
            route.wishId = fnd::longLongValue(pushRouteParam(params, "wishId").value_or(""));
            break;
        case 9:
            route.kind = PushRoute::Kind::FlashSale;
            route.activityId = pushRouteParam(params, "activityId");
            break;
        default:
            break;
    }
    return route;
}
