/*
 * Takes a ride from placing the order to handing the fare to the cashier, with one delayed query
 * loop at its centre. An answered query goes to updateWithRefreshResponse, which rebuilds the
 * screen when the status has changed and schedules the next query, or none once the ride has
 * ended. Going back pauses that loop through isCancelling while the member is asked, and the
 * answer resumes it, cancels the order or leaves. Service, alert and queue callbacks hold the
 * screen weakly, since they can arrive after it is gone. taxiOrder supplies the ids and status for
 * requests, while orderView keeps the last answer that changed the status.
 */
#include "taxi/KXTaxiProcessViewController.h"

#include <algorithm>

#include "core/KXUserInfo.h"
#include "core/Money.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/TabContainer.h"
#include "kit/widgets/RingTimerView.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "taxi/KXTaxiOrderListViewController.h"
#include "taxi/KXTaxiPriceView.h"
#include "taxi/KXTaxiResponseInfoView.h"
#include "taxi/TaxiCashier.h"

namespace {
// Positions handed to navigationControllerAt and setCurrentSelectIndex, so they have to follow the
// order of the tabs in the container.
constexpr uint64_t kEarnTabIndex = 2;
constexpr uint64_t kMineTabIndex = 3;
// Time limit of the calling ring: 300 s, after which the next answered query that still says
// calling asks whether to call again.
constexpr double kRingSeconds = 300;
const gfx::Color kTaxiRed = gfx::Color::rgb255(255, 59, 84);

// Statuses and counts arrive as optional text; a missing one is parsed as empty text, so callers
// need no test of their own.
int64_t codeOf(const std::optional<std::string>& text) { return fnd::longLongValue(text.value_or("")); }

// Callers read index 0 as the cancel button and 1 as the first entry of others. The handler moves
// into the alert and may run long after the caller has returned, so it has to capture the screen
// weakly. It may also be null, as for a notice that needs no follow-up, hence the test before the
// call.
void alertThen(const std::string& title, const std::string& message, const std::optional<std::string>& cancel,
               const std::vector<std::string>& others, std::function<void(int index)> then) {
    auto alert = ui::AlertView::createWith(title, message, {}, cancel, others);
    alert->showWithCompletion([then = std::move(then)](ui::AlertView&, int index) {
        if (then) then(index);
    });
}
}  // namespace

KXTaxiProcessViewController::KXTaxiProcessViewController() {
    pageName = "PageKXTaxiProcessViewController";
    taxiService().showsLoading = true;
}

// Dropping progressView alone would not end a running ring, so it is stopped first. The arrival
// notice is an alert of its own and would otherwise outlast the screen that raised it.
KXTaxiProcessViewController::~KXTaxiProcessViewController() {
    // The ring's timer holds the ring while it runs.
    if (progressView) progressView->stop();
    closeArrivedNotice();
}

void KXTaxiProcessViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.96));
    setView(v);
    double w = v->bounds().width();
    // Both frames are kept as members because taxiStarted moves the labels and callTaxies has to
    // put them back. On a view 320 wide the headline is 280 wide and ends at y 50, so the detail
    // line starts at 60.
    infoFrame_ = {20, 20, w - 40, 30};
    detailFrame_ = {20, infoFrame_.maxY() + 10, w - 40, 30};
    infoLab = ui::Label::create(infoFrame_);
    infoLab->setFont(gfx::Font::system(24));
    infoLab->setTextColor(kTaxiRed);
    infoLab->setTextAlignment(gfx::TextAlignment::Center);
    v->addSubview(infoLab);
    detailLab = ui::Label::create(detailFrame_);
    detailLab->setFont(gfx::Font::system(15));
    detailLab->setTextColor(gfx::Color::whiteLevel(0.7));
    detailLab->setTextAlignment(gfx::TextAlignment::Center);
    v->addSubview(detailLab);
}

// The order or its parameters must be set before the view loads. A given order wins over
// parameters and is followed, not placed again; its first answer finds orderView empty and so
// draws whatever state the ride is in.
void KXTaxiProcessViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("打车");
    canDragBack = false;
    if (taxiOrder)
        refreshOrder();
    else if (orderParam)
        createOrder();
}

