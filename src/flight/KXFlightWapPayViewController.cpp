/*
 * Runs a web payment from opening the page to reporting its outcome. loadWebView first asks for a
 * key and loads the page when that request completes; webViewShouldStartLoad then sees each
 * address and picks out the one that carries a result. A failure goes straight to showResult,
 * while other results pass through checkPaidOrder first. Once the alert is confirmed,
 * resultConfirmed leaves the screen and tells the delegate. The flags checking and resultShown_
 * keep one payment from being reported twice.
 */
#include "flight/KXFlightWapPayViewController.h"

#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "flight/FlightPayResult.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

KXFlightWapPayViewController::~KXFlightWapPayViewController() {
    // The callbacks given to sendBusy capture this, so requests still running are cancelled along
    // with the screen.
    if (statusRequest) statusRequest->cancel();
    if (keyRequest) keyRequest->cancel();
}

const std::shared_ptr<KXNullView>& KXFlightWapPayViewController::nullView() {
    // Made on first use because it takes its size from view(), which must be loaded by then.
    if (!nullView_) nullView_ = KXNullView::create(view()->bounds());
    return nullView_;
}

void KXFlightWapPayViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXFlightWapPayViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    setTitle("携程支付");
    pageName = "PageKXFlightWapPayViewController";
    loadWebView();
}

void KXFlightWapPayViewController::loadWebView() {
    // On this path webView stays null, which is why viewWillDisappear tests it.
    if (orderNO.empty()) {
        KXLoadHubView::dismiss();
        nullView()->setDescInfo("支付信息不完整");
        view()->addSubview(nullView());
        return;
    }
    webView = ui::WebView::create(view()->bounds());
    webView->scalesPageToFit = true;
    webView->testId = "flight-wap.web";
    webView->setDelegate(weakSelf<KXFlightWapPayViewController>());
    view()->addSubview(webView);
    // The page opens only with a one-time key that the member's own order hands out.
    if (keyRequest) keyRequest->cancel();
    keyRequest = KXFlightGetOrderInfoRequest::create();
    // The request goes by the order code derived from orderNO, but the reply's payKeys are looked
    // up by the full orderNO.
    keyRequest->orderCode = flightpay::orderCodeOfTrade(orderNO);
    auto user = KXUserInfo::getUserInfo();
    keyRequest->user_id = user ? user->userId : std::nullopt;
    sendBusy(
        keyRequest, self(), [](bool) {},
        [this](const RequestResult& result, const std::optional<fnd::Error>&) {
            auto reply = result.as<KXFlightGetOrderInfoResponse>();
            std::string key;
            // The key stays empty when the reply is of another type, has no order or has no entry
            // for this trade; the page is loaded all the same. Both values are escaped, so a
            // character such as & in the key cannot split the query.
            if (reply && reply->flightOrder)
                if (auto it = reply->flightOrder->payKeys.find(orderNO); it != reply->flightOrder->payKeys.end())
                    key = it->second;
            // Without a key the partner's page answers that the link is no good and fails the payment.
            // The check below shows the loading indicator for this page as for every later one.
            webView->loadRequest(kFlightPortalBase() + "/Order/Pay/" + fnd::url::escapeComponent(orderNO) +
                                 "?key=" + fnd::url::escapeComponent(key));
        });
}

bool KXFlightWapPayViewController::webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType) {
    // A result address is never loaded: past the None branch, every path returns false.
    auto result = flightpay::resultOfAddress(url);
    if (result == flightpay::PageResult::None) {
        // The partner's pages are web pages: nothing else (another app, a file) opens from here.
        auto parsed = fnd::Url::parse(url);
        // An address that cannot be parsed gets an empty scheme and is refused. Lower-casing lets
        // "HTTPS" pass like "https".
        const std::string scheme = parsed ? fnd::toLower(parsed->scheme) : std::string();
        if (scheme != "http" && scheme != "https") return false;
        KXLoadHubView::show();
        return true;
    }
    // Swallows a repeated result address while the order is being read or after a result was
    // shown, so no second alert appears.
    if (resultShown_ || checking) return false;
    if (result == flightpay::PageResult::Failed)
        showResult(kFailedText, kFailedTag);
    else
        checkPaidOrder();
    return false;
}

void KXFlightWapPayViewController::webViewDidFinishLoad(ui::WebView&) { KXLoadHubView::dismiss(); }

void KXFlightWapPayViewController::webViewDidFailLoad(ui::WebView&, const fnd::Error&) { KXLoadHubView::dismiss(); }

void KXFlightWapPayViewController::checkPaidOrder() {
    if (statusRequest) statusRequest->cancel();
    statusRequest = KXFlightGetOrderInfoRequest::create();
    statusRequest->orderCode = flightpay::orderCodeOfTrade(orderNO);
    auto user = KXUserInfo::getUserInfo();
    statusRequest->user_id = user ? user->userId : std::nullopt;
    statusRequest->isEnterprise = user && user->userType == 2;
    // The busy callback drives checking, which makes webViewShouldStartLoad ignore further results
    // until this request ends.
    sendBusy(
        statusRequest, self(), [this](bool busy) { checking = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlightGetOrderInfoResponse>();
            // No usable status is not the same as unpaid, so the member gets a different text. The
            // tag is still the failed one: one screen is popped and the delegate hears false.
            if (error || !reply || !reply->flightOrder || !reply->flightOrder->hasStatus)
                return showResult(kUnconfirmedText, kFailedTag);
            if (reply->flightOrder->paidStatus()) return showResult(kPaidText, kPaidTag);
            showResult(kFailedText, kFailedTag);
        });
}

void KXFlightWapPayViewController::showResult(const std::string& message, int tag) {
    // Nothing in this class clears the flag, so the first result shown is final for this screen.
    resultShown_ = true;
    auto alert = ui::AlertView::createWith("提示", message, {}, std::string("确定"));
    alert->tag = tag;
    // The weak pointer lets the screen go while the alert is still up; confirming it then does
    // nothing.
    alert->showWithCompletion([weak = weakSelf<KXFlightWapPayViewController>(), tag](ui::AlertView&, int) {
        if (auto self = weak.lock()) self->resultConfirmed(tag);
    });
}

void KXFlightWapPayViewController::resultConfirmed(int tag) {
    // Popping may drop the last outside reference to this screen, so it holds itself until the
    // method ends.
    auto keep = self<KXFlightWapPayViewController>();
    // Held across the pops, so the one told is alive whichever screens go.
    auto told = delegate.lock();
    if (auto nav = navigationController()) {
        if (tag == kPaidTag)
            nav->popToRootViewController(true);
        else
            nav->popViewController(true);
    }
    if (told) told->didPaymentResult(tag == kPaidTag);
}

void KXFlightWapPayViewController::viewWillDisappear(bool animated) {
    KXFlightBaseViewController::viewWillDisappear(animated);
    // Leaving in mid-load detaches the delegate before stopping, so the stop cannot call back
    // here. The indicator is then dismissed by hand, because the finish and fail callbacks no
    // longer arrive.
    if (webView && webView->isLoading()) {
        webView->setDelegate({});
        webView->stopLoading();
        KXLoadHubView::dismiss();
    }
}
