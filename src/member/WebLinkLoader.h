#pragma once
#include <cstdint>
#include <memory>

#include "HttpKit/Shell/KXGetWebLinkRequest.h"
#include "platform/ui/WebView.h"

class KXNullView;
namespace ui {
class ViewController;
}

// What the information pages and the help page share: ask the server for the page's address by
// type, show it in a web view filling the page, or "获取信息失败" when there is none. Only http and
// https addresses are opened, the server's and the page's own.
class WebLinkLoader : public fnd::Object, public ui::WebViewDelegate {
    FND_CREATE(WebLinkLoader)
public:
    ~WebLinkLoader() override;

    std::shared_ptr<KXGetWebLinkRequest> request;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<KXNullView> nullView;

    // Sends the request of `type` for `page` (held weakly), under the loading indicator.
    void start(const std::shared_ptr<ui::ViewController>& page, int32_t type);
    static bool isWebAddress(const std::string& address);

    bool webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoad(ui::WebView&, const fnd::Error&) override;

private:
    void showPage(const std::string& address);
    void showFailure();
    void endWebLoading();
    std::weak_ptr<ui::ViewController> page_;
    bool busy_ = false;
    bool webLoading_ = false;  // the indicator is up for the web view
};