// Needs a loaded view, since the frame is measured from its bounds: the top sits 64 above the
// bottom edge and the height is 44, which leaves a margin of 20. The caller adds the button to the
// view and callTaxies gives it its target.
const std::shared_ptr<ui::Button>& KXTaxiProcessViewController::cancelBtn() {
    if (!cancelBtn_) {
        auto b = view()->bounds();
        cancelBtn_ = ui::Button::createWithType(ui::ButtonType::Custom);
        cancelBtn_->setFrame({20, b.height() - 64, b.width() - 40, 44});
        cancelBtn_->setBorder(1, gfx::Color::whiteLevel(0.8));
        cancelBtn_->setCornerRadius(4);
        cancelBtn_->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
        cancelBtn_->titleLabel()->setFont(gfx::Font::system(16));
        cancelBtn_->setTitleForState(std::string("取消叫车"), ui::ControlStateBit::Normal);
        cancelBtn_->testId = "taxi.cancel";
    }
    return cancelBtn_;
}

int64_t KXTaxiProcessViewController::statusCode() const { return taxiOrder ? codeOf(taxiOrder->didiOrderStatus) : 0; }

// Placing the order.

void KXTaxiProcessViewController::createOrder() {
    infoLab->setText("正在为您创建订单");
    detailLab->setText("请稍后...");
    // The user's id and phone are filled in just before sending, into the parameter object shared
    // with whoever set it. Without a user the values already there are sent.
    if (auto user = KXUserInfo::getUserInfo()) {
        orderParam->userId = user->userId;
        orderParam->passengerPhone = user->mobilePhone;
    }
    auto weak = weakSelf<KXTaxiProcessViewController>();
    taxiService().addOrder(orderParam,
                           [weak](const std::optional<std::string>& error, std::shared_ptr<KXTaxiOrder> order) {
                               auto self = weak.lock();
                               if (!self) return;
                               // A missing order is what counts as failure, whatever the error
                               // text holds. There is nothing to follow then, so the screen leaves
                               // once the alert is answered.
                               if (!order) {
                                   alertThen("提示", error.value_or(""), "确定", {}, [weak](int) {
                                       if (auto s = weak.lock()) s->leave();
                                   });
                                   return;
                               }
                               self->taxiOrder = order;
                               // The member asked to cancel while it was being placed: now it can be cancelled for
                               // real.
                               if (self->cancelWhenPlaced_) {
                                   self->cancelOrder();
                                   return;
                               }
                               self->callTaxies();
                           });
}

// Calling.

void KXTaxiProcessViewController::callTaxies() {
    auto v = view();
    for (const auto& label : {infoLab, detailLab})
        if (!label->superview()) v->addSubview(label);
    infoLab->setFrame(infoFrame_);
    detailLab->setFrame(detailFrame_);
    infoLab->setText("收到,正在为您叫车");
    detailLab->setText(taxiType == 1   ? "附近的快车会优先通知"
                       : taxiType == 2 ? "附近的专车会优先通知"
                                       : "附近的快(专)车会优先通知");
    // taxiResponse and taxiStarted throw the ring away, so a return to calling builds a new one.
    if (!progressView) {
        double w = v->bounds().width();
        progressView = RingTimerView::create(gfx::Rect{(w - 200) / 2, detailFrame_.maxY() + 20, 200, 200});
        progressView->setTintColor(kTaxiRed);
    }
    if (!progressView->superview()) v->addSubview(progressView);
    progressView->setTimeLimit(kRingSeconds);
    progressView->setElapsedTime(0);
    // orderView is still empty right after placing the order, so the ring shows 0 notified cars
    // until an answer brings a count.
    progressView->setStatus(carNumShowWithNum(orderView ? codeOf(orderView->driverCount) : 0));
    progressView->start();
    refreshOrder();
    auto& button = cancelBtn();
    button->setTitleForState(std::string("取消叫车"), ui::ControlStateBit::Normal);
    if (!button->superview()) v->addSubview(button);
    // The target is added once although this method runs repeatedly. A second one would make a
    // single tap go through cancelCallTaxi twice and ask two questions.
    if (!cancelButtonShown_) {
        cancelButtonShown_ = true;
        button->addTarget(
            weakSelf<KXTaxiProcessViewController>(),
            [weak = weakSelf<KXTaxiProcessViewController>()](ui::Control&) {
                if (auto self = weak.lock()) self->cancelCallTaxi();
            },
            ui::ControlEvent::TouchUpInside);
    }
}

