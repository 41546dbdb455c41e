#include "member/WebLinkLoader.h"

#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/KXNullView.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/ui/ViewController.h"

WebLinkLoader::~WebLinkLoader() {
    if (request) request->cancel();
    endWebLoading();
}

bool WebLinkLoader::isWebAddress(const std::string& address) {
    auto url = fnd::Url::parse(address);
    if (!url || url->host.empty()) return false;
    const std::string scheme = fnd::toLower(url->scheme);
    return scheme == "http" || scheme == "https";
}

void WebLinkLoader::start(const std::shared_ptr<ui::ViewController>& page, int32_t type) {
    page_ = page;
    request = KXGetWebLinkRequest::create();
    request->setType(type);
    sendBusy(
        request, self(), [this](bool busy) { busy_ = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>&) {
            auto reply = result.as<KXGetWebLinkResponse>();
            if (reply && reply->link && isWebAddress(*reply->link))
                showPage(*reply->link);
            else
                showFailure();
        });
}

void WebLinkLoader::showPage(const std::string& address) {
    auto page = page_.lock();
    if (!page) return;
    KXLoadHubView::show();
    webLoading_ = true;
    auto v = page->view();
    webView = ui::WebView::create(v->bounds());
    webView->scalesPageToFit = true;
    webView->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self<WebLinkLoader>()));
    webView->loadRequest(address);
    v->addSubview(webView);
}

void WebLinkLoader::showFailure() {
    auto page = page_.lock();
    if (!page) return;
    auto v = page->view();
    if (!nullView) {
        nullView = KXNullView::create(v->bounds());
        v->addSubview(nullView);
    }
    nullView->setNeedTouch(false);
    nullView->setDescInfo("获取信息失败");
    nullView->setHidden(false);
}

void WebLinkLoader::endWebLoading() {
    if (!webLoading_) return;
    webLoading_ = false;
    KXLoadHubView::dismiss();
}

bool WebLinkLoader::webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType) {
    return isWebAddress(url);
}

void WebLinkLoader::webViewDidFinishLoad(ui::WebView&) { endWebLoading(); }

void WebLinkLoader::webViewDidFailLoad(ui::WebView&, const fnd::Error&) { endWebLoading(); }
