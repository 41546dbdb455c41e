#include "flower/Screens.h"

#include "flower/KXEmployeesOrderViewController.h"
#include "flower/KXFlowerDetailViewController.h"
#include "flower/KXFlowerMainViewController.h"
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
    registry.add(screens::kFlowerMain, ScreenRegistry::plain<KXFlowerMainViewController>());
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
    registry.add(screens::kFlowerOrderList, [](const fnd::Value& params) {
        auto list = KXFlowerOrderListViewController::create();
        list->navbarTheme = params.value("navbarTheme", list->navbarTheme);
        ScreenRegistry::applyTitle(*list, params);
        return list;
    });
    registry.add(screens::kEmployeesOrder, [](const fnd::Value& params) {
        auto orders = KXEmployeesOrderViewController::create();
        KXEmployee employee;
        employee.user_id = text(params, "user_id").value_or("");
        employee.real_name = text(params, "real_name").value_or("");
        employee.number = text(params, "number").value_or("");
        employee.phone_mob = text(params, "phone_mob").value_or("");
        orders->setEmployee(employee);
        return orders;
    });
}
