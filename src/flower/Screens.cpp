#include "flower/Screens.h"

#include "flower/KXFlowerDetailViewController.h"
#include "flower/KXFlowerOrderListViewController.h"
#include "flower/KXFlowerSubListViewController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"

namespace {
std::optional<std::string> text(const fnd::Value& params, const char* key) {
    auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
}  // namespace

void registerFlowerScreens() {
    auto& registry = ScreenRegistry::shared();
    registry.add(screens::kFlowerDetail, [](const fnd::Value& params) {
        auto detail = KXFlowerDetailViewController::create();
        detail->produceID = text(params, "produceID");
        detail->headImgUrl = text(params, "headImgUrl");
        ScreenRegistry::applyTitle(*detail, params);
        return detail;
    });
    registry.add(screens::kFlowerSubList, [](const fnd::Value& params) {
        auto list = KXFlowerSubListViewController::create();
        if (params.contains("activityParams"))
            list->getActiveDataReq = KXActivityGoodsRequest::initReqWithParamStr(text(params, "activityParams"));
        list->categoryID = text(params, "categoryID");
        list->categoryName = text(params, "categoryName");
        ScreenRegistry::applyTitle(*list, params);
        return list;
    });
    registry.add(screens::kFlowerOrderList, ScreenRegistry::plain<KXFlowerOrderListViewController>());
}