// Builds three lines in the ring: a grey caption, the count in large red type, and the kind of car
// chosen by taxiType. A count of 12 with taxiType 2 reads as 12 special cars.
gfx::AttributedString KXTaxiProcessViewController::carNumShowWithNum(int64_t count) const {
    const gfx::Color grey = gfx::Color::whiteLevel(0.7);
    gfx::AttributedString text("", gfx::Font::system(15), grey);
    text.append("已通知\n", {.color = grey});
    text.append(fnd::format("%ld\n", static_cast<long>(count)),
                {.font = gfx::Font::system(36), .color = gfx::Color::rgb255(255, 59, 85)});
    text.append(taxiType == 2 ? "辆专车" : taxiType == 1 ? "辆快车" : "辆快(专)车", {.color = grey});
    return text;
}

// The query loop.

void KXTaxiProcessViewController::refreshOrder() {
    isCancelling = false;
    refreshOrderAfterDelay(0);
}

// Sets the flag that a waiting task tests before it queries, and holds the ring so that time spent
// on a question does not count towards its limit. resumeRefresh undoes both.
void KXTaxiProcessViewController::pauseRefresh() {
    isCancelling = true;
    if (progressView) progressView->pause();
}

void KXTaxiProcessViewController::resumeRefresh() {
    isCancelling = false;
    if (progressView) progressView->resume();
    refreshOrder();
}

// Delay after a first failed query: 3 s while calling, when an answer matters most, and 10 s in
// other states. Successful answers get their delay in updateWithRefreshResponse.
double KXTaxiProcessViewController::pauseForStatus() const { return statusCode() == taxistatus::kCalling ? 3 : 10; }

void KXTaxiProcessViewController::refreshOrderAfterDelay(double seconds) {
    // An answer that arrives while the member is being asked ends here: nothing is scheduled, and
    // resumeRefresh later starts the loop afresh.
    if (isCancelling) {
        if (progressView) progressView->pause();
        return;
    }
    // Only the task scheduled last queries: one loop, whatever restarted it.
    uint64_t loop = ++loop_;
    auto weak = weakSelf<KXTaxiProcessViewController>();
    fnd::Queue::main().after(seconds, [weak, loop] {
        auto self = weak.lock();
        // The state is tested again when the delay is over, because all of it can change
        // meanwhile. If task 7 is waiting and resumeRefresh schedules task 8, loop_ is 8 when task
        // 7 wakes, so 7 returns without querying.
        if (!self || self->isCancelling || loop != self->loop_ || !self->taxiOrder) return;
        self->taxiService().getOrderInfoRealTime(
            self->taxiOrder->didiOrderId.value_or(""),
            [weak, loop](const std::optional<std::string>& error, std::shared_ptr<KXTaxiOrderView> view) {
                auto s = weak.lock();
                if (!s) return;
                if (view) {
                    // Any answer with a view ends the row of failures, so two failures with a
                    // success between them raise no alert.
                    s->failedQueries_ = 0;
                    s->updateWithRefreshResponse(view);
                    return;
                }
                // One failure is tried again on the next tick; a second in a row is told.
                if (error && ++s->failedQueries_ >= 2) {
                    s->failedQueries_ = 0;
                    alertThen("提示", *error, "确定", {}, nullptr);
                    return;
                }
                // A query that failed after another task took over must not schedule its own
                // retry, or it would displace the newer task.
                if (loop == s->loop_) s->refreshOrderAfterDelay(s->pauseForStatus());
            });
    });
}

