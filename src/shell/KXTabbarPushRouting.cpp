// Push message routing of the root container (handleRemoteNotifionInfo).
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "mall/home/KXMallHomeViewController.h"
#include "mall/home/KXSecondKillViewController.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/UserDefaults.h"
#include "promotion/KXMyDesireDetailViewController.h"
#include "shell/KXTabbarViewController.h"
#include "shell/PushRoute.h"

// Reads the stored push payload, has pushRouteOf turn it into a route and carries that route out
// on the tabs. A missing or non-object payload returns at once and leaves the stored entry alone;
// anything else, even a route of kind None, reaches the removal at the end.
void KXTabbarViewController::handleRemoteNotifionInfo() {
    auto& defaults = fnd::UserDefaults::standard();
    auto payload = defaults.object(kRemoteNotificationUserInfo);
    if (!payload || !payload->is_object()) return;
    PushRoute route = pushRouteOf(*payload);

    // Stays null unless the route is a HomeItem, so the block after the switch is skipped for the
    // other kinds.
    std::shared_ptr<KXMallHomeItem> item;
    auto weak = weakSelf<KXTabbarViewController>();
    switch (route.kind) {
        case PushRoute::Kind::HomeItem:
            item = KXMallHomeItem::create();
            item->itemType = route.itemType;
            item->name = route.name;
            item->url = route.url;
            item->businessType = route.businessType;
            item->productId = route.productId;
            break;
        case PushRoute::Kind::Wish: {
            // Copied out because route is a local that is gone by the time the queued block runs.
            int64_t wishId = route.wishId;
            fnd::Queue::main().async([weak, wishId] {
                auto self = weak.lock();
                if (!self) return;
                auto user = KXUserInfo::getUserInfo();
                // Without a signed-in user the last tab is chosen instead and the wish id is
                // dropped.
                if (!user || !fnd::hasLength(user->userId)) {
                    self->setCurrentSelectIndexAnimated(3, false);
                    return;
                }
                self->setCurrentSelectIndexAnimated(0, false);
                // The second trip through the main queue puts the push after the tab switch and
                // after work already queued by then.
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
        case PushRoute::Kind::FlashSale: {
            auto sale = KXSecondKillViewController::create();
            sale->activityId = route.activityId;
            // Runs at once, not queued: select the first tab, clear its stack, then push, so the
            // sale screen sits directly on the root.
            setCurrentSelectIndexAnimated(0, false);
            auto nav = viewControllers.empty() ? nullptr : viewControllers.front();
            if (nav) nav->popToRootViewController(false);
            // Hidden after the pop, whose root screen shows the bar as it appears.
            setTabbarShow(false);
            if (nav) nav->pushViewController(sale, true);
            break;
        }
        case PushRoute::Kind::None:
            break;
    }
    if (item && homeViewController) {
        auto home = homeViewController;
        // home is captured strongly, so the inner block still has its target if the container is
        // gone; only the tab switch is then skipped.
        fnd::Queue::main().async([weak, item, home] {
            if (auto self = weak.lock()) self->setCurrentSelectIndexAnimated(0, false);
            fnd::Queue::main().async([item, home] { home->checkProductDetail(item); });
        });
    }
    // Once removed, the same message cannot be opened again by a later call.
    defaults.remove(kRemoteNotificationUserInfo);
    defaults.synchronize();
}
