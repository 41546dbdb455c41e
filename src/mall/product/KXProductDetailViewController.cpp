/*
 * Runs the detail page of one shop product, from loading it by goodsId to handing it on to the
 * cart, the order screen, favourites, sharing and price comparison. The loaded detail goes through
 * setGoodsDetail, which refreshes the picture strip and the main table and builds the footer with
 * the web description and the store's products. One controller serves both tables as data source
 * and delegate, so the table callbacks first check which table is asking. The current SKU inside
 * goodsDetail_ is the shared state: the summary cell, the SKU sheet, pricing, cart and buy-now
 * work on that same object. A quantity change is written to the SKU first and then priced by a
 * request, and a failed pricing puts the earlier quantity back.
 */
#include "mall/product/KXProductDetailViewController.h"

#include <cmath>
#include <numbers>

#include "HttpKit/Cart/KXMallAddShoppingCarReq.h"
#include "HttpKit/Cart/KXMallCartProduct.h"
#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "HttpKit/Cart/KXProductSpareAmount.h"
#include "HttpKit/Cart/KXPromoteSellingRequest.h"
#include "HttpKit/Cart/KXSpareItem.h"
#include "HttpKit/Product/KXComparePriceRequest.h"
#include "HttpKit/Product/KXMallAddFavoriteRequest.h"
#include "HttpKit/Product/KXMallGoodDetailRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "HttpKit/Share/KXShareInfoReq.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "core/Constants.h"
#include "core/KXAnalyticsBaseReq.h"
#include "core/KXAnalyticsManager.h"
#include "core/KXUserInfo.h"
#include "kit/AppShell.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/ShareLink.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "mall/order/KXMallCartViewController.h"
#include "mall/order/KXMallFullOrderViewController.h"
#include "mall/product/KXComparePriceNullView.h"
#include "mall/product/KXMallMainProductListCell.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXMallProductManager.h"
#include "mall/product/KXMediaPlayViewController.h"
#include "mall/product/KXProductComparePriceView.h"
#include "mall/product/KXProductDetailToolView.h"
#include "mall/product/KXProductServiceViewController.h"
#include "mall/product/KXProductWebView.h"
#include "mall/product/KXQualityCell.h"
#include "mall/product/KXTheMoreTheCheaperViewController.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"

namespace {
using Attributes = std::vector<std::pair<std::string, std::string>>;
void detailEvent(const char* id, Attributes attributes = {}) { sdk::SocialService::shared().event(id, attributes); }
// A missing user and a user with an empty id both come back as nullopt, so callers need one check
// before they send the member to the login view.
std::optional<std::string> memberId() {
    auto user = KXUserInfo::getUserInfo();
    if (!user || !fnd::hasLength(user->userId)) return std::nullopt;
    return user->userId;
}
void alertOK(const std::string& message) {
    ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
}
constexpr const char* kLargeSize = "800X800.jpg";
// A panel over the window that back puts away as its own close does.
template <class Panel>
void addPanelOverlay(const ui::ViewController& screen, const std::shared_ptr<Panel>& panel) {
    // The close handler holds the panel weakly, so the handler does not keep a dismissed panel
    // alive, and it does nothing once the panel is gone.
    ui::addOverlay(screen, panel, [weak = std::weak_ptr<Panel>(panel)] {
        if (auto p = weak.lock()) p->dismiss();
    });
}
}  // namespace

KXProductDetailViewController::KXProductDetailViewController() {
    // The view lies under the navigation bar, which fades in as the member scrolls.
    edgesForExtendedLayout = ui::RectEdge::All;
}

// The completion handlers capture this, so requests still in flight are cancelled before the
// object goes. The SKU sheet is shown over the window rather than inside this view, so it has to
// be taken down here by hand.
KXProductDetailViewController::~KXProductDetailViewController() {
    // Each request is created when its action first runs, so a pointer may still be null here.
    for (const std::shared_ptr<RWBaseRequest>& r : std::initializer_list<std::shared_ptr<RWBaseRequest>>{
             compareRequest, detailRequest, addCartRequest, favoriteRequest, promoteRequest, shareRequest})
        if (r && r->inFlight()) r->cancel();
    if (tableHeaderView) tableHeaderView->cleanTimer();
    if (skuSelectView_) skuSelectView_->removeFromSuperview();
}

// ---- Layout

void KXProductDetailViewController::loadView() {
    KXMallViewBaseController::loadView();
    auto me = self<KXProductDetailViewController>();
    auto v = view();
    v->setFrame(MainScreen::bounds());
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    // Sizes marked with s are drawn for a 320-point-wide screen and scaled from there: a width of
    // 375 gives s = 1.171875.
    const double w = v->bounds().width(), h = v->bounds().height(), s = w / 320;

    // The table ends where the toolbar begins, so the last rows are not covered by it.
    tableView = std::make_shared<ui::TableView>(gfx::Rect{0, 0, w, h - KXProductDetailToolView::kHeight},
                                                ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    // The top inset leaves a square as wide as the screen above the first row, and the picture
    // strip sits in it at y = -w. With w = 320 the strip covers -320 to 0 and the table rests at
    // offset -320. The inset, the strip's frame, the starting offset and the sums in
    // updateNavgationbarAlpha and scrollViewToTopEvent rely on this same width, so change them
    // together.
    tableView->setContentInset({w, 0, 0, 0});
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    v->addSubview(tableView);

    tableHeaderView = KXAdsScrollView::create(gfx::Rect{0, -w, w, w});
    tableHeaderView->setDataSource(std::static_pointer_cast<KXAdsScrollViewDataSource>(me));
    tableHeaderView->delegate = std::static_pointer_cast<KXAdsScrollViewDelegate>(me);
    tableHeaderView->setAutoScroll(false);
    tableView->addSubview(tableHeaderView);
    tableView->setContentOffset({0, -w});

    backBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    backBtn->setFrame({1, 22, 40, 40});
    backBtn->setImageForState(kitImage("product_back_btn"), ui::ControlStateBit::Normal);
    backBtn->adjustsImageWhenHighlighted = false;
    backBtn->testId = "productDetail.back";
    // The button lives in the view that this controller owns, so the action keeps a weak pointer;
    // a strong one would form a cycle and the controller would not be freed.
    backBtn->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me)](ui::Control&) {
        if (auto self = weak.lock()) self->backToRootViewController();
    });
    v->addSubview(backBtn);
    cartBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    cartBtn->setFrame({w - 46, 22, 40, 40});
    cartBtn->setImageForState(kitImage("shopping_car_btn"), ui::ControlStateBit::Normal);
    cartBtn->testId = "productDetail.cart";
    cartBtn->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me)](ui::Control&) {
        if (auto self = weak.lock()) self->gotoShoppingCar();
    });
    v->addSubview(cartBtn);

    // The toolbar spans the whole width, since s * 320 is w again.
    toolView = KXProductDetailToolView::create(
        gfx::Rect{0, h - KXProductDetailToolView::kHeight, s * 320, KXProductDetailToolView::kHeight});
    toolView->delegate = std::static_pointer_cast<KXProductDetailToolViewDelegate>(me);
    toolView->autoresizingMask = ui::Autoresizing::FlexibleTopMargin;
    v->addSubview(toolView);
}

void KXProductDetailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kPageName;
    // The base screens keep clear of the bar; this one lies under it.
    edgesForExtendedLayout = ui::RectEdge::All;
    setTitle("商品详情");
    // This cart button belongs to the navigation bar and shows as the bar fades in; cartBtn from
    // loadView lies on the page itself. Both lead to gotoShoppingCar.
    auto cart = ui::Button::createWithType(ui::ButtonType::Custom);
    cart->setFrame({0, 5, 40, 40});
    cart->setImageForState(kitImage("shopping_car_navbar"), ui::ControlStateBit::Normal);
    cart->testId = "productDetail.navCart";
    cart->addAction(ui::ControlEvent::TouchUpInside, [weak = weakSelf<KXProductDetailViewController>()](ui::Control&) {
        if (auto self = weak.lock()) self->gotoShoppingCar();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(cart));
    // At the top of the page the bar starts out transparent, and updateNavgationbarAlpha raises it
    // from there.
    if (auto nav = navigationController()) nav->navigationBar()->setAlpha(0);
    // A detail that was set before the view loaded is kept and not fetched again.
    if (!goodsDetail_) getGoodsDetailInfo();
}

// willHidden has to be cleared before the alpha is worked out, because updateNavgationbarAlpha
// returns at once while it is set. The bar then gets the alpha that fits the current scroll
// position, after viewWillDisappear had made it opaque.
void KXProductDetailViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    willHidden = false;
    updateNavgationbarAlpha();
}

void KXProductDetailViewController::viewDidAppear(bool animated) {
    KXMallViewBaseController::viewDidAppear(animated);
    // Until a detail is loaded the table has no sections, so there may be no summary cell; the
    // cast then gives null and the step is skipped.
    if (auto cell = std::dynamic_pointer_cast<KXProductSummaryCell>(tableView->cellForRowAtIndexPath({0, 0})))
        cell->setPlayAnimations(true);
}

void KXProductDetailViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // The flag goes up before the bar is made opaque. The navigation bar is shared with the next
    // screen, and a scroll callback arriving during the transition would otherwise fade it again.
    willHidden = true;
    if (auto nav = navigationController()) nav->navigationBar()->setAlpha(1);
}

// After a payment the screens below belong to the finished order, so the whole stack is left;
// otherwise one step back is enough.
void KXProductDetailViewController::backToRootViewController() {
    auto nav = navigationController();
    if (!nav) return;
    if (loadFromPayResult)
        nav->popToRootViewController(true);
    else
        nav->popViewController(true);
}

// ---- Loading

void KXProductDetailViewController::getGoodsDetailInfo() {
    // Asks for the detail by goodsId, which whoever creates this screen has to set before the view
    // loads.
    detailRequest = KXMallGoodDetailRequest::create();
    detailRequest->productId = goodsId;
    sendBusy(detailRequest, self(), nullptr,
             [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
                 // An error, a reply of another type and a reply without a detail end in the same
                 // toast; goodsDetail_ then stays as it was.
                 auto reply = result.as<KXMallGoodDetailResponse>();
                 if (!error && reply && reply->goodDetailInfo) {
                     setGoodsDetail(reply->goodDetailInfo);
                     return;
                 }
                 ui::Hud::showToast("获取商品详情失败");
             });
}

// Takes over a new detail and brings the views in line with it. The same object is ignored, so
// setting it again neither reloads the page nor reports a second visit. A null detail is stored,
// but the call ends there without refreshing the views.
void KXProductDetailViewController::setGoodsDetail(const std::shared_ptr<KXMallGoodsDetail>& detail) {
    if (detail == goodsDetail_) return;
    goodsDetail_ = detail;
    if (!detail) return;
    if (toolView) toolView->setIsCollect(detail->isCollect);
    // adsContents refills this list only when it is empty, so it has to be cleared before the
    // strip reloads or the old pictures would stay.
    skuImages.clear();
    if (tableView) tableView->reloadData();
    if (tableHeaderView) tableHeaderView->reloadData();
    auto visit = KXVisitObjectReq::create();
    visit->obj_code = detail->productId;
    visit->obj_type = std::string("2");
    visit->sendReuqest(nullptr);
    // buildFooter creates detailWeb, so it must run before the description is loaded into it. The
    // footer takes its size from tableView, which loadView makes.
    buildFooter();
    detailWeb->loadHTMLString(detail->productDescription.value_or(""));
}

// Created at first use and kept for the life of the screen. Its section() gives the number of rows
// in the store's product table, and its entries fill the cells.
std::shared_ptr<KXMallProductManager> KXProductDetailViewController::productManager() {
    if (!productManager_) productManager_ = KXMallProductManager::create();
    return productManager_;
}

// Creates the sheet on first use and then keeps it. Code that merely wants to refresh an existing
// sheet tests skuSelectView_ directly, because calling this method would create one.
std::shared_ptr<KXProductSKUSelectView> KXProductDetailViewController::skuSelectView() {
    if (!skuSelectView_) {
        skuSelectView_ = KXProductSKUSelectView::initWithFrame(gfx::Rect{});
        skuSelectView_->delegate =
            std::static_pointer_cast<KXProductSKUSelectViewDelegate>(self<KXProductDetailViewController>());
    }
    return skuSelectView_;
}