// Compares the new status with that of the last stored view. If they are equal, the screen stays
// as it is and the new view is used just for its driver count; if not, the view is stored and the
// screen is rebuilt for the new state.
void KXTaxiProcessViewController::updateWithRefreshResponse(const std::shared_ptr<KXTaxiOrderView>& view) {
    if (orderView && orderView->didiOrderStatus == view->didiOrderStatus) {
        if (codeOf(view->didiOrderStatus) == taxistatus::kCalling) {
            if (progressView) progressView->setStatus(carNumShowWithNum(codeOf(view->driverCount)));
            // The ring is looked at here, when an answer comes, not by a timer of its own, so the
            // question can appear a few seconds after the five minutes are up. Returning without
            // scheduling keeps the loop still until the member has chosen.
            if (progressView && progressView->percent() >= 1) {
                noTaxiResponse();
                return;
            }
            refreshOrderAfterDelay(3);
        } else {
            refreshOrderAfterDelay(10);
        }
        return;
    }
    // Both are stored before the switch, and the handlers rely on it. callTaxies queries again
    // without delay, and that answer must meet the equal-status branch above to settle at 3 s;
    // with orderView unset each answer would look like a change and restart the ring.
    if (taxiOrder) taxiOrder->didiOrderStatus = view->didiOrderStatus;
    orderView = view;
    switch (codeOf(view->didiOrderStatus)) {
        case taxistatus::kDriverComing:
            taxiResponse();
            refreshOrderAfterDelay(5);
            break;
        case taxistatus::kDriverArrived:
            taxiResponse();
            showTaxiArrived();
            refreshOrderAfterDelay(5);
            break;
        case taxistatus::kOnTrip:
            taxiStarted();
            refreshOrderAfterDelay(10);
            break;
        // The ended states below schedule nothing, which is what stops the loop: the fare stays on
        // screen, and an abnormal end or a timeout leaves once its alert is answered.
        case taxistatus::kTripOver:
        case taxistatus::kTripClosed:
            showPriceSummary();
            break;
        case taxistatus::kTripAbnormal:
            showEnded("行程异常结束");
            break;
        case taxistatus::kCallTimedOut:
            showEnded("该订单已超时，请重新下单");
            break;
        // No delay is set here because callTaxies queries through refreshOrder.
        case taxistatus::kCalling:
            callTaxies();
            break;
        // A status with no drawing of its own leaves the screen unchanged and is asked about
        // again.
        default:
            refreshOrderAfterDelay(10);
            break;
    }
}

void KXTaxiProcessViewController::showEnded(const std::string& message) {
    auto weak = weakSelf<KXTaxiProcessViewController>();
    alertThen("提示", message, "确定", {}, [weak](int) {
        if (auto self = weak.lock()) self->leave();
    });
}

// No query is waiting while this question stands. Calling again restarts it through callTaxies;
// giving up goes through cancelOrder, where a failed cancel also resumes it.
void KXTaxiProcessViewController::noTaxiResponse() {
    auto weak = weakSelf<KXTaxiProcessViewController>();
    alertThen("提示", "暂无司机应答,是否重新叫车", "取消", {"确定"}, [weak](int index) {
        auto self = weak.lock();
        if (!self || !self->taxiOrder) return;
        if (index == 1) {
            self->taxiService().callCarAgain(self->taxiOrder->didiOrderId.value_or(""),
                                             [weak](const std::optional<std::string>&) {
                                                 if (auto s = weak.lock()) s->callTaxies();
                                             });
        } else {
            // Nobody answered and the member gives up: the call is cancelled on the server too.
            self->cancelOrder();
        }
    });
}

// The ride.

void KXTaxiProcessViewController::taxiResponse() {
    infoLab->setText("稍后, 司机正赶来接您");
    detailLab->setText("请您保持手机通畅");
    cancelBtn()->setTitleForState(std::string("取消行程"), ui::ControlStateBit::Normal);
    if (progressView) {
        // Stopped before it is released, because its running timer would keep the ring alive.
        progressView->stop();
        progressView->removeFromSuperview();
        progressView.reset();
    }
    auto v = view();
    if (!responseInfoView) {
        responseInfoView = KXTaxiResponseInfoView::instanciate();
        double h = responseInfoView->frame().height();
        responseInfoView->setFrame({20, detailLab->frame().maxY() + 10, v->bounds().width() - 40, h});
    }
    if (!responseInfoView->superview()) v->addSubview(responseInfoView);
    responseInfoView->setOrderView(orderView);
}

// An earlier notice is closed first, so two of them cannot stand on top of each other.
void KXTaxiProcessViewController::showTaxiArrived() {
    closeArrivedNotice();
    arrivedNotice_ = ui::AlertView::createWith("提示", "司机已到达您附近, 准备上车吧", {}, "好, 知道了", {});
    arrivedNotice_->show();
}

// Once the member is on board the arrival is old news: left unanswered it would cover the trip and
// the fare.
void KXTaxiProcessViewController::closeArrivedNotice() {
    if (arrivedNotice_ && arrivedNotice_->isVisible()) arrivedNotice_->dismissWithClickedButtonIndex(0, false);
    arrivedNotice_.reset();
}

