/*
 * Shows one shop: its rows come from a data source and its description is fetched separately and
 * loaded as HTML into a web view used as the table's footer. The opener sets shop before the view
 * loads; viewDidLoad then shows the rows at once and starts the request, so they don't wait for
 * the network. When the page has loaded, the footer grows to its height. The call button leads
 * through a confirming alert to the dialler, and the address row leads to the map.
 */
#include "shops/KXAroundMallDetailViewController.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mapscreen/KXHotelMapViewController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

KXAroundMallDetailViewController::~KXAroundMallDetailViewController() {
    // Cancelling takes the loading indicator down with the exchange.
    if (detailRequest) detailRequest->cancel();
}

void KXAroundMallDetailViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
}

void KXAroundMallDetailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("商户详情");
    auto v = view();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->setBackgroundView(nullptr);
    tableView->registerCell(KXAroundMallSummaryCell::kIdentifier, [] { return KXAroundMallSummaryCell::create(); });
    // A height of 10 is only a start; webViewDidFinishLoad sets the real one.
    merchantDescView = ui::WebView::create(gfx::Rect{0, 0, v->bounds().width(), 10});
    merchantDescView->setDelegate(weakSelf<KXAroundMallDetailViewController>());
    merchantDescView->testId = "shop-description";
    tableView->setTableFooterView(merchantDescView);
    // The data source and its callback are set up before the table gets it, so the first reload
    // already finds the shop.
    dataSource = KXAroundMallDetailDataSource::create();
    auto weak = weakSelf<KXAroundMallDetailViewController>();
    // The data source belongs to this controller, so its callback must not hold the controller
    // strongly.
    dataSource->telBtnCallback = [weak](ui::Button&) {
        if (auto self = weak.lock()) self->callShop();
    };
    dataSource->viewController = weakSelf<KXAroundMallDetailViewController>();
    dataSource->tableView = tableView;
    dataSource->shopDetail = shop;
    tableView->setDataSource(dataSource);
    tableView->setDelegate(weakSelf<KXAroundMallDetailViewController>());
    v->addSubview(tableView);
    tableView->reloadData();
    updateWithDetail();
    fetchDetailFromNet();
}

void KXAroundMallDetailViewController::didReceiveMemoryWarning() {
    // Covered by another screen: the description on its way is given up and asked for again when
    // the screen shows once more, so it is never lost.
    if (isViewLoaded() && !view()->window() && detailRequest && loadingDetail_) {
        detailRequest->cancel();
        fetchOnAppear_ = true;
    }
    KXMallViewBaseController::didReceiveMemoryWarning();
}

void KXAroundMallDetailViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // The flag is false on the first showing, where viewDidLoad has already asked. The fetch
    // clears it, so later showings don't ask again.
    if (fetchOnAppear_) fetchDetailFromNet();
}

void KXAroundMallDetailViewController::updateWithDetail() {
    // Does nothing before viewDidLoad has made the data source and the table; that method passes
    // on the shop itself.
    if (!dataSource) return;
    dataSource->shopDetail = shop;
    tableView->reloadData();
}

void KXAroundMallDetailViewController::fetchDetailFromNet() {
    if (!shop) return;
    fetchOnAppear_ = false;
    // A request still under way is given up first, so that an older description does not replace
    // the newer one.
    if (detailRequest) detailRequest->cancel();
    detailRequest = KXQRCodeGetShopDetailRequest::create();
    detailRequest->merchant_id = shop->store_id;
    sendBusy(
        detailRequest, self(), [this](bool busy) { loadingDetail_ = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // On failure the rows stay as they are and the footer keeps what it had; no message is
            // shown.
            if (error || !result.text) return;
            // Must be set before the load starts, because webViewShouldStartLoad turns down a load
            // that finds it false.
            descriptionLoadAllowed_ = true;
            merchantDescView->loadHTMLString(*result.text);
        });
}

bool KXAroundMallDetailViewController::webViewShouldStartLoad(ui::WebView&, const std::string&, ui::WebNavigationType) {
    // The description is the portal's text, shown in place: its refreshes and links lead nowhere.
    const bool allowed = descriptionLoadAllowed_;
    // Used up by the first question, so the next navigation is refused until another description
    // is loaded.
    descriptionLoadAllowed_ = false;
    return allowed;
}

void KXAroundMallDetailViewController::webViewDidFinishLoad(ui::WebView& web) {
    auto f = web.frame();
    // Only the height changes. The footer is then handed to the table again, so that the rows'
    // scroll area takes in the new size.
    web.setFrame({f.x(), f.y(), f.width(), web.contentHeight()});
    tableView->setTableFooterView(merchantDescView);
}

void KXAroundMallDetailViewController::callShop() {
    if (!shop || !fnd::hasLength(shop->tel)) return;
    auto alert = ui::AlertView::createWith("提示", fnd::format("是否向%s拨打电话?", shop->tel->c_str()),
                                           weakSelf<KXAroundMallDetailViewController>(), "取消", {"确定"});
    // alertViewClickedButtonAtIndex tells this alert by its tag.
    alert->tag = kCallAlertTag;
    alert->show();
}

void KXAroundMallDetailViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    // Index 1 is the confirming button. The shop and its number are tested again, as they may have
    // changed while the alert was up.
    if (alert.tag != kCallAlertTag || index != 1 || !shop || !shop->tel) return;
    // Only what a phone number is made of reaches the dialler.
    std::string number;
    // Spaces, brackets and letters are dropped: "(010) 1234-5678" becomes "0101234-5678". If
    // nothing is left, no call is tried.
    for (char c : *shop->tel)
        if ((c >= '0' && c <= '9') || c == '-' || c == '+') number += c;
    if (number.empty()) return;
    std::string url = "tel:" + number;
    if (ui::Application::shared().canOpenURL(url)) ui::Application::shared().openURL(url);
}

void KXAroundMallDetailViewController::openMap() {
    if (!shop) return;
    // Both coordinates at zero mean that no position was entered. One zero alone is taken as a
    // real position, so a shop on the equator still opens.
    if (shop->latitude == 0 && shop->lontitude == 0) {
        ui::Hud::showToast("该商户没有录入地理位置信息，无法定位");
        return;
    }
    auto map = KXHotelMapViewController::create();
    map->annotationTitle = shop->store_name.value_or("");
    map->showAroundShops = false;
    map->location = {shop->latitude, shop->lontitude};
    map->coorType = 1;
    if (auto nav = navigationController()) nav->pushViewController(map, true);
}

double KXAroundMallDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // The table may ask before the data source exists, hence the zero.
    return dataSource ? dataSource->rowHeightForIndexPath(ip) : 0;
}

double KXAroundMallDetailViewController::heightForHeaderInSection(ui::TableView&, int section) {
    // Goes with the view from viewForHeaderInSection, which has the same height of 20 and the same
    // limit of two sections.
    return section < 2 ? 20 : 0;
}

double KXAroundMallDetailViewController::heightForFooterInSection(ui::TableView&, int section) {
    return section < 2 ? 10 : 0;
}

std::shared_ptr<ui::View> KXAroundMallDetailViewController::viewForHeaderInSection(ui::TableView&, int section) {
    if (section >= 2) return nullptr;
    auto header = ui::ImageView::create(gfx::Rect{0, 0, 320, 20});
    header->setImage(kitImage("ticket_bg_gray_g5").stretchable(2, 4));
    return header;
}

void KXAroundMallDetailViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    // Cells of other types have no such inset and are passed over.
    if (auto line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(0);
}

void KXAroundMallDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Only the address row leads anywhere; a tap on the summary row just loses its highlight.
    if (ip.section == 1) openMap();
}