// Gives the text of the SKU row. Once the sheet has been opened, the description of the current
// SKU is shown if there is one. Otherwise the prompt is built from the attribute names: 颜色 and 尺码
// give "请点击选择颜色,尺码", the second name alone gives "请点击选择尺码", and with neither the text is empty.
std::string KXProductDetailViewController::skuPromptText() const {
    if (!goodsDetail_) return {};
    if (isSelectedSKU)
        if (auto desc = goodsDetail_->skuDesc(); fnd::hasLength(desc)) return *desc;
    std::string prompt;
    if (fnd::hasLength(goodsDetail_->attributeName1)) prompt = "请点击选择" + *goodsDetail_->attributeName1;
    if (fnd::hasLength(goodsDetail_->attributeName2))
        prompt = prompt.empty() ? "请点击选择" + *goodsDetail_->attributeName2
                                : prompt + "," + *goodsDetail_->attributeName2;
    return prompt;
}

// ---- Footer: the web description and the store's products

void KXProductDetailViewController::buildFooter() {
    // The footer is built once; a later detail reuses it and loads its own page into the same web
    // view.
    if (tableFooterView) return;
    auto me = self<KXProductDetailViewController>();
    const gfx::Rect tf = tableView->frame();
    tableFooterView = std::make_shared<ui::View>(gfx::Rect{0, 0, tf.width(), tf.height()});
    footFilterView = KXKXMallOrderListFilterView::create(gfx::Rect{0, 0, tf.width(), 44});
    footFilterView->setConditions({"图文详情", "店铺推荐"});
    footFilterView->addAction(ui::ControlEvent::ValueChanged, [weak = std::weak_ptr(me)](ui::Control&) {
        if (auto self = weak.lock()) self->filterValueChanged();
    });
    tableFooterView->addSubview(footFilterView);
    footTable =
        std::make_shared<ui::TableView>(gfx::Rect{0, 44, tf.width(), tf.height() - 44}, ui::TableViewStyle::Plain);
    footTable->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    footTable->setBackgroundColor(view()->backgroundColor());
    footTable->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    footTable->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    footTable->setTableFooterView(std::make_shared<ui::View>());
    // Neither the product table nor the web view scrolls by itself. Each is grown to the full
    // height of its content and the main table scrolls the whole, which is why the footer has to
    // be resized when either of them changes.
    footTable->setScrollEnabled(false);
    // The two views share the same place under the filter bar. The web description shows first,
    // and filterValueChanged swaps them.
    footTable->setHidden(true);
    tableFooterView->addSubview(footTable);
    detailWeb = ui::WebView::create(gfx::Rect{0, 44, tf.width(), tf.height() - 44});
    detailWeb->setScrollEnabled(false);
    detailWeb->scalesPageToFit = true;
    detailWeb->setBackgroundColor(gfx::Color::white());
    detailWeb->setDelegate(std::static_pointer_cast<ui::WebViewDelegate>(me));
    webHeight_ = detailWeb->frame().height();
    tableFooterView->addSubview(detailWeb);
    tableView->setTableFooterView(tableFooterView);
}

// Height of the view shown for the chosen segment plus 44 for the filter bar: a web page 900 high
// gives 944. Before the footer is built the result is 0.
double KXProductDetailViewController::footerHeight() const {
    if (!footFilterView) return 0;
    return (footFilterView->currentIndex == 1 ? footTable->frame().height() : detailWeb->frame().height()) + 44;
}

// Fits the footer to the segment on show. Changing the frame alone is not enough: the footer is
// handed to the table again so that the scrollable length follows the new height. tableFooterView
// must exist by now.
void KXProductDetailViewController::refreshFooter() {
    auto f = tableFooterView->frame();
    tableFooterView->setFrame({f.x(), f.y(), f.width(), footerHeight()});
    tableView->setTableFooterView(tableFooterView);
    tableView->reloadData();
}

void KXProductDetailViewController::filterValueChanged() {
    if (footFilterView->currentIndex == 1) {
        detailEvent("v430_shangcheng_shangpinxiangqing_dianputuijian_jishu");
        // Products are fetched when none are held yet. After a failed or empty load the count is
        // still 0, so choosing this segment again repeats the request.
        if (productManager()->section() <= 0) getRecommendProducts();
        detailWeb->setHidden(true);
        footTable->setHidden(false);
        footTable->reloadData();
    } else {
        detailEvent("v430_shangcheng_shangpinxiangqing_tuwenxiangqing_jishu");
        detailWeb->setHidden(false);
        footTable->setHidden(true);
    }
    refreshFooter();
}

void KXProductDetailViewController::webViewDidFinishLoad(ui::WebView& web) {
    // The controller is the delegate for this web view alone; a callback from another one must not
    // resize it.
    if (&web != detailWeb.get()) return;
    // The page's own height is known only after it has loaded, so it is read by script here and
    // the web view is stretched to it.
    double height = fnd::doubleValue(web.evaluateScript("document.body.offsetHeight;"));
    auto f = web.frame();
    web.setFrame({f.x(), f.y(), f.width(), height});
    webHeight_ = height;
    // While the products are on show, the new web height is merely stored in the frame.
    // filterValueChanged calls refreshFooter on the way back and picks it up then.
    if (footFilterView->currentIndex == 0) refreshFooter();
}

void KXProductDetailViewController::getRecommendProducts() {
    // Without a store id and a store name no request goes out, and the product table stays empty.
    if (!goodsDetail_ || !fnd::hasLength(goodsDetail_->storeId) || !fnd::hasLength(goodsDetail_->storeName)) return;
    storeProductsRequest = KXMallSearchGoodsRequest::initReqWithStoreId(goodsDetail_->storeId);
    storeProductsRequest->searchType = std::string("10");
    storeProductsRequest->pageSize = 10;
    sendBusy(storeProductsRequest, self(), nullptr,
             [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
                 auto reply = result.as<KXMallSearchGoodResponse>();
                 // On failure the products already held stay, and no message is shown.
                 if (error || !reply) return updateProducts({}, true);
                 updateProducts(reply->searchGoodArray, false);
             });
}

void KXProductDetailViewController::updateProducts(const std::vector<std::shared_ptr<KXProductListSummary>>& products,
                                                   bool failed) {
    if (failed) return;
    std::vector<std::shared_ptr<fnd::Object>> objs(products.begin(), products.end());
    // The new entries go into the manager before the height is computed, because section() is read
    // from it on the next lines.
    productManager()->addMatchObjs(objs);
    const double s = view()->bounds().width() / 320;
    auto f = footTable->frame();
    // The table must be exactly as high as all its rows together, as it does not scroll. The
    // factor 246 has to match heightForRowAtIndexPath: on a 375-point screen a row is 288.28 high,
    // so five rows need about 1441.4.
    footTable->setFrame({f.x(), f.y(), f.width(), s * 246 * static_cast<double>(productManager()->section())});
    footTable->reloadData();
    if (footFilterView->currentIndex == 1) refreshFooter();
}

