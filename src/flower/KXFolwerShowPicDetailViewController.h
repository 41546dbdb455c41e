#pragma once
#include <memory>
#include <string>

#include "flower/KXFolwerViewBaseController.h"
#include "platform/ui/WebView.h"

class KXNullView;

// The flower's picture-text description in a web view.
class KXFolwerShowPicDetailViewController : public KXFolwerViewBaseController, public ui::WebViewDelegate {
    FND_CREATE(KXFolwerShowPicDetailViewController)
public:
    KXFolwerShowPicDetailViewController() = default;
    ~KXFolwerShowPicDetailViewController() override;
    std::string Mytitle, htmlString;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<KXNullView> nullView;

    void viewDidLoad() override;
    void webViewDidStartLoad(ui::WebView&) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoad(ui::WebView&, const fnd::Error&) override;

private:
    bool loading_ = false;
};
