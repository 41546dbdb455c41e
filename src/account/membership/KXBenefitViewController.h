#pragma once
#include <memory>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/WebView.h"

namespace ui {
class View;
}

// "会员权益": the member-benefits page of the club's mobile web site, with
// the way to the upgrade form once the page has loaded.
class KXBenefitViewController : public KXMallViewBaseController, public ui::WebViewDelegate {
    FND_CREATE(KXBenefitViewController)
public:
    KXBenefitViewController() = default;

    std::shared_ptr<ui::WebView> webView;

    void loadView() override;
    void viewDidLoad() override;

    void startAction();
    void webViewDidFinishLoad(ui::WebView&) override;

    // The address of the benefits page on the mobile web site.
    static std::string pageURL();

private:
    std::weak_ptr<ui::View> bottomBar_;
};