// ---- Scrolling

void KXProductDetailViewController::scrollViewDidScroll(ui::ScrollView& sv) {
    const double y = sv.contentOffset().y;
    const double w = view()->bounds().width();
    if (&sv == tableView.get()) {
        // Pulling down past the resting offset stretches the strip. Its top follows the offset and
        // its height is the distance to 0, so its lower edge stays on the first row: with w = 320
        // and y = -400 the frame starts at -400 and is 400 high.
        if (y < -w) {
            auto f = tableHeaderView->frame();
            tableHeaderView->setFrame({f.x(), y, f.width(), -y});
        }
        updateNavgationbarAlpha();
    }
    // An offset above 0 means that the picture strip has gone off the top. The back-to-top button
    // is created the first time this happens and afterwards only shown or hidden.
    if (y > 0) {
        if (!scrollToTopBtn) {
            auto v = view();
            const double size = w / 320 * 30;
            scrollToTopBtn = ui::Button::createWithType(ui::ButtonType::Custom);
            scrollToTopBtn->setFrame({v->bounds().width() - 50, v->bounds().height() - 90, size, size});
            scrollToTopBtn->setImageForState(kitImage("icon_returnUp"), ui::ControlStateBit::Normal);
            scrollToTopBtn->testId = "productDetail.toTop";
            scrollToTopBtn->addAction(ui::ControlEvent::TouchUpInside,
                                      [weak = weakSelf<KXProductDetailViewController>()](ui::Control&) {
                                          if (auto self = weak.lock()) self->scrollViewToTopEvent();
                                      });
            v->addSubview(scrollToTopBtn);
        }
        scrollToTopBtn->setHidden(false);
        // Views added since, such as the picture that flies to the cart, would otherwise lie over
        // the button.
        view()->bringSubviewToFront(scrollToTopBtn.get());
    } else if (scrollToTopBtn) {
        scrollToTopBtn->setHidden(true);
    }
}

// Fades the bar in over the first 64 points of scrolling. It leaves the bar alone while the screen
// is on its way out, and before the table exists.
void KXProductDetailViewController::updateNavgationbarAlpha() {
    if (willHidden || !tableView) return;
    auto nav = navigationController();
    if (!nav) return;
    // The table rests at -w, so adding the width gives the distance scrolled: 0 leaves the bar
    // transparent, 32 gives 0.5, and 64 or more gives 1. A pull downwards is negative and counts
    // as 0.
    const double y = tableView->contentOffset().y + view()->bounds().width();
    nav->navigationBar()->setAlpha(y > 0 ? std::min(1.0, y / 64) : 0);
}

void KXProductDetailViewController::scrollViewToTopEvent() {
    // The top of the page is -w and not 0; an offset of 0 would leave the picture strip out of
    // sight.
    tableView->setContentOffsetAnimated({0, -view()->bounds().width()}, true);
}

// ---- Tables

int KXProductDetailViewController::numberOfSectionsInTableView(ui::TableView& t) {
    if (&t == footTable.get()) return 1;
    // The sections are price and SKU rows, service promises, the QR row and the store button, in
    // that order. cellForRowAtIndexPath and didSelectRowAtIndexPath use the same numbers, so a new
    // section means changing all three. With no detail the table stays empty.
    return goodsDetail_ ? 4 : 0;
}

int KXProductDetailViewController::numberOfRowsInSection(ui::TableView& t, int section) {
    if (&t == footTable.get()) return static_cast<int>(productManager()->section());
    return section == 0 ? 2 : 1;
}

double KXProductDetailViewController::heightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    const double s = view()->bounds().width() / 320;
    // updateProducts uses this same product to size the table, so the two must change together.
    if (&t == footTable.get()) return s * 246;
    // The price row's content is laid in points, not scaled: a scaled row leaves a blank band
    // under its quantity stepper on a wider screen.
    return ip.section == 0 && ip.row == 0 ? 182 : 44;
}

std::shared_ptr<ui::TableViewCell> KXProductDetailViewController::cellForRowAtIndexPath(ui::TableView& t,
                                                                                        const ui::IndexPath& ip) {
    // In each branch below, settings that do not depend on the product are made once when a cell
    // is created. What depends on the product is set after that block, because a reused cell still
    // shows its earlier content.
    auto me = self<KXProductDetailViewController>();
    const double s = view()->bounds().width() / 320;
    if (&t == footTable.get()) {
        auto cell =
            std::dynamic_pointer_cast<KXMallMainProductListCell>(t.dequeueReusableCell("mallProductListCellId"));
        if (!cell) {
            cell = KXMallMainProductListCell::create("mallProductListCellId");
            cell->delegate = std::static_pointer_cast<KXMallProductListCellDelegate>(me);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
            cell->setBackgroundColor(view()->backgroundColor());
            cell->contentView()->setBackgroundColor(view()->backgroundColor());
            cell->setHiddenLine(true);
        }
        cell->setCellData(productManager()->objectAtIndex(static_cast<size_t>(ip.row)));
        return cell;
    }
    if (ip.section == 0 && ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXProductSummaryCell>(t.dequeueReusableCell("summaryCellId"));
        if (!cell) {
            cell = KXProductSummaryCell::create("summaryCellId");
            // The cell's delegate type is reached through KXProductSKUSelectViewDelegate, which
            // settles which base of the controller the pointer refers to.
            cell->delegate = std::static_pointer_cast<KXProductSummaryCellDelegate>(
                std::static_pointer_cast<KXProductSKUSelectViewDelegate>(me));
            cell->separatorInset = {0, 0, 0, 0};
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        }
        cell->setGoodsDetail(goodsDetail_);
        return cell;
    }
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(t.dequeueReusableCell("pSKUtParmaInfoCellId"));
        if (!cell) {
            cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "pSKUtParmaInfoCellId");
            cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
            cell->textLabel()->setFont(gfx::Font::system(14));
            auto hand = ui::ImageView::create(kitImage("icon_hand"));
            hand->setFrame({s * 300, s * 15, s * 10, s * 13});
            cell->setAccessoryView(hand);
        }
        // The text is asked for on each pass, so a plain reloadData after the sheet closes is
        // enough to show the new choice.
        cell->textLabel()->setText(skuPromptText());
        return cell;
    }
    if (ip.section == 1) {
        auto cell = std::dynamic_pointer_cast<KXQualityCell>(t.dequeueReusableCell("qualityCellId"));
        if (!cell) {
            cell = KXQualityCell::create("qualityCellId");
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        }
        // Set both ways on each pass, since a reused cell would otherwise keep the state of the
        // detail before.
        cell->guijiupei->setHidden(!goodsDetail_ || !goodsDetail_->supportsPriceGuarantee());
        return cell;
    }
    if (ip.section == 2) {
        auto cell = std::dynamic_pointer_cast<KXProductQRCell>(t.dequeueReusableCell("productQRCellId"));
        if (!cell) {
            cell = KXProductQRCell::create("productQRCellId");
            cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
            cell->delegate = std::static_pointer_cast<KXProductQRCellDelegate>(me);
        }
        cell->setGoodsDetail(goodsDetail_);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(t.dequeueReusableCell("storeInfoCellId"));
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "storeInfoCellId");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        auto enter = ui::Button::createWithType(ui::ButtonType::Custom);
        enter->setFrame({t.frame().width() * 0.5 - 100, 5, 200, 34});
        enter->setTitleForState("进入店铺", ui::ControlStateBit::Normal);
        enter->setTitleColorForState(gfx::Color::whiteLevel(0.4), ui::ControlStateBit::Normal);
        enter->setFont(gfx::Font::system(14));
        enter->setImageForState(kitImage("sm_zhifu04"), ui::ControlStateBit::Normal);
        // The title first, the picture after it, the pair centred.
        enter->titleLabel()->setText("进入店铺");
        // A button normally puts its picture before the title, so the insets swap the two. With a
        // title 56 wide and a picture 10 wide, the picture gets a left inset of 60, which includes
        // a gap of 4, and the title one of -10.
        const double titleWidth = enter->titleLabel()->sizeThatFits({0, 0}).width;
        const double imageWidth = kitImage("sm_zhifu04").size().width;
        enter->imageEdgeInsets = {0, titleWidth + 4, 0, 0};
        enter->titleEdgeInsets = {0, -imageWidth, 0, 0};
        enter->setBackgroundImageForState(kitImage("icon_entershop_border").stretchable(5, 0),
                                          ui::ControlStateBit::Normal);
        // The button is there for its looks. With interaction off, the tap reaches the row, and
        // didSelectRowAtIndexPath opens the store for section 3.
        enter->userInteractionEnabled = false;
        cell->contentView()->addSubview(enter);
    }
    return cell;
}

