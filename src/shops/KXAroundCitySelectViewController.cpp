/*
 * Loads a list of cities from the network and lets the user pick one. Opening the screen starts
 * the request; a good reply fills cityArr, which the table methods read by row, and a bad one
 * brings up the touchable failure view, whose tap starts the request again. A tap on a row passes
 * that city to callback and leaves the screen. The failure view has the table's bounds and is
 * added after it, so it lies on top when shown.
 */
#include "shops/KXAroundCitySelectViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXAroundCitySelectViewController::~KXAroundCitySelectViewController() {
    // The blocks given to sendBusy hold a bare this, so a running exchange is cancelled before the
    // object goes. The request is null if loadCities never ran.
    if (request) request->cancel();
}

void KXAroundCitySelectViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->setDataSource(weakSelf<KXAroundCitySelectViewController>());
    tableView->setDelegate(weakSelf<KXAroundCitySelectViewController>());
    v->addSubview(tableView);
    failureView = KXNullView::create(v->bounds());
    failureView->setHidden(true);
    // The controller owns this view, so the action holds it weakly; a strong reference would keep
    // both alive.
    auto weak = weakSelf<KXAroundCitySelectViewController>();
    failureView->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->loadCities();
    });
    v->addSubview(failureView);
}

void KXAroundCitySelectViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("选择城市");
    loadCities();
}

void KXAroundCitySelectViewController::loadCities() {
    // A second call while a request runs is dropped, so request is not replaced under a running
    // exchange.
    if (isLoading) return;
    failureView->setHidden(true);
    request = KXQRCodeGetCityListRequest::create();
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXQRCodeGetCityListResponse>();
            if (!error && reply && reply->status == 200) {
                // A successful reply without a list counts as an empty one: no rows, and the
                // failure view stays hidden.
                cityArr = reply->cityList.value_or(std::vector<std::shared_ptr<KXCityForQRCode>>{});
                tableView->reloadData();
                return;
            }
            // An empty list would look like a place without partner shops: say what happened.
            failureView->setDescInfo("城市列表加载失败，请点击重新加载");
            failureView->setNeedTouch(true);
            failureView->setHidden(false);
        });
}

int KXAroundCitySelectViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(cityArr.size());
}

std::shared_ptr<ui::TableViewCell> KXAroundCitySelectViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCell("city");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "city");
    cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    // Stays blank for a row outside cityArr or a city without region_name.
    std::string name;
    if (ip.row >= 0 && ip.row < static_cast<int>(cityArr.size()))
        name = cityArr[static_cast<size_t>(ip.row)]->region_name.value_or("");
    cell->textLabel()->setText(name);
    return cell;
}

void KXAroundCitySelectViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int>(cityArr.size())) return;
    // A shared pointer of its own keeps the city alive through the callback, even if cityArr
    // changes meanwhile.
    auto city = cityArr[static_cast<size_t>(ip.row)];
    if (callback) callback(city);
    if (auto nav = navigationController()) nav->popViewController(true);
}
