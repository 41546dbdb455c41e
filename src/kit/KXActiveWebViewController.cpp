/*
 * Shows the page at linkUrl in a web view that fills the screen's view, with the loading hub
 * following the web view's start, finish and fail callbacks. viewDidLoad reads linkUrl and
 * needShare once, so both must be set before the view is first loaded. The share item leads to
 * shareAction, which keeps one request object and uses isShare to hold off repeated taps.
 */
#include "kit/KXActiveWebViewController.h"

#include "HttpKit/Share/KXShareInfoReq.h"
#include "core/Constants.h"
#include "kit/DVAppStoreHelper.h"
#include "kit/MainScreen.h"
#include "kit/ShareLink.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/Queue.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"

KXActiveWebViewController::~KXActiveWebViewController() {
    if (shareRequest) shareRequest->cancel();
    // The screen can go away in the middle of a load, when no finish or fail callback would be
    // left to take the hub down.
    KXLoadHubView::dismiss();
}

void KXActiveWebViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXActiveWebViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto b = view()->bounds();
    webView = ui::WebView::create(gfx::Rect{0, 0, b.width(), b.height()});
    webView->scalesPageToFit = true;
    // The delegate is set before the request starts, so the first load already reports to this
    // screen.
    webView->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self<KXActiveWebViewController>()));
    if (linkUrl) webView->loadRequest(*linkUrl);
    view()->addSubview(webView);
    if (needShare) navigationItem()->setRightBarButtonItem(shareItemBar());
}

std::shared_ptr<ui::BarButtonItem> KXActiveWebViewController::shareItemBar() {
    // Built on the first call and reused afterwards.
    if (!shareItemBar_) {
        auto button = ui::Button::createWithType(ui::ButtonType::Custom);
        button->setFrame({0, 0, 48, 30});
        button->setTitleForState("分享", ui::ControlStateBit::Normal);
        button->setTitleColorForState(gfx::Color::rgb255(161, 0, 0), ui::ControlStateBit::Normal);
        auto weak = weakSelf<KXActiveWebViewController>();
        button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto s = weak.lock()) s->shareAction();
        });
        shareItemBar_ = ui::BarButtonItem::createWithCustomView(button);
    }
    return shareItemBar_;
}

void KXActiveWebViewController::shareAction() {
    // While an exchange is running further taps are ignored; the callback passed below sets and
    // clears the flag.
    if (isShare) return;
    if (!shareRequest) shareRequest = KXShareInfoReq::create();
    shareRequest->type = "4";
    // The button works again however the exchange ends, a sign-out cancelling it included.
    sendShareLinkRequest(shareRequest, self(), [this](bool sharing) { isShare = sharing; });
}

void KXActiveWebViewController::webViewDidStartLoad(ui::WebView&) { KXLoadHubView::show(); }

void KXActiveWebViewController::webViewDidFinishLoad(ui::WebView& web) {
    KXLoadHubView::dismiss();
    // Every finished load installs the page's "checkUpdate" again.
    web.registerNativeFunction("checkUpdate", [](const std::vector<std::string>&) {
        // The check is queued on the main queue, so the page's call returns an empty string
        // without waiting for it. The true argument makes the helper answer even when the
        // installed version is the newest.
        fnd::Queue::main().async([] { DVAppStoreHelper::defaultAppStoreHelper().checkNewVersionNeedAlert(true); });
        return std::string();
    });
}

void KXActiveWebViewController::webViewDidFailLoad(ui::WebView&, const fnd::Error&) { KXLoadHubView::dismiss(); }