void KXProductDetailViewController::willDisplayCell(ui::TableView& t, ui::TableViewCell& cell,
                                                    const ui::IndexPath& ip) {
    if (&t != tableView.get()) return;
    // The last row of a section, row 1 in section 0 and row 0 in the others, gets a separator
    // running to the left edge. Cells that are not KXBaseLineCell are left as they are.
    if (ip.row == numberOfRowsInSection(t, ip.section) - 1)
        if (auto line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(0);
}

void KXProductDetailViewController::didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPath(ip, true);
    // Rows of the product table are just deselected here; a product of the store is opened by
    // checkProductDetail. The test for goodsDetail_ also covers the dereference further down.
    if (&t != tableView.get() || !goodsDetail_) return;
    if (ip.section == 0 && ip.row == 1) {
        selectSKU();
    } else if (ip.section == 1) {
        detailEvent("v430_shangcheng_shouye_feileitubiao");
        auto page = KXProductServiceViewController::create();
        page->showGuijiupei = goodsDetail_->supportsPriceGuarantee();
        if (auto nav = navigationController()) nav->pushViewController(page, true);
    } else if (ip.section == 3) {
        checkMoreProductWithStore();
    }
}

// Opens another page of this same kind for a product of the store. Setting goodsId is enough,
// because the new screen loads its detail in viewDidLoad. An entry of another type is ignored.
void KXProductDetailViewController::checkProductDetail(const std::shared_ptr<fnd::Object>& entry) {
    auto summary = std::dynamic_pointer_cast<KXProductListSummary>(entry);
    if (!summary) return;
    auto detail = KXProductDetailViewController::create();
    detail->goodsId = summary->productId;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

// ---- Picture strip

std::vector<std::string> KXProductDetailViewController::adsContents() {
    // The picture addresses of the current SKU are worked out once and kept until setGoodsDetail
    // or refreshAfterSKUChange clears them. Without a SKU the list stays empty and is tried again
    // on the next call. flyToCart uses its first entry.
    if (skuImages.empty() && goodsDetail_ && goodsDetail_->currentsSUK)
        for (const auto& image : goodsDetail_->currentsSUK->productSKUImagArray)
            skuImages.push_back(imageSizedURL(image.imageUrl.value_or(""), kLargeSize));
    return skuImages;
}

// The index is not used: each picture opens the same panel with the product description.
void KXProductDetailViewController::didClickAdsIndex(int64_t) {
    detailEvent("v430_shangcheng_shangpinxiangqing_shangpinzhutu_jishu");
    auto web = KXProductWebView::initWithFrame(tableHeaderView->bounds());
    web->setHtmlStr(goodsDetail_ ? goodsDetail_->productDescription.value_or("") : "");
    web->showWithAnimation(true);
    addPanelOverlay(*this, web);
}

// ---- Other entries

void KXProductDetailViewController::gotoShoppingCar() {
    detailEvent("v430_shangcheng_shangpinxiangqing_gouwuchetubiao_jishu");
    if (fnd::UserDefaults::standard().boolean(kIsLogin)) {
        if (auto nav = navigationController()) nav->pushViewController(KXMallCartViewController::create(), true);
    } else {
        AppShell::shared().loadLoginView();
    }
}

void KXProductDetailViewController::playVideoWithUrl(const std::string& url) {
    presentViewController(KXMediaPlayViewController::initWithContentURL(url), true);
}

void KXProductDetailViewController::checkDiscountdDesc() {
    if (auto nav = navigationController()) nav->pushViewController(KXTheMoreTheCheaperViewController::create(), true);
}

void KXProductDetailViewController::memberUpgrad() {
    if (auto nav = navigationController())
        nav->pushViewController(KXUpdateToOfficialUserViewController::create(), true);
}

// ---- SKU sheet and quantity

void KXProductDetailViewController::selectSKU() {
    detailEvent("v430_shangcheng_shangpinxiangqing_yansechimaxuanzelan_jishu");
    // The flag records that the sheet has been opened, not that something was picked in it. From
    // here on skuPromptText may show the SKU description, and addToShoppingCar and buyNow no
    // longer stop to open the sheet first.
    isSelectedSKU = true;
    auto sheet = skuSelectView();
    // The sheet is kept between openings, so it is given the current detail each time before it is
    // shown.
    sheet->setGoodsDetail(goodsDetail_);
    sheet->showWithAnimation(true);
    addPanelOverlay(*this, sheet);
}

// The SKU row and the price row read from the detail, so a reload is all it takes to show what was
// chosen in the sheet.
void KXProductDetailViewController::didDismiss() { tableView->reloadData(); }

// Brings the page in line with a new current SKU. The cached pictures belong to the earlier SKU
// and must go before the strip reloads. A missing SKU counts as out of stock, so buying is
// switched off.
void KXProductDetailViewController::refreshAfterSKUChange() {
    skuImages.clear();
    tableHeaderView->reloadData();
    tableView->reloadData();
    auto sku = goodsDetail_ ? goodsDetail_->currentsSUK : nullptr;
    toolView->setIsCanBuy(sku && sku->stockCount() > 0);
}

void KXProductDetailViewController::didFinishedSelectSKU() { refreshAfterSKUChange(); }

// The page is refreshed first, then the chosen action runs with the new SKU. Both actions check
// login and stock again themselves.
void KXProductDetailViewController::didFinishedSelectSKUToAddShoppingCar(bool toCart) {
    refreshAfterSKUChange();
    if (toCart)
        addToShoppingCar();
    else
        buyNow();
}

// Sets the quantity at once and has it priced; the callback gets true when the pricing ends, or
// immediately if there is no SKU. Say the quantity is 2 and the member picks 3, then 4 before the
// reply: quantityBeforePricing stays 2, the last quantity with matching totals. If the pricing for
// 4 fails, the SKU goes back to 2.
void KXProductDetailViewController::quantityChange(uint64_t quantity, std::function<void(bool)> callBack) {
    auto sku = goodsDetail_ ? goodsDetail_->currentsSUK : nullptr;
    if (!sku) {
        if (callBack) callBack(true);
        return;
    }
    // A pricing still under way keeps its own earlier quantity to fall back on.
    if (!isPricing) quantityBeforePricing = sku->quantity();
    // The new quantity has to be in the SKU before the call below, which reads it from there.
    sku->setQuantity(quantity);
    calculatePriceWithQunatityCallBack(std::move(callBack));
}

// Puts back the quantity from before a pricing that did not succeed, and refreshes the page and an
// existing sheet. Several endings of one request may lead here; the stored value is cleared on
// use, so a second call changes nothing.
void KXProductDetailViewController::restoreQuantity(const std::shared_ptr<KXProductSKU>& sku, uint64_t asked) {
    // Only the quantity this pricing was for goes back: a newer choice stands.
    if (!sku || !quantityBeforePricing || sku->quantity() != asked || !goodsDetail_ || goodsDetail_->currentsSUK != sku)
        return;
    sku->setQuantity(*quantityBeforePricing);
    quantityBeforePricing.reset();
    tableView->reloadData();
    if (skuSelectView_) skuSelectView_->setGoodsDetail(goodsDetail_);
}

// Asks for the price of the current quantity. goodsDetail_ and its current SKU must not be null,
// which quantityChange has checked before it calls.
void KXProductDetailViewController::calculatePriceWithQunatityCallBack(std::function<void(bool)> callBack) {
    auto sku = goodsDetail_->currentsSUK;
    fnd::Value list = fnd::Value::array();
    // A SKU without an id or with a quantity of 0 is left out, and the request then goes out with
    // an empty list.
    if (fnd::hasLength(sku->productSKUId) && sku->quantity() != 0)
        list.push_back(fnd::Value{{"productSKUId", *sku->productSKUId}, {"quantity", sku->quantity()}});
    promoteRequest = KXPromoteSellingRequest::create();
    promoteRequest->productSKUInfos = list;
    promoteRequest->settleType = 1;
    // The controls are enabled again however the exchange ends, a centrally handled reply included.
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(callBack));
    // The quantity this request is for is fixed here. The handlers compare it with the SKU's
    // quantity at the time of the reply to tell whether the member has chosen another one since.
    const uint64_t asked = sku->quantity();
    sendBusy(
        promoteRequest, self(),
        [this, pending](bool busy) {
            isPricing = busy;
            if (!busy && *pending) {
                // The callback is taken out and the slot emptied before it runs. It is therefore
                // called once, even if the end of the busy state is reported again or the callback
                // itself starts another pricing.
                auto done = std::move(*pending);
                *pending = nullptr;
                done(true);
            }
        },
        [this, sku, asked](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXPromoteSellingResponse>();
            // Priced only by a reply that carries the totals: one without would price nothing and
            // leave the totals of the unit price shown for the new quantity.
            if (!error && reply && reply->spareAmount && fnd::hasLength(reply->spareAmount->totalAmount)) {
                // If the member has moved on to another quantity, the fallback is still needed by
                // the newer pricing and is not cleared.
                if (sku->quantity() == asked) quantityBeforePricing.reset();
                updateWithResponse(*reply);
                return;
            }
            // The totals shown stay those of the earlier quantity, so that quantity comes back too.
            restoreQuantity(sku, asked);
            ui::Hud::showToast(error ? error->domain : std::string("请求失败, 请稍后再试"));
        });
    // A reply handled by the app (-1, 918) or a cancelled pricing prices nothing either.
    auto busyEnd = promoteRequest->endedSilently;
    auto weak = weakSelf<KXProductDetailViewController>();
    promoteRequest->endedSilently = [busyEnd, weak, sku, asked](SilentEnd why, int64_t status) {
        if (busyEnd) busyEnd(why, status);
        if (auto screen = weak.lock()) screen->restoreQuantity(sku, asked);
    };
}