// Takes away what belonged to waiting: the notice, the driver's card, the ring and the cancel
// button. The labels stay and move below the picture. With a picture 120 high, starting at 20, the
// headline lands at 150 and, being 30 high, puts the detail line at 190.
void KXTaxiProcessViewController::taxiStarted() {
    closeArrivedNotice();
    if (responseInfoView) responseInfoView->removeFromSuperview();
    if (progressView) {
        progressView->stop();
        progressView->removeFromSuperview();
        progressView.reset();
    }
    cancelBtn()->removeFromSuperview();
    auto v = view();
    if (!startedPicture_) startedPicture_ = ui::ImageView::create(gfx::imageNamed("taxi_didstarted"));
    auto size = startedPicture_->image().size();
    startedPicture_->setFrame({(v->bounds().width() - size.width) / 2, 20, size.width, size.height});
    if (!startedPicture_->superview()) v->addSubview(startedPicture_);
    auto f = infoLab->frame();
    infoLab->setFrame({f.x(), startedPicture_->frame().maxY() + 10, f.width(), f.height()});
    infoLab->setText("行程开始了");
    auto d = detailLab->frame();
    detailLab->setFrame({d.x(), infoLab->frame().maxY() + 10, d.width(), d.height()});
    detailLab->setText("祝您一路好心情");
}

// Last state of the screen: everything on it is replaced by a headline, the fare and the pay
// button.
void KXTaxiProcessViewController::showPriceSummary() {
    closeArrivedNotice();
    setTitle("打车");
    auto v = view();
    // The loop walks a copy, since removing a view changes the parent's own list of subviews.
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(v->subviews())) sub->removeFromSuperview();
    if (progressView) {
        progressView->stop();
        progressView.reset();
    }
    // A new label at infoFrame_ takes the place of the old one, which taxiStarted may have moved
    // down.
    auto headline = ui::Label::create(infoFrame_);
    headline->setFont(gfx::Font::system(24));
    headline->setTextColor(kTaxiRed);
    headline->setTextAlignment(gfx::TextAlignment::Center);
    headline->setText("请您确认并支付车费");
    v->addSubview(headline);
    infoLab = headline;

    auto b = v->bounds();
    payButton = ui::Button::createWithType(ui::ButtonType::Custom);
    payButton->setFrame({20, b.height() - 64, b.width() - 40, 44});
    payButton->setBackgroundColor(kTaxiRed);
    payButton->setBorder(1, gfx::Color::whiteLevel(0.8));
    payButton->setCornerRadius(4);
    payButton->setTitleForState(std::string("确认支付"), ui::ControlStateBit::Normal);
    payButton->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    payButton->titleLabel()->setFont(gfx::Font::system(16));
    payButton->testId = "taxi.pay";
    payButton->addTarget(
        weakSelf<KXTaxiProcessViewController>(),
        [weak = weakSelf<KXTaxiProcessViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->payOrder();
        },
        ui::ControlEvent::TouchUpInside);

    priceView = KXTaxiPriceView::instanciate();
    double top = headline->frame().maxY() + 20;
    priceView->setFrame({20, top, b.width() - 40, priceView->frame().height()});
    // Sized by its items first, so the decision sees the fare as drawn and the button never covers it.
    priceView->setOrderView(orderView);
    // The 20 + 44 is the strip the pay button takes at the bottom. In a view 504 high the fare
    // starts at 70, so 370 of height ends at 440, just where the button begins, and still fits;
    // 371 goes into the scroll view.
    if (priceView->frame().maxY() + 20 + 44 > b.height()) {
        priceScrollView = ui::ScrollView::create(gfx::Rect{0, top, b.width(), b.height() - top});
        double h = priceView->frame().height();
        priceView->setFrame({20, 0, b.width() - 40, h});
        // The button follows the fare inside the scroll view, from h + 10 to h + 54, and the
        // content height of h + 64 leaves 10 below it.
        priceScrollView->setContentSize({b.width(), h + 64});
        priceScrollView->addSubview(priceView);
        payButton->setFrame({20, h + 10, b.width() - 40, 44});
        priceScrollView->addSubview(payButton);
        v->addSubview(priceScrollView);
    } else {
        v->addSubview(priceView);
        v->addSubview(payButton);
    }
}

// Paying.

