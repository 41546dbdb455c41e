/*
 * Keeps a tab bar and a carousel of order lists in step. A tab tap asks the carousel to scroll;
 * the carousel's report of its current item then moves the tab and oldSelectedIndex. An order
 * picked in a list comes back through a callback to openOrder, which chooses the next screen. The
 * callbacks hold the controller weakly, because the views that keep them belong to it.
 */
#include "local/order/BusinessOrderViewController.h"

#include "kit/MainScreen.h"
#include "local/merchant/PostCommentViewController.h"
#include "local/order/ConfirmOrderViewController.h"
#include "local/order/LocalOrderSupport.h"
#include "local/order/OrderListView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

BusinessOrderViewController::BusinessOrderViewController() { pageName = "PageBusinessOrderViewController"; }

BusinessOrderViewController::~BusinessOrderViewController() {
    // There is no carousel until viewDidLoad has run. Emptying both roles matters when something
    // else still shares the carousel after the controller is gone.
    if (myCarousel) {
        myCarousel->setDataSource({});
        myCarousel->setDelegate({});
    }
}

void BusinessOrderViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("发现订单");
    const double w = view()->bounds().width();
    mySegmentControl = OrderSegmentBar::create(gfx::Rect{0, 0, w, 44}, segmentItems);
    std::weak_ptr<BusinessOrderViewController> weak = weakSelf<BusinessOrderViewController>();
    mySegmentControl->selectionBlock = [weak](int index) {
        auto me = weak.lock();
        // The bar is built before the carousel, so a selection may find none yet. The page already
        // shown needs no scroll.
        if (!me || index == me->oldSelectedIndex || !me->myCarousel) return;
        me->myCarousel->scrollToItemAtIndex(index);
    };
    view()->addSubview(mySegmentControl);
    myCarousel = ui::Carousel::create(gfx::Rect{0, 44, w, view()->bounds().height() - 44});
    myCarousel->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    myCarousel->setClipsToBounds(true);
    // Both roles must be set before reloadData, which needs them to learn the page count and build
    // the pages.
    myCarousel->setDataSource(weakSelf<BusinessOrderViewController>());
    myCarousel->setDelegate(weakSelf<BusinessOrderViewController>());
    view()->addSubview(myCarousel);
    setScrollEnabled(false);
    myCarousel->reloadData();
}

void BusinessOrderViewController::setScrollEnabled(bool enabled) {
    if (!myCarousel) return;
    // This reaches the recognisers attached at the time of the call. Tabs still change pages, as
    // they scroll by code.
    for (const auto& g : myCarousel->gestureRecognizers()) g->setEnabled(enabled);
}

std::shared_ptr<ui::View> BusinessOrderViewController::viewForItemAtIndex(ui::Carousel& carousel, int index) {
    auto page = ui::View::create(carousel.bounds());
    // The carousel is sized again once the screen has its final height: the page follows it.
    page->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    std::weak_ptr<BusinessOrderViewController> weak = weakSelf<BusinessOrderViewController>();
    // The page index also tells the list which orders to show: 0 for "未付款", 1 for "已付款".
    page->addSubview(OrderListView::initWithFrame(page->bounds(), index, [weak](const std::shared_ptr<OrderInfo>& o) {
        if (auto me = weak.lock()) me->openOrder(o);
    }));
    return page;
}

void BusinessOrderViewController::currentItemIndexDidChange(ui::Carousel& carousel) {
    const int index = carousel.currentItemIndex();
    if (mySegmentControl) mySegmentControl->setCurrentIndex(index);
    if (index != oldSelectedIndex) oldSelectedIndex = index;
}

void BusinessOrderViewController::openOrder(const std::shared_ptr<OrderInfo>& order) {
    auto nav = navigationController();
    if (!order || !nav) return;
    if (order->ActionType != 0) {
        auto comment = PostCommentViewController::create();
        comment->MerId = order->MerchantId.value_or("");
        comment->MerName = order->MerchantsName.value_or("");
        comment->money = order->Amount.value_or("");
        comment->coupon = order->Coupon.value_or("");
        comment->orderDate = order->CreateOn.value_or("");
        comment->orderId = order->O2O_Order_Number.value_or("");
        comment->orderType = "1";
        nav->pushViewController(comment, true);
        return;
    }
    auto confirm = ConfirmOrderViewController::create();
    confirm->orderInfo = order;
    // With false, going back from the confirmation pops one screen and so returns to this list.
    confirm->pageType = false;
    nav->pushViewController(confirm, true);
}
