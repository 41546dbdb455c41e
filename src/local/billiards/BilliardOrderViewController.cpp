/*
 * Pairs a segment bar with a carousel of order lists and opens the screen that fits the chosen
 * order. A segment tap scrolls the carousel; the carousel then reports its new index, which moves
 * the bar's mark and updates oldSelectedIndex. A list hands its order up through a block, and
 * openOrder picks the next screen from the actionType the list has written into it.
 */
#include "local/billiards/BilliardOrderViewController.h"

#include "kit/loading/KXLoadHubView.h"
#include "local/billiards/BilliardsOrderListView.h"
#include "local/billiards/KXBuyDrinksViewController.h"
#include "local/billiards/KXHistoryOrderViewController.h"
#include "local/billiards/KXOrderPayViewController.h"
#include "local/order/LocalOrderSupport.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

BilliardOrderViewController::BilliardOrderViewController() { pageName = "PageBilliardOrderViewController"; }

BilliardOrderViewController::~BilliardOrderViewController() {
    // The carousel exists only after viewDidLoad, so a screen destroyed before that has nothing to
    // detach.
    if (myCarousel) {
        myCarousel->setDataSource({});
        myCarousel->setDelegate({});
    }
}

void BilliardOrderViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("桌球订单");
    const double w = view()->bounds().width();
    myCarousel = ui::Carousel::create(gfx::Rect{0, 44, w, view()->bounds().height() - 44});
    myCarousel->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    myCarousel->setClipsToBounds(true);
    myCarousel->setDataSource(weakSelf<BilliardOrderViewController>());
    myCarousel->setDelegate(weakSelf<BilliardOrderViewController>());
    view()->addSubview(myCarousel);
    // Has to follow the creation of the carousel, since the call returns silently without one.
    // With its recognizers off, the pages change through the segment bar rather than by swiping.
    setScrollEnabled(false);
    mySegmentControl = OrderSegmentBar::create(gfx::Rect{0, 0, w, 44}, segmentItems);
    std::weak_ptr<BilliardOrderViewController> weak = weakSelf<BilliardOrderViewController>();
    mySegmentControl->selectionBlock = [weak](int index) {
        auto me = weak.lock();
        // Tapping the segment already shown does nothing. oldSelectedIndex isn't set here but in
        // currentItemIndexDidChange, once the carousel has really moved.
        if (!me || index == me->oldSelectedIndex || !me->myCarousel) return;
        me->myCarousel->scrollToItemAtIndex(index);
    };
    view()->addSubview(mySegmentControl);
    // Loaded last, when the data source, the delegate and the segment bar are all in place for the
    // callbacks.
    myCarousel->reloadData();
}

void BilliardOrderViewController::setScrollEnabled(bool enabled) {
    if (!myCarousel) return;
    for (const auto& g : myCarousel->gestureRecognizers()) g->setEnabled(enabled);
}

std::shared_ptr<ui::View> BilliardOrderViewController::viewForItemAtIndex(ui::Carousel& carousel, int index) {
    auto page = ui::View::create(carousel.bounds());
    // The carousel is sized again once the screen has its final height: the page follows it.
    page->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    std::weak_ptr<BilliardOrderViewController> weak = weakSelf<BilliardOrderViewController>();
    // The page index doubles as the list's type: page 0 holds the unpaid orders and page 1 the
    // paid ones. The weak capture keeps the list from holding the screen that owns it.
    page->addSubview(BilliardsOrderListView::initWithFrame(page->bounds(), index,
                                                           [weak](const std::shared_ptr<BilliardsOrderInfo>& o) {
                                                               if (auto me = weak.lock()) me->openOrder(o);
                                                           }));
    return page;
}

void BilliardOrderViewController::currentItemIndexDidChange(ui::Carousel& carousel) {
    const int index = carousel.currentItemIndex();
    if (mySegmentControl) mySegmentControl->setCurrentIndex(index);
    oldSelectedIndex = index;
}

void BilliardOrderViewController::openOrder(const std::shared_ptr<BilliardsOrderInfo>& order) {
    auto nav = navigationController();
    if (!order || !nav) return;
    // BilliardsOrderListView sets the value just before its block runs: 0 for buying drinks, 1 for
    // paying, 2 for a paid row's details. Other values open nothing.
    switch (order->actionType) {
        case 0: {
            auto drinks = KXBuyDrinksViewController::create();
            drinks->setOrderInfo(order);
            drinks->setBackRefresh(true);
            nav->pushViewController(drinks, true);
            break;
        }
        case 1: {
            auto pay = KXOrderPayViewController::create();
            pay->setOrderInfo(order);
            pay->setBackRefresh(true);
            nav->pushViewController(pay, true);
            break;
        }
        case 2: {
            auto detail = KXHistoryOrderViewController::create();
            detail->setBilliardsOrderInfo(order);
            nav->pushViewController(detail, true);
            break;
        }
        default:
            break;
    }
}
