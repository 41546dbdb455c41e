#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/WebView.h"

class KXGetWebLinkRequest;

// Told once when the reader has scrolled the terms to the end.
class KXCheckInsuranceDelegate {
public:
    virtual ~KXCheckInsuranceDelegate() = default;
    virtual void didAgreeInsurance() {}
};

// The gift-insurance terms page "保险条款": the chosen type's terms when the
// opener has them, else the portal's terms page for the card.
class KXCheckInsuranceViewController : public KXMallViewBaseController, public ui::WebViewDelegate {
    FND_CREATE(KXCheckInsuranceViewController)
public:
    KXCheckInsuranceViewController();

    std::string insuranceProvision;
    std::string cardNum;
    bool isAgree = false;
    std::weak_ptr<KXCheckInsuranceDelegate> delegate;
    std::shared_ptr<ui::WebView> webView;
    std::shared_ptr<KXGetWebLinkRequest> linkRequest;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void webViewDidFinishLoad(ui::WebView&) override;
    void webViewDidFailLoad(ui::WebView&, const fnd::Error&) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    void loadTermsLink();
    void linkRequestFinished(const RequestResult& result);
};
