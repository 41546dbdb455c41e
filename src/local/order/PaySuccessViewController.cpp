/*
 * Shows how a payment ended: when, where, how much and, if cash was involved, whether the order
 * centre has confirmed it. viewDidLoad reads the fields the opener filled in, so they must be set
 * before the view loads; it either marks the payment paid at once or starts the polling. Each
 * timer tick asks at most one question. A confirming answer ends the run, and running out of
 * questions offers a retry. The timer, paid, gaveUp_ and asking_ together decide whether another
 * question may go out.
 */
#include "local/order/PaySuccessViewController.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/Money.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "local/billiards/BilliardOrderViewController.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/HexColor.h"
#include "local/common/RedButton.h"
#include "local/merchant/PostCommentViewController.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
bool hasText(const std::optional<std::string>& t) { return t && !t->empty(); }
// The UTF-16 length of a text made of ASCII and CJK characters.
size_t utf16Length(const std::string& s) { return gfx::AttributedString(s).length(); }
}  // namespace

PaySuccessViewController::~PaySuccessViewController() {
    if (O2ORunTimer) O2ORunTimer->invalidate();
    if (statusRequest) statusRequest->cancel();
}

// An absent part and an empty one both drop out, and the plus sign appears when both parts remain.
// The result is plain text; viewDidLoad finds the figures in it again by length, so new wording
// here needs the same change there.
std::string PaySuccessViewController::amountText(const std::optional<std::string>& money,
                                                 const std::optional<std::string>& coupon) {
    const std::string cash = hasText(money) ? Money::leading(*money).text() + "元现金" : "";
    const std::string coupons = hasText(coupon) ? *coupon + "现金券" : "";
    if (!cash.empty() && !coupons.empty()) return cash + " + " + coupons;
    return cash + coupons;
}

void PaySuccessViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("付款信息");
    const double w = MainScreen::bounds().width();
    view()->setBackgroundColor(colorFromHexText("f4f4f4"));
    auto panel = ui::View::create(gfx::Rect{0, 0, w, 178});
    panel->setBackgroundColor(gfx::Color::white());
    view()->addSubview(panel);
    auto label = [&](const gfx::Font& font, double y, double h, int lines) {
        auto l = ui::Label::create(gfx::Rect{20, y, w - 40, h});
        l->setFont(font);
        l->setTextColor(colorFromHexText("434343"));
        l->setTextAlignment(gfx::TextAlignment::Center);
        l->setNumberOfLines(lines);
        panel->addSubview(l);
        return l;
    };
    const gfx::Font statusFont = adaptiveSystemFont({18, 20, 22});
    titleLabel = label(statusFont, 24, statusFont.lineHeight() + 2, 1);
    // The give-up notice is longer than the line: it shrinks rather than being cut.
    titleLabel->adjustsFontSizeToFitWidth = true;
    titleLabel->setText("订单处理中...");
    titleLabel->setTextColor(colorFromHexText("259F00"));
    titleLabel->testId = "payresult.status";
    const gfx::Font timeFont = adaptiveSystemFont({14, 15, 16});
    timeLabel = label(timeFont, titleLabel->frame().maxY() + 8, timeFont.lineHeight() + 2, 1);
    timeText = fnd::DateFormatter("yyyy-MM-dd HH:mm:ss").stringFromDate(fnd::Date::now());
    timeLabel->setText(timeText);
    auto line = ui::View::create(gfx::Rect{20, timeLabel->frame().maxY() + 10, w - 40, 0.5});
    line->setBackgroundColor(colorFromHexText("e5e5e5"));
    panel->addSubview(line);
    const gfx::Font bigFont = adaptiveSystemFont({16, 18, 20});
    storeLabel = label(bigFont, line->frame().maxY() + 8, bigFont.lineHeight() + 2, 1);
    // A long merchant name shrinks to the line rather than being cut.
    storeLabel->adjustsFontSizeToFitWidth = true;
    storeLabel->setText(storeName.empty() ? "" : "您在" + storeName + "共消费了");
    amountLabel = label(bigFont, storeLabel->frame().maxY() + 6, bigFont.lineHeight() + 2, 1);
    amountLabel->testId = "payresult.amount";
    const std::string amount = amountText(money, coupon);
    gfx::AttributedString text(amount, bigFont, colorFromHexText("434343"));
    const gfx::TextAttributes red{.color = colorFromHexText("b80000")};
    if (hasText(money)) text.addAttributes(0, utf16Length(Money::leading(*money).text()), red);
    if (hasText(coupon)) {
        // The coupon figure is located from the end, which works with or without cash before it.
        // "25.00元现金 + 3现金券" has 15 units; less 3 for the suffix, end is 12, so the range starts at
        // 11 and is 1 long.
        const size_t end = utf16Length(amount) - utf16Length("现金券");
        text.addAttributes(end - utf16Length(*coupon), utf16Length(*coupon), red);
    }
    amountLabel->setAttributedText(text);

    auto button = [&](const std::string& title, double y) {
        auto b = local::redButton(title, {37, y, w - 74, 42.5});
        view()->addSubview(b);
        return b;
    };
    // The screen owns the buttons and they own these handlers; a strong capture would close a
    // cycle and keep the screen alive.
    auto weak = weakSelf<PaySuccessViewController>();
    confirmButton = button("确 认", 178 + 15);
    confirmButton->testId = "payresult.confirm";
    confirmButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto me = weak.lock()) me->btnClick();
    });
    // Offered once the bounded wait for the order centre has run out.
    retryButton = button("重新查询", 178 + 15 + 42.5 + 12);
    retryButton->testId = "payresult.retry";
    retryButton->setHidden(true);
    retryButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto me = weak.lock();
        if (!me) return;
        me->retryButton->setHidden(true);
        // Both must be reset before the run starts: it asks its first question at once, and with
        // polls_ still at the limit it would give up again.
        me->gaveUp_ = false;
        me->polls_ = 0;
        me->titleLabel->setText("订单处理中...");
        me->runLoopOrderStatus();
    });

    // Coupons alone, a zero amount or memberPay count as paid without asking; setting paid also
    // keeps viewWillAppear from starting a timer.
    const bool nothingInCash = !hasText(money) || Money::leading(*money).isZero();
    if (nothingInCash || memberPay) {
        paid = true;
        titleLabel->setText("付款成功");
    } else {
        runLoopOrderStatus();
    }
}

void PaySuccessViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Back on the page before the payment was confirmed: the polling takes up again.
    if (appearedOnce_ && !paid && !gaveUp_ && !O2ORunTimer) runLoopOrderStatus();
    // Set after the test, so the first appearance leaves the polling to viewDidLoad. polls_ is not
    // reset on a return, so the run goes on with the questions it has left.
    appearedOnce_ = true;
}

void PaySuccessViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // This stops the ticks alone. A question already out is left to finish, and its answer can
    // still set paid, in which case a return does not poll again.
    stopTimer();
}

void PaySuccessViewController::stopTimer() {
    if (O2ORunTimer) O2ORunTimer->invalidate();
    // viewWillAppear reads an empty pointer as no run in progress, so invalidating alone would not
    // let the polling resume.
    O2ORunTimer.reset();
}

// Starts a run, ending any earlier one first so that two timers never tick side by side. Firing by
// hand asks the first question now instead of one interval later.
void PaySuccessViewController::runLoopOrderStatus() {
    stopTimer();
    auto weak = weakSelf<PaySuccessViewController>();
    O2ORunTimer = fnd::Timer::scheduled(kPollInterval, true, [weak](fnd::Timer&) {
        if (auto me = weak.lock()) me->checkO2OOrderStatus();
    });
    O2ORunTimer->fire();
}

void PaySuccessViewController::checkO2OOrderStatus() {
    // One question at a time: a tick while one is out waits for the next.
    if (asking_) return;
    // Tested after asking_, so the last question gets its answer before the screen gives up. With
    // quick answers the 40 questions go out from 0 to 58.5 s and the tick at 60 s gives up;
    // skipped ticks are not counted, so slow answers lengthen the wait.
    if (polls_ >= kPollLimit) {
        stopTimer();
        gaveUp_ = true;
        titleLabel->setText("暂未查询到付款结果，请稍后重新查询");
        retryButton->setHidden(false);
        return;
    }
    ++polls_;
    statusRequest = CheckPayStatusRequest::create();
    local::prepareOrderCentreForm(*statusRequest, CheckPayStatusRequest::kPath);
    statusRequest->OrderNo = O2O_OrderNo;
    statusRequest->Type = "1";
    auto weak = weakSelf<PaySuccessViewController>();
    // The indicator shows for the first question of a run only.
    asking_ = true;
    sendBusy(
        statusRequest, self(), [this](bool busy) { asking_ = busy; },
        [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto me = weak.lock();
            // No response leaves the title as it is, and the next tick asks again; an answer that
            // comes after the payment was confirmed changes nothing.
            if (!me || !r.response || me->paid) return;
            const fnd::Value& reply = r.response->jsonDic;
            const auto remark = local::resultRemark(reply);
            if (local::resultSucceeded(reply)) {
                me->paid = true;
                me->stopTimer();
                me->retryButton->setHidden(true);
                me->titleLabel->setText(remark.value_or("付款成功"));
            } else if (!me->gaveUp_) {
                // An unsuccessful answer does not end the run: the text changes while the timer
                // goes on asking. Once the screen has given up, its notice stays in place.
                me->titleLabel->setText(remark.value_or("处理失败"));
            }
        },
        BusyOptions{polls_ == 1});
}

void PaySuccessViewController::backToBilliards(double delay) {
    auto nav = navigationController();
    if (!nav) return;
    std::shared_ptr<ui::ViewController> list;
    // The first match from the bottom of the stack is taken. Without one there is no list to
    // refresh, so the root is shown and nothing is posted.
    for (const auto& vc : nav->viewControllers())
        if (std::dynamic_pointer_cast<BilliardOrderViewController>(vc)) {
            list = vc;
            break;
        }
    if (!list) {
        nav->popToRootViewController(true);
        return;
    }
    fnd::NotificationCenter::defaultCenter().post(kNotificationWithBilliardsOrderListChanged);
    std::weak_ptr<ui::NavigationController> weakNav = nav;
    std::weak_ptr<ui::ViewController> weakList = list;
    fnd::Queue::main().after(delay, [weakNav, weakList] {
        auto n = weakNav.lock();
        auto l = weakList.lock();
        if (n && l) n->popToViewController(l.get(), true);
    });
}

void PaySuccessViewController::backToRootViewController() {
    if (payType == 3) {
        backToBilliards(0.3);
        return;
    }
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}

// For payType 3 the button leads back to the order list; otherwise it opens the comment page with
// this payment's details, an absent amount or coupon going as empty text.
void PaySuccessViewController::btnClick() {
    if (payType == 3) {
        backToBilliards(0.35);
        return;
    }
    auto comment = PostCommentViewController::create();
    comment->MerId = merId;
    comment->MerName = storeName;
    comment->money = money.value_or("");
    comment->coupon = coupon.value_or("");
    comment->orderDate = timeText;
    comment->orderId = O2O_OrderNo;
    comment->orderType = orderType;
    if (auto nav = navigationController()) nav->pushViewController(comment, true);
}
