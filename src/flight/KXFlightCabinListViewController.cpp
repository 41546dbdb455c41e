/*
 * Shows a flight summary above a table of its cabins. Once the view is loaded the controller
 * requests the flight detail, unless it already has one, copies the summary's fields into it and
 * reloads the table. Selecting a row opens the rules popup for that cabin, and the popup's book
 * button comes back through rulesViewDidClickBuyWithCabins, which pushes the order form. The
 * table, the popup and the cells refer to the controller only weakly.
 */
#include "flight/KXFlightCabinListViewController.h"

#include "flight/KXFlightCabinCell.h"
#include "flight/KXFlightFillOrderViewController.h"
#include "flight/KXFlightSummaryView.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kCabinCellId = "flightCabinCell";
}  // namespace

KXFlightCabinListViewController::KXFlightCabinListViewController() { pageName = "PageKXFlightCabinListViewController"; }

KXFlightCabinListViewController::~KXFlightCabinListViewController() {
    // Gives up a request still running when the screen goes away.
    if (detailRequest) detailRequest->cancel();
}

void KXFlightCabinListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    summaryView = KXFlightSummaryView::create(gfx::Rect{0, 0, screen.width(), 140});
    // The summary is read once here, so flightSummary has to be set before the view loads.
    summaryView->setFlightSummary(flightSummary);
    tableView->setTableHeaderView(summaryView);
    tableView->setTableFooterView(ui::View::create(gfx::Rect{0, 0, screen.width(), 1}));
    tableView->registerCell(kCabinCellId, [] { return KXFlightCabinCell::create(kCabinCellId); });
    tableView->setDataSource(weakSelf<KXFlightCabinListViewController>());
    tableView->setDelegate(weakSelf<KXFlightCabinListViewController>());
    tableView->testId = "cabin-table";
    v->addSubview(tableView);
}

void KXFlightCabinListViewController::viewDidLoad() {
    KXFlightBaseViewController::viewDidLoad();
    setTitle("航班仓位选择");
    // A detail set before the view loads is used as it is: no request is sent and the summary is
    // not merged into it.
    if (!flightDetail) getFlightDetailInfo();
}

void KXFlightCabinListViewController::getFlightDetailInfo() {
    // An earlier request is dropped first, so that two fetches do not compete to fill
    // flightDetail.
    if (detailRequest) detailRequest->cancel();
    detailRequest = KXGetFlightDetailReq::create();
    if (flightSummary) {
        detailRequest->productId = flightSummary->productId;
        detailRequest->startCityId = flightSummary->startCityId;
        detailRequest->endCityId = flightSummary->endCityId;
    }
    detailRequest->flightDate = startDate;
    // Type 1 or 2 asks for both, as the strings "1" and "2". Any other type is sent alone, so 3
    // gives a list with just 3.
    detailRequest->cabinType = type == 1 || type == 2 ? fnd::Value::array({"1", "2"}) : fnd::Value::array({type});
    sendBusy(
        detailRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXGetFlightDetailResp>();
            if (!error && reply) {
                // The order matters: the detail is stored first because the merge works on the
                // member, and the table reloads last so that it reads the finished data.
                flightDetail = reply->flightInfo;
                updateFlightDetailWidthSummary();
                tableView->reloadData();
                return;
            }
            // Reached on an error, and also when there is no error but the reply is not of the
            // expected type; the fixed text serves the second case.
            ui::Hud::showToast(error ? error->domain : std::string("请求失败, 请稍后再试"), 2);
        });
}

// Overwrites the detail's fields with the summary's without comparing them, so the summary wins
// where both have a value. The city codes are filled from the summary's city ids. If either object
// is missing, nothing changes.
void KXFlightCabinListViewController::updateFlightDetailWidthSummary() {
    if (!flightDetail || !flightSummary) return;
    auto& d = *flightDetail;
    const auto& s = *flightSummary;
    d.planeType = s.planeType;
    d.airlineCode = s.airlineCode;
    d.airlineName = s.airlineName;
    d.endCityCode = s.endCityId;
    d.startCityCode = s.startCityId;
    d.endCityName = s.endCityName;
    d.startCityName = s.startCityName;
    d.endAirportName = s.endPortName;
    d.startAirportName = s.startPortName;
    d.startAirportTerminal = s.startTerminal;
    d.endAirportTerminal = s.endTerminal;
    d.stopTimes = s.stopTimes;
    d.carrierCompanyName = s.carrierCompany;
    d.startDatetime = s.startDatetime;
    d.endDatetime = s.endDatetime;
}

void KXFlightCabinListViewController::updateCabinPriceFinished() { tableView->reloadData(); }

// Hands the order form the chosen cabin along with the same summary and detail objects this screen
// uses, and sets them before the push so that they are there when its view loads.
void KXFlightCabinListViewController::rulesViewDidClickBuyWithCabins(const std::shared_ptr<KXFlightSKU>& cabin) {
    auto order = KXFlightFillOrderViewController::create();
    order->flightSummary = flightSummary;
    order->orgCabin = cabin;
    order->flight = flightDetail;
    order->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(order, true);
}

// There are no rows until the detail has arrived, which is why cellForRowAtIndexPath can use
// flightDetail without a check.
int KXFlightCabinListViewController::numberOfRowsInSection(ui::TableView&, int) {
    return flightDetail ? static_cast<int>(flightDetail->productSKUArray.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXFlightCabinListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    // The static cast holds because kCabinCellId is registered with a factory that makes this
    // class only.
    auto cell = std::static_pointer_cast<KXFlightCabinCell>(table.dequeueReusableCell(kCabinCellId));
    cell->delegate = weakSelf<KXFlightCabinListViewController>();
    const auto& skus = flightDetail->productSKUArray;
    if (ip.row >= 0 && ip.row < static_cast<int>(skus.size()))
        cell->setCabin(std::dynamic_pointer_cast<KXFlightSKU>(skus[static_cast<size_t>(ip.row)]));
    // The last row's line runs from the left edge, the others start 16 points in. With three
    // cabins, row 2 gets 0 and rows 0 and 1 get 16.
    cell->setSeparatorLeftInset(ip.row == static_cast<int>(skus.size()) - 1 ? 0 : 16);
    return cell;
}

void KXFlightCabinListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (!flightDetail || ip.row < 0 || ip.row >= static_cast<int>(flightDetail->productSKUArray.size())) return;
    auto sku = std::dynamic_pointer_cast<KXFlightSKU>(flightDetail->productSKUArray[static_cast<size_t>(ip.row)]);
    if (!sku) return;
    // A cabin without a stock value ends at this alert and does not reach the rules popup.
    if (!sku->stock) {
        ui::AlertView::createWith("提示", "该航班仓位不可售！", {}, "确定")->show();
        return;
    }
    auto popup = KXFightCabinRTRulesView::initWithCabinRTRules(sku);
    // The delegate is set before the popup is shown, so that a tap on its book button finds a
    // receiver.
    popup->delegate = weakSelf<KXFlightCabinListViewController>();
    popup->showWithAnimation(true);
}
