/*
 * Loads one web address into a web view, with a loading hub while it works and a message view when
 * it fails. WebURL and MyTitle have to be set before the view loads, because viewDidLoad reads
 * each of them once. From then on the delegate calls drive the screen: a navigation passes the
 * scheme filter, then start, finish or failure switches the hub and the message view.
 */
#include "mall/product/KXMallGoodWebViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "platform/foundation/Text.h"

// Leaving in mid-load may bring no finish or failure call, so the hub is taken down here as well.
KXMallGoodWebViewController::~KXMallGoodWebViewController() { KXLoadHubView::dismiss(); }

void KXMallGoodWebViewController::loadView() {
    const auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXMallGoodWebViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle(MyTitle.value_or(""));
    const auto b = view()->bounds();
    MyWeb = ui::WebView::create(gfx::Rect{0, 0, b.width(), b.height()});
    MyWeb->scalesPageToFit = true;
    MyWeb->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self<KXMallGoodWebViewController>()));
    view()->addSubview(MyWeb);
    nullView = KXNullView::create(gfx::Rect{0, 0, b.width(), b.height()});
    nullView->setHidden(true);
    // Added after the web view so that it covers the page when shown.
    view()->addSubview(nullView);
    MyWeb->loadRequest(WebURL.value_or(""));
}

bool KXMallGoodWebViewController::webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType) {
    // Pages once called the app through "objc:" links; none is answered now, and no other scheme
    // than the web's is followed (no app hand-off, no local file).
    const auto colon = url.find(':');
    // Without a colon there is no scheme to check, so an address such as "item/5" is refused.
    if (colon == std::string::npos) return false;
    const std::string scheme = fnd::toLower(url.substr(0, colon));
    return scheme == "http" || scheme == "https";
}

void KXMallGoodWebViewController::webViewDidStartLoad(ui::WebView&) { KXLoadHubView::show(); }

void KXMallGoodWebViewController::webViewDidFinishLoad(ui::WebView&) {
    KXLoadHubView::dismiss();
    nullView->setHidden(true);
}

void KXMallGoodWebViewController::webViewDidFailLoad(ui::WebView&, const fnd::Error&) {
    KXLoadHubView::dismiss();
    nullView->setDescInfo("获取商品详细信息失败");
    nullView->setHidden(false);
}