void KXTaxiProcessViewController::payOrder() {
    if (!taxiOrder) return;
    // One read at a time: the button waits for the answer.
    payButton->setEnabled(false);
    auto user = KXUserInfo::getUserInfo();
    auto weak = weakSelf<KXTaxiProcessViewController>();
    taxiService().getOrderInfo(taxiOrder->orderId.value_or(""), taxiOrder->orderCode.value_or(""),
                               user && user->userId ? *user->userId : std::string(), false,
                               [weak](const std::optional<std::string>& error, std::shared_ptr<KXTaxiOrder> order) {
                                   auto self = weak.lock();
                                   if (!self) return;
                                   self->payButton->setEnabled(true);
                                   if (!order) {
                                       ui::Hud::showToast(error.value_or(""));
                                       return;
                                   }
                                   self->payWithOrder(order);
                               });
    // A read that ends without an answer (cancelled, handled centrally) frees the button too.
    if (auto& req = taxiService().orderInfoReq) {
        // The handler already set on the request is kept and called first, so this one adds to it
        // instead of replacing it.
        auto silent = req->endedSilently;
        req->endedSilently = [weak, silent](SilentEnd why, int64_t status) {
            if (silent) silent(why, status);
            if (auto self = weak.lock()) self->payButton->setEnabled(true);
        };
    }
}

// Leaves the member tab with its root, the order list and the cashier, so going back from the
// cashier reaches the list and not this screen.
void KXTaxiProcessViewController::payWithOrder(const std::shared_ptr<KXTaxiOrder>& order) {
    if (!order) return;
    // Changing the stacks can release the navigation's hold on this screen while the method is
    // still running.
    auto keep = self<KXTaxiProcessViewController>();
    auto cashier = taxicashier::cashierFor(*order, navbarTheme);
    auto tabs = AppShell::shared().tabContainer();
    auto mine = tabs ? tabs->navigationControllerAt(kMineTabIndex) : nullptr;
    auto earn = tabs ? tabs->navigationControllerAt(kEarnTabIndex) : nullptr;
    if (!mine) {
        // No tab container: the same stack, rebuilt on this screen's own navigation.
        auto nav = navigationController();
        if (!nav || nav->viewControllers().empty()) return;
        nav->setViewControllers({nav->viewControllers().front(), KXTaxiOrderListViewController::create(), cashier},
                                false);
        return;
    }
    mine->setViewControllers({mine->viewControllers().front(), KXTaxiOrderListViewController::create(), cashier},
                             false);
    tabs->setCurrentSelectIndex(kMineTabIndex);
    tabs->setTabbarShow(false);
    // Done last, once the cashier is in place. When both tabs give the same controller it is
    // skipped, as popping to the root would discard the stack just built.
    if (earn && earn != mine) earn->popToRootViewController(false);
}

// Leaving and cancelling.

void KXTaxiProcessViewController::cancelCallTaxi() { backToRootViewController(); }

// Leaves the order as it is; callers that want it cancelled do that first.
void KXTaxiProcessViewController::leave() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

// Ends on the order list while the ride goes on. The screen is placed above the list and then
// popped, so the animation runs from here to the list.
void KXTaxiProcessViewController::leaveToOrderList() {
    auto keep = self<KXTaxiProcessViewController>();
    auto tabs = AppShell::shared().tabContainer();
    auto mine = tabs ? tabs->navigationControllerAt(kMineTabIndex) : nullptr;
    auto earn = tabs ? tabs->navigationControllerAt(kEarnTabIndex) : nullptr;
    if (!mine) {
        auto nav = navigationController();
        if (!nav || nav->viewControllers().empty()) return;
        nav->setViewControllers({nav->viewControllers().front(), KXTaxiOrderListViewController::create(), keep}, false);
        nav->popViewController(true);
        return;
    }
    // This screen leaves its old stack before it joins the new one. In between, keep may be its
    // last owner, so it has to be taken before this call.
    if (earn && earn != mine) earn->popToRootViewController(false);
    mine->setViewControllers({mine->viewControllers().front(), KXTaxiOrderListViewController::create(), keep}, false);
    mine->popViewController(true);
    tabs->setCurrentSelectIndex(kMineTabIndex);
    tabs->setTabbarShow(false);
}

