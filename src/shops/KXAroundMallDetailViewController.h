#pragma once
#include <memory>
#include <string>

#include "HttpKit/Shops/KXQRCodeGetShopDetailRequest.h"
#include "HttpKit/Shops/KXQRCodeShop.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "shops/KXAroundMallDetailDataSource.h"

// "商户详情": a partner shop's pictures, address (to the map) and phone, and its description as
// the portal's HTML in a web view under the rows, grown to the page's height once it has loaded.
class KXAroundMallDetailViewController : public KXMallViewBaseController,
                                         public ui::TableViewDelegate,
                                         public ui::WebViewDelegate,
                                         public ui::AlertViewDelegate {
    FND_CREATE(KXAroundMallDetailViewController)
public:
    static constexpr int kCallAlertTag = 1033;
    ~KXAroundMallDetailViewController() override;

    std::shared_ptr<KXQRCodeShop> shop;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::WebView> merchantDescView;
    std::shared_ptr<KXAroundMallDetailDataSource> dataSource;
    std::shared_ptr<KXQRCodeGetShopDetailRequest> detailRequest;

    void setShop(std::shared_ptr<KXQRCodeShop> s) { shop = std::move(s); }
    void updateWithDetail();
    void fetchDetailFromNet();
    // The phone button's block: asks before dialling the shop.
    void callShop();
    void openMap();

    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;
    void viewWillAppear(bool animated) override;

    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    double heightForFooterInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebNavigationType) override;
    void webViewDidFinishLoad(ui::WebView&) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

private:
    bool loadingDetail_ = false;
    // A memory warning gave up the description while it was loading.
    bool fetchOnAppear_ = false;
    // Set for the one load the screen starts itself.
    bool descriptionLoadAllowed_ = false;
};
