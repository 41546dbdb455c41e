#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/WebView.h"

class KXShareInfoReq;
namespace ui {
class BarButtonItem;
}

// An activity or campaign page of the club in a web view; with sharing on, a
// "分享" item asks for the share link and opens the share sheet. Pages may
// call the native "checkUpdate".
class KXActiveWebViewController : public KXMallViewBaseController, public ui::WebViewDelegate {
    FND_CREATE(KXActiveWebViewController)
public:
    KXActiveWebViewController() = default;
    ~KXActiveWebViewController() override;

    std::shared_ptr<KXShareInfoReq> shareRequest;
    bool needShare = false;
    bool isShare = false;
    std::optional<std::string> linkUrl;
    std::shared_ptr<ui::WebView> webView;

    void loadView() override;
    void viewDidLoad() override;
    std::shared_ptr<ui::BarButtonItem> shareItemBar();
    void shareAction();

    void webViewDidStartLoad(ui::WebView&) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoad(ui::WebView&, const fnd::Error&) override;

private:
    std::shared_ptr<ui::BarButtonItem> shareItemBar_;
};
