/*
 * Shows the insurance terms in a web view, taken from the opener's HTML text or, when that is
 * empty, from a link asked of the server. On the link path, control runs from loadTermsLink
 * through linkRequestFinished to the web view's load callbacks, with the loading hub up until one
 * of them, or an error branch, dismisses it. Scrolling is watched separately and leads to isAgree
 * and the delegate call.
 */
#include "account/KXCheckInsuranceViewController.h"

#include "HttpKit/Shell/KXGetWebLinkRequest.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"

namespace {
constexpr int kInsuranceTermsLinkType = 5;
}  // namespace

KXCheckInsuranceViewController::KXCheckInsuranceViewController() { setTitle("保险条款"); }

void KXCheckInsuranceViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXCheckInsuranceViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto b = view()->bounds();
    webView = ui::WebView::create(gfx::Rect{0, 0, b.width(), b.height()});
    webView->testId = "insurance.terms";
    webView->scalesPageToFit = true;
    // Also makes this page the listener of the content's scrolling.
    webView->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self<KXCheckInsuranceViewController>()));
    view()->addSubview(webView);
    if (!insuranceProvision.empty())
        webView->loadHTMLString(insuranceProvision);
    else
        loadTermsLink();
}

void KXCheckInsuranceViewController::loadTermsLink() {
    if (!linkRequest) linkRequest = KXGetWebLinkRequest::create();
    // The request object is reused once made, so a send still in flight is cancelled before the
    // fields change.
    linkRequest->cancel();
    linkRequest->setType(kInsuranceTermsLinkType);
    if (!cardNum.empty()) linkRequest->cardNum = cardNum;
    KXLoadHubView::show();
    auto weak = weakSelf<KXCheckInsuranceViewController>();
    linkRequest->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>&) {
        // The page is held weakly, so a reply that comes after it is gone is dropped.
        if (auto self = weak.lock()) self->linkRequestFinished(result);
    });
}

void KXCheckInsuranceViewController::linkRequestFinished(const RequestResult& result) {
    auto reply = result.as<KXGetWebLinkResponse>();
    if (!reply) {
        KXLoadHubView::dismiss();
        ui::Hud::showToast("网络出现问题,请稍后再试");
        return;
    }
    if (reply->status != 200) {
        KXLoadHubView::dismiss();
        ui::AlertView::createWith("提示", reply->rspDesc.value_or(""), {}, std::string("确定"))->show();
        return;
    }
    if (!fnd::hasLength(reply->link)) {
        // Nothing to show: the page stays blank and the member leaves with back.
        KXLoadHubView::dismiss();
        return;
    }
    // Covers the second wait, for the page itself; webViewDidFinishLoad or webViewDidFailLoad ends
    // it.
    KXLoadHubView::show();
    webView->loadRequest(*reply->link);
}

void KXCheckInsuranceViewController::viewDidDisappear(bool animated) {
    KXMallViewBaseController::viewDidDisappear(animated);
    KXLoadHubView::dismiss();
    if (linkRequest) linkRequest->cancel();
    linkRequest.reset();
}

void KXCheckInsuranceViewController::webViewDidFinishLoad(ui::WebView&) { KXLoadHubView::dismiss(); }

void KXCheckInsuranceViewController::webViewDidFailLoad(ui::WebView&, const fnd::Error&) { KXLoadHubView::dismiss(); }

void KXCheckInsuranceViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Latched, so further scrolling does not tell the delegate again; an opener that sets the flag
    // beforehand gets no call.
    if (isAgree) return;
    // The end of the terms is in view once less content is left below the offset than the view shows.
    double left = scrollView.contentSize().height - scrollView.contentOffset().y;
    // With content 2000 high in a view 500 high, an offset of 1400 leaves 600 and returns, while
    // 1510 leaves 490 and goes on.
    if (scrollView.bounds().height() <= left) return;
    isAgree = true;
    if (auto d = delegate.lock()) d->didAgreeInsurance();
}
