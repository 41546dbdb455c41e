#include "flower/KXFolwerShowPicDetailViewController.h"

#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"

KXFolwerShowPicDetailViewController::~KXFolwerShowPicDetailViewController() {
    if (loading_) KXLoadHubView::dismiss();
}

void KXFolwerShowPicDetailViewController::viewDidLoad() {
    KXFolwerViewBaseController::viewDidLoad();
    setTitle(Mytitle);
    auto b = view()->bounds();
    webView = ui::WebView::create(gfx::Rect{0, 0, b.width(), b.height() - 64});
    webView->setDelegate(weakSelf<KXFolwerShowPicDetailViewController>());
    webView->testId = "flower.description";
    view()->addSubview(webView);
    nullView = KXNullView::create(b);
    nullView->setHidden(true);
    view()->addSubview(nullView);
    webView->loadHTMLString(htmlString);
}

void KXFolwerShowPicDetailViewController::webViewDidStartLoad(ui::WebView&) {
    if (loading_) return;
    loading_ = true;
    KXLoadHubView::show();
}

void KXFolwerShowPicDetailViewController::webViewDidFinishLoad(ui::WebView&) {
    if (loading_) KXLoadHubView::dismiss();
    loading_ = false;
    nullView->setHidden(true);
}

void KXFolwerShowPicDetailViewController::webViewDidFailLoad(ui::WebView&, const fnd::Error&) {
    if (loading_) KXLoadHubView::dismiss();
    loading_ = false;
    nullView->setHidden(false);
    nullView->setDescInfo("未能获取鲜花详细信息");
}