// Copies a priced reply into the current SKU, where the page, the sheet and buyNow read it. The
// prices per item come from the item list and the totals from the reply as a whole.
void KXProductDetailViewController::updateWithResponse(const KXPromoteSellingResponse& response) {
    auto spare = response.spareAmount;
    auto sku = goodsDetail_ ? goodsDetail_->currentsSUK : nullptr;
    if (!spare || !sku) return;
    // The request names at most one SKU, so the last entry is the one it asked about. With an
    // empty list the item prices stay and the totals are still taken over.
    if (!spare->productSKUArray.empty()) {
        const auto& item = spare->productSKUArray.back();
        // The coupons of the priced quantity are the item's points; its spareAmount is the money
        // saved, which would otherwise show as coupons and hand the order a price it refuses.
        sku->setPoints(item->points);
        sku->setPrice(item->amount);
        sku->setDiscountRate(item->discountRate);
    }
    sku->setTotalPrice(spare->totalAmount);
    sku->setTotalPoint(spare->totalPoints);
    // A sheet that exists is told to redraw its prices; one that was never opened is not created
    // for this.
    if (skuSelectView_) skuSelectView_->updatePriceInfo();
    tableView->reloadData();
}

// ---- Add to cart

void KXProductDetailViewController::addToShoppingCar() {
    // The checks run in a fixed order: a detail, a visit to the SKU sheet, login, no earlier
    // request under way, a usable SKU, and stock. Each that fails ends the call, some by opening
    // the sheet or the login view.
    if (!goodsDetail_) return;
    if (!isSelectedSKU) return selectSKU();
    if (!fnd::UserDefaults::standard().boolean(kIsLogin)) return AppShell::shared().loadLoginView();
    // A second tap while the first request is running would put the product into the cart twice.
    if (isLoading) return;
    detailEvent("v430_shangcheng_shangpinxiangqing_dibu_jiarugouwuche_jishu", {{"ProudctID", goodsId.value_or("")}});
    auto sku = goodsDetail_->currentsSUK;
    // A SKU without an id cannot be ordered, so the member is sent back to the sheet to choose.
    if (!sku || !fnd::hasLength(sku->productSKUId)) return selectSKU();
    if (sku->stockCount() < 1) {
        ui::Hud::showToast("商品库存不足！");
        return;
    }
    addCartRequest = KXMallAddShoppingCarReq::create();
    addCartRequest->productSKUId = sku->productSKUId;
    addCartRequest->quantity = static_cast<int64_t>(sku->quantity());
    // The flag drops however the exchange ends, a centrally handled -1 or 918 included.
    sendBusy(
        addCartRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXMallAddOrdersResponse>();
            updateAddShopCarResult(!error && reply && reply->status == 200, error);
        });
    // The feedback goes out with the attempt and does not wait for the reply. The types used here
    // are "1" for a favourite, "2" for the cart and "3" for sharing.
    sendFeedback("2");
}