// The way out for back and for the cancel button. What it does depends on the status: a question,
// the order list or a plain exit.
void KXTaxiProcessViewController::backToRootViewController() {
    // Paused before anything is asked, so no new query is scheduled behind the question. Refusing
    // resumes the loop, and agreeing leaves that to the outcome of the cancel.
    pauseRefresh();
    auto weak = weakSelf<KXTaxiProcessViewController>();
    auto askThenCancel = [weak](const std::string& title, const std::string& message) {
        alertThen(title, message, "取消", {"确定"}, [weak](int index) {
            auto self = weak.lock();
            if (!self) return;
            if (index == 1)
                self->cancelOrder();
            else
                self->resumeRefresh();
        });
    };
    if (!taxiOrder) {
        if (!orderParam) {
            leave();
            return;
        }
        // Refusing needs no resume here: when the order arrives, callTaxies clears the pause
        // through refreshOrder.
        alertThen("提示", "确定要取消此次叫车", "取消", {"确定"}, [weak](int index) {
            auto self = weak.lock();
            if (!self || index != 1) return;
            // The order may have been placed meanwhile; otherwise it is cancelled once it is.
            if (self->taxiOrder)
                self->cancelOrder();
            else
                self->cancelWhenPlaced_ = true;
        });
        return;
    }
    int64_t code = statusCode();
    // Both ends belong to the range: 300 and 399 ask, 400 goes on to the tests below. The driver
    // states are tested before the comparison with kOnTrip, which takes in every higher code.
    if (code >= 300 && code <= 399) {
        askThenCancel("提示", "确定要取消此次叫车");
    } else if (code == taxistatus::kDriverComing || code == taxistatus::kDriverArrived) {
        askThenCancel("确定取消行程吗?", "司机正赶来接您了");
    } else if (code >= taxistatus::kOnTrip) {
        leaveToOrderList();
    } else {
        // A state with nothing to ask: back still leaves.
        leave();
    }
}

// First, unforced attempt; the false argument is what sets it apart from forceCancel. The outcome
// is handled in cancelled.
void KXTaxiProcessViewController::cancelOrder() {
    if (!taxiOrder) return;
    auto weak = weakSelf<KXTaxiProcessViewController>();
    taxiService().cancelOrder(
        taxiOrder->orderCode.value_or(""), false,
        [weak](const std::optional<std::string>& error, std::shared_ptr<KXTaxiCancelResult> result) {
            if (auto self = weak.lock()) self->cancelled(error, result);
        });
}

// Three outcomes: no result means the request failed and tracking resumes, a cancelResult of 1
// means done and the screen leaves, and any other result shows the fee text and asks whether to
// force the cancel.
void KXTaxiProcessViewController::cancelled(const std::optional<std::string>& error,
                                            const std::shared_ptr<KXTaxiCancelResult>& result) {
    auto weak = weakSelf<KXTaxiProcessViewController>();
    if (!result) {
        // Not cancelled: the ride goes on, and so does its tracking.
        ui::Hud::showToast(error.value_or(""));
        cancelWhenPlaced_ = false;
        // After an early cancel callTaxies was skipped, so there is no ring yet. The order alone
        // is enough to resume, and the first answer then draws the screen.
        if (progressView || taxiOrder) resumeRefresh();
        return;
    }
    if (fnd::longLongValue(result->cancelResult.value_or("")) == 1) {
        ui::Hud::showToast("取消成功");
        leave();
        return;
    }
    alertThen("提示", result->cancelFeeDescription.value_or(""), "取消", {"确定"}, [weak](int index) {
        auto self = weak.lock();
        if (!self) return;
        if (index == 1)
            self->forceCancel();
        else
            self->resumeRefresh();
    });
}

// Runs after the member has accepted the fee text. Success takes both a result and a cancelResult
// of 1; anything else shows a toast and resumes tracking, with the service's error text when there
// is no result at all.
void KXTaxiProcessViewController::forceCancel() {
    if (!taxiOrder) return;
    auto weak = weakSelf<KXTaxiProcessViewController>();
    taxiService().cancelOrder(
        taxiOrder->orderCode.value_or(""), true,
        [weak](const std::optional<std::string>& error, std::shared_ptr<KXTaxiCancelResult> result) {
            auto self = weak.lock();
            if (!self) return;
            if (result && fnd::longLongValue(result->cancelResult.value_or("")) == 1) {
                // The fee the member agreed to is owed now: the order list's "去付款" takes it.
                Money fee = Money::leading(result->cancelFee);
                // The fee is mentioned when it is above 0 cents; otherwise the plain message is
                // shown.
                ui::Hud::showToast(fee.cents() > 0 ? "取消成功，取消费" + fee.text() + "元请在打车订单中支付"
                                                   : std::string("取消成功"));
                self->leave();
                return;
            }
            // A forced cancel that did not go through keeps the ride and its tracking.
            ui::Hud::showToast(result ? std::string("取消失败，请稍后再试") : error.value_or(""));
            self->resumeRefresh();
        });
}
