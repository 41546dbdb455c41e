// Push message routing of the root container (handleRemoteNotifionInfo).
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "mall/home/KXMallHomeViewController.h"
#include "mall/home/KXSecondKillViewController.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/UserDefaults.h"
#include "promotion/KXMyDesireDetailViewController.h"
#include "shell/KXTabbarViewController.h"
#include "shell/PushParams.h"

namespace {

const std::vector<std::string> kPushKeys = {"url",       "title",    "store_id", "keyword",   "category_id",
                                            "boardCode", "goods_id", "wishId",   "activityId"};

std::optional<std::string> param(const fnd::Value& params, const char* key) {
    return fnd::stringOrNothing(params, key);
}

}  // namespace

void KXTabbarViewController::handleRemoteNotifionInfo() {
    auto& defaults = fnd::UserDefaults::standard();
    auto payload = defaults.object(kRemoteNotificationUserInfo);
    if (!payload || !payload->is_object()) return;
    int code = fnd::intValue(*payload, "type_code");
    std::string content = fnd::stringValue(*payload, "type_content");
    fnd::Value params = pushParamsFromContent(content, kPushKeys);
    auto title = param(params, "title");

    std::shared_ptr<KXMallHomeItem> item;
    auto makeItem = [&](int32_t type) {
        item = KXMallHomeItem::create();
        item->itemType = type;
        item->name = title;
    };
    auto weak = weakSelf<KXTabbarViewController>();
    switch (code) {
        case 2: {
            auto url = param(params, "url");
            makeItem(url ? 7 : 10);
            if (url) item->url = url;
            break;
        }
        case 3:
            if (auto store = param(params, "store_id"); store && title) {
                makeItem(3);
                item->url = "expandedRequest={storeId:" + *store + "}";
            }
            break;
        case 4:
            if (auto keyword = param(params, "keyword"); keyword && title) {
                makeItem(6);
                item->url = "keyword=" + *keyword;
            }
            break;
        case 5:
            if (auto category = param(params, "category_id"); category && title) {
                makeItem(4);
                item->businessType = kBusinessTypeMall;
                item->url = "expandedRequest={categoryId:" + *category + "}";
            }
            break;
        case 6:
            if (auto board = param(params, "boardCode"); board && title) {
                makeItem(2);
                item->businessType = kBusinessTypeMall;
                item->url = "activityCode=" + *board;
            }
            break;
        case 7:
            if (auto goods = param(params, "goods_id"); goods && title) {
                makeItem(1);
                item->businessType = kBusinessTypeMall;
                item->productId = goods;
            }
            break;
        case 8: {
            int64_t wishId = fnd::longLongValue(param(params, "wishId").value_or(""));
            fnd::Queue::main().async([weak, wishId] {
                auto self = weak.lock();
                if (!self) return;
                auto user = KXUserInfo::getUserInfo();
                if (!user || !fnd::hasLength(user->userId)) {
                    self->setCurrentSelectIndexAnimated(3, false);
                    return;
                }
                self->setCurrentSelectIndexAnimated(0, false);
                fnd::Queue::main().async([weak, wishId] {
                    auto self = weak.lock();
                    if (!self || !self->homeViewController) return;
                    auto wish = KXMyDesireDetailViewController::create();
                    wish->desireId = wishId;
                    if (auto nav = self->homeViewController->navigationController())
                        nav->pushViewController(wish, true);
                });
            });
            break;
        }
        case 9: {
            auto sale = KXSecondKillViewController::create();
            sale->activityId = param(params, "activityId");
            setCurrentSelectIndexAnimated(0, false);
            auto nav = viewControllers.empty() ? nullptr : viewControllers.front();
            if (nav) nav->popToRootViewController(false);
            // Hidden after the pop, whose root screen shows the bar as it appears.
            setTabbarShow(false);
            if (nav) nav->pushViewController(sale, true);
            break;
        }
        default:
            break;
    }
    if (item && homeViewController) {
        auto home = homeViewController;
        fnd::Queue::main().async([weak, item, home] {
            if (auto self = weak.lock()) self->setCurrentSelectIndexAnimated(0, false);
            fnd::Queue::main().async([item, home] { home->checkProductDetail(item); });
        });
    }
    defaults.remove(kRemoteNotificationUserInfo);
    defaults.synchronize();
}
