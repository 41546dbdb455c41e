#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/WebView.h"

class KXNullView;

// The web page of a channel's link: the address in a web view, "获取商品详细信息失败" when it cannot
// be loaded. It follows only web addresses (http and https): a page cannot lead it into another
// scheme.
class KXMallGoodWebViewController : public KXMallViewBaseController, public ui::WebViewDelegate {
    FND_CREATE(KXMallGoodWebViewController)
public:
    KXMallGoodWebViewController() = default;
    ~KXMallGoodWebViewController() override;

    std::optional<std::string> WebURL;
    std::optional<std::string> MyTitle;
    std::shared_ptr<ui::WebView> MyWeb;
    std::shared_ptr<KXNullView> nullView;

    void setWebURL(const std::string& url) { WebURL = url; }
    void setMyTitle(const std::string& title) { MyTitle = title; }

    void loadView() override;
    void viewDidLoad() override;

    bool webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType) override;
    void webViewDidStartLoad(ui::WebView&) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoad(ui::WebView&, const fnd::Error&) override;
};
