#pragma once
#include <memory>
#include <string>

#include "HttpKit/Flight/KXFlightGetOrderInfoRequest.h"
#include "flight/KXFlightBaseViewController.h"
#include "payment/FlightWapPayDelegate.h"
#include "platform/ui/WebView.h"

class KXNullView;

// "携程支付": the partner's web payment page for one order. The partner's result address ends
// the screen: a paid result is believed only once the order's server says so.
class KXFlightWapPayViewController : public KXFlightBaseViewController,
                                     public ui::WebViewDelegate,
                                     public FlightWapPayScreen {
    FND_CREATE(KXFlightWapPayViewController)
public:
    static constexpr const char* kPaidText = "订单支付成功，您可以在机票的订单列表中查看详细信息";
    static constexpr const char* kFailedText = "订单支付失败";
    static constexpr const char* kUnconfirmedText = "支付结果获取失败，请稍后在机票订单中查看";
    static constexpr int kPaidTag = 10, kFailedTag = 11;

    ~KXFlightWapPayViewController() override;

    std::string orderNO;
    const std::shared_ptr<KXNullView>& nullView();
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<KXFlightGetOrderInfoRequest> statusRequest, keyRequest;
    bool checking = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void loadWebView();

    bool webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoad(ui::WebView&, const fnd::Error&) override;

    // Reads the order after the partner reported it paid.
    void checkPaidOrder();
    void showResult(const std::string& message, int tag);
    void resultConfirmed(int tag);

private:
    std::shared_ptr<KXNullView> nullView_;
    bool resultShown_ = false;
};