// Success needs a reply with status 200 and no error. A failure shows the error's text, or a
// general one if the reply merely had another status, and leaves the cart mark untouched.
void KXProductDetailViewController::updateAddShopCarResult(bool success, const std::optional<fnd::Error>& error) {
    isLoading = false;
    if (!success) {
        alertOK(error ? error->domain : std::string("请求失败, 请稍后再试"));
        return;
    }
    auto& defaults = fnd::UserDefaults::standard();
    // The mark for new cart content is stored in the defaults, so it outlives this screen.
    defaults.setBool(kShoppingCarHasNew, true);
    defaults.synchronize();
    AppShell::shared().updateViewWithShopcarCount(1);
    ui::Hud::showToast("商品已成功加入购物车");
    // The animation shows the first picture of the strip, so without pictures it is left out.
    if (!skuImages.empty()) flyToCart();
}

void KXProductDetailViewController::flyToCart() {
    auto v = view();
    auto picture = ui::ImageView::create(gfx::Rect{0, 0, 50, 50});
    auto add = toolView->addBtn();
    // The button's centre is given in its own superview, while the picture is added to the page's
    // view, so the point has to be converted between the two.
    gfx::Point c = add->superview()->convertPointTo(add->center(), v.get());
    picture->setFrame({c.x - 25, c.y - 25, 70, 70});
    ui::ImageLoader::shared().setImage(picture, skuImages.front(), kitImage("loading"));
    picture->testId = "productDetail.flying";
    v->addSubview(picture);
    flyingView = picture;
    auto spin = ca::BasicAnimation::create("transform.rotation");
    spin->fromValue = ca::AnimValue{0.0};
    spin->toValue = ca::AnimValue{2 * std::numbers::pi};
    spin->duration = 1;
    // The spin has no end of its own; it stops when the picture is removed after the one-second
    // flight.
    spin->repeatCount = ca::kRepeatForever;
    picture->layer()->addAnimation(spin, "rotation");
    const gfx::Rect target = cartBtn->frame();
    std::weak_ptr<ui::ImageView> weak = picture;
    auto me = weakSelf<KXProductDetailViewController>();
    ui::View::animate(
        1.0,
        [weak, target] {
            if (auto p = weak.lock()) {
                // The picture ends on the cart button, whose frame is 40 by 40, and the scale of
                // 0.4 shrinks it there to 16 by 16 around the same centre.
                p->setFrame(target);
                p->setTransform(gfx::AffineTransform::scaling(0.4, 0.4));
            }
        },
        [weak, me](bool) {
            if (auto p = weak.lock()) p->removeFromSuperview();
            // A second add may have started its own flight meanwhile. flyingView is cleared only
            // if it still holds this picture, so the newer one keeps its reference.
            if (auto self = me.lock(); self && self->flyingView == weak.lock()) self->flyingView = nullptr;
        });
}

// Reports the product with the kind of action taken. It dereferences goodsDetail_ without a test,
// so callers have to make sure it is set. The price is added when there is a current SKU.
void KXProductDetailViewController::sendFeedback(const char* type) {
    auto item = KXFeedbackItemInfo::create();
    item->item_code = goodsDetail_->productCode;
    item->category_code = goodsDetail_->categoryId;
    item->brand_code = goodsDetail_->brandId;
    if (goodsDetail_->currentsSUK) item->vtr_price = goodsDetail_->currentsSUK->price;
    KXAnalyticsManager::create()->feedbackEventWithType({item}, type);
}

// ---- Buy now

