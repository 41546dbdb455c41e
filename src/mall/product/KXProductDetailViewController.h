#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXMallGoodsDetail.h"
#include "kit/KXAdsScrollView.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "mall/product/KXProductDetailToolViewDelegate.h"
#include "mall/product/KXProductQRCell.h"
#include "mall/product/KXProductSKUSelectView.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"

class KXMallGoodDetailRequest;
class KXMallAddShoppingCarReq;
class KXPromoteSellingRequest;
class KXPromoteSellingResponse;
class KXMallAddFavoriteRequest;
class KXMallSearchGoodsRequest;
class KXComparePriceRequest;
class KXComparePriceModel;
class KXShareInfoReq;
class KXMallProductManager;
class KXProductDetailToolView;
class KXKXMallOrderListFilterView;
class KXProductListSummary;
namespace ui {
class Button;
}

// The mall's product detail: the current SKU's pictures over a stretching header, the summary with
// price and quantity, the SKU prompt, the guarantee strip, the QR/share/like row and the store row,
// then a footer with the web description and the store's recommended products. The bottom bar and
// the cells lead to the purchase actions: SKU and quantity, add to cart, buy now, favourite, share,
// compare.
class KXProductDetailViewController : public KXMallViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::WebViewDelegate,
                                      public KXAdsScrollViewDataSource,
                                      public KXAdsScrollViewDelegate,
                                      public KXProductSKUSelectViewDelegate,
                                      public KXProductQRCellDelegate,
                                      public KXProductDetailToolViewDelegate,
                                      public KXMallProductListCellDelegate,
                                      public sdk::ShareServiceDelegate {
    FND_CREATE(KXProductDetailViewController)
public:
    static constexpr const char* kPageName = "PageKXProductDetailViewController";

    KXProductDetailViewController();
    ~KXProductDetailViewController() override;

    // Set by the opener.
    std::optional<std::string> goodsId;
    bool loadFromPayResult = false;  // the back button returns to the root

    const std::shared_ptr<KXMallGoodsDetail>& goodsDetail() const { return goodsDetail_; }
    // A different record is shown: the bar's favourite, the table and pictures, a visit event and
    // the web description.
    void setGoodsDetail(const std::shared_ptr<KXMallGoodsDetail>& detail);
    std::shared_ptr<KXMallProductManager> productManager();
    std::shared_ptr<KXComparePriceModel> comparePriceModel;

    bool isSelectedSKU = false;
    bool isLoading = false;  // an add to cart is on its way
    bool isShare = false;    // a share link is asked for or its sheet is open
    bool willHidden = false;
    bool isPricing = false;  // a quantity is being priced
    // The quantity before the one being priced: it comes back when the pricing does not succeed.
    std::optional<uint64_t> quantityBeforePricing;

    std::shared_ptr<KXMallGoodDetailRequest> detailRequest;
    std::shared_ptr<KXMallAddShoppingCarReq> addCartRequest;
    std::shared_ptr<KXPromoteSellingRequest> promoteRequest;
    std::shared_ptr<KXMallAddFavoriteRequest> favoriteRequest;
    std::shared_ptr<KXMallSearchGoodsRequest> storeProductsRequest;
    std::shared_ptr<KXComparePriceRequest> compareRequest;
    std::shared_ptr<KXShareInfoReq> shareRequest;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXAdsScrollView> tableHeaderView;
    std::shared_ptr<KXProductDetailToolView> toolView;
    std::shared_ptr<ui::Button> backBtn, cartBtn;
    std::shared_ptr<ui::View> tableFooterView;
    std::shared_ptr<KXKXMallOrderListFilterView> footFilterView;
    std::shared_ptr<ui::TableView> footTable;
    std::shared_ptr<ui::WebView> detailWeb;
    std::shared_ptr<ui::Button> scrollToTopBtn;  // made on first use
    // Made on first use.
    std::shared_ptr<KXProductSKUSelectView> skuSelectView();
    // The flying picture of the last add to cart while it flies.
    std::shared_ptr<ui::View> flyingView;

    // The strip's addresses, built from the current SKU on first use.
    std::vector<std::string> skuImages;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backToRootViewController() override;

    void getGoodsDetailInfo();
    // "请点击选择颜色,尺码" until the sheet was opened, then the SKU description.
    std::string skuPromptText() const;
    void gotoShoppingCar();
    void scrollViewToTopEvent();
    void filterValueChanged();
    void getRecommendProducts();
    void updateNavgationbarAlpha();
    double footerHeight() const;

    // Purchase actions.
    void selectSKU();
    void addToShoppingCar() override;
    bool answersAddToShoppingCar() const override { return true; }
    void buyNow() override;
    bool answersBuyNow() const override { return true; }
    void collectProduct() override;
    void checkMoreProductWithStore() override;
    void shareProduct() override { shareProductWith(nullptr); }
    void shareProductWith(const std::shared_ptr<fnd::Object>& sender);
    void comparePrice() override;
    void checkDiscountdDesc() override;
    void memberUpgrad() override;
    void playVideoWithUrl(const std::string& url) override;
    void quantityChange(uint64_t quantity, std::function<void(bool)> callBack) override;
    bool answersQuantityChange() const override { return true; }
    void calculatePriceWithQunatityCallBack(std::function<void(bool)> callBack);
    void updateWithResponse(const KXPromoteSellingResponse& response);
    // After a pricing that priced nothing: the quantity before it, on the SKU and its controls.
    void restoreQuantity(const std::shared_ptr<KXProductSKU>& sku, uint64_t asked);
    void didDismiss() override;
    void didFinishedSelectSKU() override;
    void didFinishedSelectSKUToAddShoppingCar(bool toCart) override;
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override;
    void didCloseShareSheet() override;

    // Table data source and delegate (main table and recommended products).
    int numberOfSectionsInTableView(ui::TableView& t) override;
    int numberOfRowsInSection(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 5; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    void willDisplayCell(ui::TableView& t, ui::TableViewCell& cell, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& sv) override;
    void webViewDidFinishLoad(ui::WebView& web) override;

    // Picture strip.
    std::vector<std::string> adsContents() override;
    void didClickAdsIndex(int64_t index) override;

private:
    void buildFooter();
    void refreshFooter();
    void updateProducts(const std::vector<std::shared_ptr<KXProductListSummary>>& products, bool failed);
    void updateAddShopCarResult(bool success, const std::optional<fnd::Error>& error);
    void updateFavoriteResult(bool success, const std::optional<fnd::Error>& error);
    void flyToCart();
    void sendFeedback(const char* type);
    void refreshAfterSKUChange();
    std::shared_ptr<KXMallGoodsDetail> goodsDetail_;
    std::shared_ptr<KXMallProductManager> productManager_;
    std::shared_ptr<KXProductSKUSelectView> skuSelectView_;
    double webHeight_ = 0;
};
