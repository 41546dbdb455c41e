/*
 * Loads the flash-sale activities and builds one goods list for each, under a banner whose slots
 * share the lists' indexes. A tap on a slot goes through showActivityWithIndex, which moves banner
 * and page together, while a page change comes back through didShowControllerAtIndex and moves the
 * banner. The activities vector, the banner's items and the content controllers must stay in the
 * same order. A goods list can replace its own activity after a refresh, or have the whole set
 * loaded again when its time ends.
 */
#include "mall/home/KXSecondKillViewController.h"

#include "HttpKit/Mall/KXSeckillActivityListReq.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "mall/seckill/KXSeckillBannerView.h"
#include "mall/seckill/KXSeckillGoodsListViewController.h"
#include "mall/seckill/KXSeckillService.h"
#include "mall/seckill/KXSeckillTimeView.h"
#include "platform/ui/Hud.h"

void KXSecondKillViewController::loadView() {
    RKBasePageViewController::loadView();
    auto screen = MainScreen::bounds();
    auto v = view();
    const double w = v->bounds().width(), h = v->bounds().height();
    v->setBackgroundColor(gfx::Color::whiteLevel(0.93));
    // The banner is 50 points high on a screen 320 wide and grows in proportion: about 58.6 at
    // 375.
    bannerView = KXSeckillBannerView::initWithFrame({0, 0, w, screen.width() / 320.0 * 50});
    bannerView->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    std::weak_ptr<KXSecondKillViewController> weak = weakSelf<KXSecondKillViewController>();
    bannerView->setDidSelectItemAtIndex([weak](int index) {
        if (auto me = weak.lock()) me->showActivityWithIndex(index);
    });
    v->addSubview(bannerView);
    double top = bannerView->frame().maxY();
    setPageContent({0, top, w, h - top});
    pageController()->view()->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    // Three lists from the start, so the page can be swiped before the activities come.
    setContentControllers({KXSeckillGoodsListViewController::create(), KXSeckillGoodsListViewController::create(),
                           KXSeckillGoodsListViewController::create()});
}

void KXSecondKillViewController::viewDidLoad() {
    RKBasePageViewController::viewDidLoad();
    setTitle("限时秒杀");
    loadActivity();
}

void KXSecondKillViewController::loadActivity() {
    if (!seckillService) seckillService = KXSeckillService::create();
    KXLoadHubView::show();
    loading = true;
    std::weak_ptr<KXSecondKillViewController> weak = weakSelf<KXSecondKillViewController>();
    seckillService->getSeckillActivities(
        [weak](const auto& list, const auto& error) {
            // Comes before the check of the weak pointer, so the indicator goes away even if the
            // screen has been closed meanwhile.
            KXLoadHubView::dismiss();
            auto me = weak.lock();
            if (!me) return;
            me->loading = false;
            me->updateWithActivityListError(list, error);
        },
        [weak] {
            // Cancelled by a newer load, or handled centrally: the indicator must not stay up.
            auto me = weak.lock();
            // A request in flight here belongs to a newer load, which still needs the indicator
            // and will clear the loading flag itself.
            if (me && me->seckillService && me->seckillService->activityListReq &&
                me->seckillService->activityListReq->inFlight())
                return;
            KXLoadHubView::dismiss();
            if (me) me->loading = false;
        });
}

void KXSecondKillViewController::updateWithActivityListError(
    const std::optional<std::vector<std::shared_ptr<KXSeckillActivityModel>>>& list,
    const std::optional<std::string>& error) {
    // An error shows a toast and leaves the activities and lists already on screen as they are.
    if (error) {
        ui::Hud::showToast(*error);
        return;
    }
    if (list && !list->empty()) {
        activities = *list;
        bannerView->setItems(activities);
        setContentControllers({});
        if (nullView) nullView->setHidden(true);
        std::vector<std::shared_ptr<RKPageContentViewController>> lists;
        std::weak_ptr<KXSecondKillViewController> weak = weakSelf<KXSecondKillViewController>();
        // The first activity opens unless activityId is set and matches one in the reply.
        int open = 0;
        for (size_t i = 0; i < activities.size(); ++i) {
            auto goods = KXSeckillGoodsListViewController::create();
            goods->setActivity(activities[i]);
            const int index = static_cast<int>(i);
            // The list that refreshed replaces its own activity, whichever slot is showing by then.
            goods->setPulldownCallback([weak, index](const std::shared_ptr<KXSeckillActivityModel>& a) {
                auto me = weak.lock();
                // The index was fixed when the list was made; a later load may have brought fewer
                // activities, so it is checked before use.
                if (!me || index >= static_cast<int>(me->activities.size())) return;
                me->activities[static_cast<size_t>(index)] = a;
                me->showActivityWithIndex(me->currentIdx);
            });
            goods->setTimeEndCallback([weak] {
                // Loading again rebuilds all the lists, as a slot that has ended changes what is
                // on offer.
                if (auto me = weak.lock()) me->loadActivity();
            });
            if (activityId && activities[i]->activityId == activityId) open = index;
            lists.push_back(goods);
        }
        currentIdx = 0;
        setContentControllers(lists);
        showActivityWithIndex(open);
        return;
    }
    // A missing or empty list without an error means no sales: banner and pages are emptied and
    // the notice takes their place.
    activities.clear();
    bannerView->setItems({});
    if (timeView) timeView->setActivity(nullptr);
    setContentControllers({});
    // Made once and then just shown or hidden; a later load with activities hides it again.
    if (!nullView) {
        nullView = KXNullView::create(pageContent);
        nullView->setDescInfo(kEmptyText);
        view()->addSubview(nullView);
    }
    nullView->setHidden(false);
}

void KXSecondKillViewController::showActivityWithIndex(int index) {
    bannerView->setSelectedIdx(index);
    setCurrentIdx(index);
}

// The page has already moved by itself, so only the banner has to follow.
void KXSecondKillViewController::didShowControllerAtIndex(int index) { bannerView->setSelectedIdx(index); }
