#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/WebView.h"

namespace ui {
class Button;
}

// "支付订单": the insurer's own payment page in the web view. "完成" ends the payment flow: back to
// the order list when the flow began there (`pageFrom` 1), else to the root screen.
class KXCIPaymentViewController : public KXMallViewBaseController, public ui::WebViewDelegate {
    FND_CREATE(KXCIPaymentViewController)
public:
    KXCIPaymentViewController();
    ~KXCIPaymentViewController() override;

    std::string paymentURL;
    int64_t pageFrom = 0;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<ui::Button> doneBtn;

    // Whether the page may load an address: http or https under the insurer's payment base, and
    // never the old "objc:" calls.
    static bool mayLoad(const std::string& url);

    void loadView() override;
    void viewDidLoad() override;
    void cityBtnAction();

    bool webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType) override;
    void webViewDidStartLoad(ui::WebView&) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoad(ui::WebView&, const fnd::Error&) override;
};