void KXProductDetailViewController::buyNow() {
    // Builds a cart of one store and one product from the current SKU and opens the order screen
    // with it. The cart on the server is not involved.
    if (!goodsDetail_) return;
    if (!isSelectedSKU) return selectSKU();
    detailEvent("v430_shangcheng_shangpinxiangqing_dibu_lijigoumai_jishu", {{"ProudctID", goodsId.value_or("")}});
    // The order line carries the member's id, so the id itself is fetched here instead of the
    // login flag that addToShoppingCar looks at.
    auto member = memberId();
    if (!member) return AppShell::shared().loadLoginView();
    auto sku = goodsDetail_->currentsSUK;
    if (!sku) return selectSKU();
    if (sku->stockCount() < 1) {
        ui::Hud::showToast("商品库存不足！");
        return;
    }
    // While a quantity is being priced the totals belong to another quantity: nothing is handed over.
    if (isPricing) return;
    // The store and its single line show the same quantity, as text, so it is converted once for
    // both.
    const std::string quantity = std::to_string(sku->quantity());
    auto store = KXMallCartShopInfo::create();
    store->store_id = goodsDetail_->storeId;
    store->store_name = goodsDetail_->storeName;
    store->isSelect = true;
    store->quantity = quantity;
    auto line = KXMallCartProduct::create();
    line->userId = member;
    line->businessType = goodsDetail_->businessType;
    line->productId = goodsDetail_->productId;
    line->productName = goodsDetail_->productName;
    // A SKU without pictures leaves both picture fields unset; front() on an empty list would be
    // undefined.
    if (!sku->productSKUImagArray.empty()) {
        line->productSKUPicUrl = sku->productSKUImagArray.front().defaultURL();
        line->productSKUImage = sku->productSKUImagArray.front();
    }
    line->productSKUId = sku->productSKUId;
    line->productSKUSpecification = goodsDetail_->skuDesc();
    // Points and price per item are set here, while the subtotals below are the totals that
    // updateWithResponse stored for the priced quantity. That is why a running pricing stops this
    // method.
    line->salePoints = sku->points;
    line->salePrice = sku->price;
    line->quantity = quantity;
    line->subTotalPoints = sku->totalPoint();
    line->subTotal = sku->totalPrice();
    line->isSelect = true;
    store->goods = {line};
    auto order = KXMallFullOrderViewController::create();
    order->storeList = {store};
    if (auto nav = navigationController()) nav->pushViewController(order, true);
}

// ---- Favourite

void KXProductDetailViewController::collectProduct() {
    // Works from goodsId, so a favourite can be sent even before the detail has arrived.
    detailEvent("v430_shangcheng_shangpinxiangqing_dibu_shoucang_jishu", {{"ProudctID", goodsId.value_or("")}});
    auto member = memberId();
    if (!member) return AppShell::shared().loadLoginView();
    favoriteRequest = KXMallAddFavoriteRequest::create();
    favoriteRequest->goodsId = goodsId;
    favoriteRequest->userid = member;
    sendBusy(favoriteRequest, self(), nullptr,
             [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
                 auto reply = result.as<KXMallAddFavoriteResponse>();
                 updateFavoriteResult(!error && reply && reply->status == 200, error);
             });
    // sendFeedback needs the detail, unlike the request above, so it is skipped while none is
    // loaded.
    if (goodsDetail_) sendFeedback("1");
}

// An error shows its own text, a reply without status 200 a general one, and in both cases the
// toolbar stays as it was.
void KXProductDetailViewController::updateFavoriteResult(bool success, const std::optional<fnd::Error>& error) {
    if (error) {
        ui::Hud::showToast(error->domain);
        return;
    }
    if (!success) {
        ui::Hud::showToast("收藏失败");
        return;
    }
    toolView->setIsCollect(true);
    ui::Hud::showToast("收藏成功");
    if (goodsDetail_) {
        // The new count is not fetched again but raised by one on the page: "12" becomes "13". The
        // table reload makes it visible.
        goodsDetail_->setFavorCount(std::to_string(fnd::intValue(goodsDetail_->favorCount()) + 1));
        tableView->reloadData();
    }
}

// ---- Store, share, compare

void KXProductDetailViewController::checkMoreProductWithStore() {
    if (!goodsDetail_) return;
    Attributes attributes{{"ProudctID", goodsId.value_or("")}, {"ShopID", goodsDetail_->storeId.value_or("")}};
    detailEvent("v430_shangcheng_shangpinxiangqing_jinrudianpu_jishu", attributes);
    detailEvent("v430_shangcheng_shangpinxiangqing_dibu_jindian_jishu", attributes);
    // The request is prepared but not sent here; the list screen receives it and so shows this
    // store's products.
    auto req = KXMallSearchGoodsRequest::initReqWithStoreId(goodsDetail_->storeId);
    req->searchType = std::string("10");
    auto list = KXMallProductListViewController::create();
    list->setTitle(goodsDetail_->storeName.value_or(""));
    list->getSearchDataReq = req;
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

// The argument is ignored, and the product on this page is what gets shared.
void KXProductDetailViewController::shareProductWith(const std::shared_ptr<fnd::Object>&) {
    detailEvent("v430_shangcheng_shangpinxiangqing_pengyoufenxiang_jishu");
    auto member = memberId();
    if (!member) return AppShell::shared().loadLoginView();
    // isShare is raised and dropped by the callback given to sendShareLinkRequest, and dropped
    // again in didCloseShareSheet. While it is set, another tap does not start a second share.
    if (isShare || !goodsDetail_) return;
    sendFeedback("3");
    shareRequest = KXShareInfoReq::create();
    shareRequest->user_id = member;
    shareRequest->type = std::string("2");
    if (goodsDetail_->currentsSUK) shareRequest->price = goodsDetail_->currentsSUK->points;
    sendShareLinkRequest(
        shareRequest, self(), [this](bool sharing) { isShare = sharing; },
        std::static_pointer_cast<sdk::ShareServiceDelegate>(self<KXProductDetailViewController>()), false);
}

void KXProductDetailViewController::didCloseShareSheet() { isShare = false; }

// The panel is shown at once and filled when the reply comes. The handler holds the panel
// strongly, so it still exists then even if the member has closed it in the meantime.
void KXProductDetailViewController::comparePrice() {
    if (!goodsDetail_) return;
    detailEvent("v430_shangcheng_shangpinxiangqing_woyaobijia_jishu",
                {{"ProudctID", goodsDetail_->productId.value_or("")}});
    auto panel = KXProductComparePriceView::instanceView();
    panel->delegate = std::static_pointer_cast<KXProductDetailToolViewDelegate>(self<KXProductDetailViewController>());
    panel->show();
    addPanelOverlay(*this, panel);
    compareRequest = KXComparePriceRequest::create();
    compareRequest->productId = goodsDetail_->productId;
    sendBusy(compareRequest, self(), nullptr,
             [this, panel](const RequestResult& result, const std::optional<fnd::Error>& error) {
                 auto reply = result.as<KXComparePriceResponse>();
                 if (!error && reply && reply->comparePriceModel) {
                     comparePriceModel = reply->comparePriceModel;
                     panel->setData(comparePriceModel);
                     return;
                 }
                 // An error or a reply without a comparison shows the panel's own empty view
                 // instead of a toast.
                 panel->nullView->setHidden(false);
             });
}
