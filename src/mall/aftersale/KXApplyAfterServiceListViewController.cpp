/*
 * Loads the order lines that can be put up for after-sale service and opens the application form
 * for the one tapped. viewDidLoad sets the paging values and calls getListData, whose reply fills
 * fullDataList with orders and dataList with lines; the table reads both. A cell reports its tap
 * through didRequestReturnGoods, and the form's applyCallback leads back to getListData.
 */
#include "mall/aftersale/KXApplyAfterServiceListViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/aftersale/KXMallApplyAfterSaleServiceViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kListPage = "PageKXApplyAfterServiceListViewController";
}

KXApplyAfterServiceListViewController::~KXApplyAfterServiceListViewController() {
    if (request) request->cancel();
}

void KXApplyAfterServiceListViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setDataSource(weakSelf<KXApplyAfterServiceListViewController>());
    tableView->setDelegate(weakSelf<KXApplyAfterServiceListViewController>());
    tableView->registerCell("KXApplyAfterSaleListCell", [] { return KXApplyAfterSaleListCell::create(); });
    v->addSubview(tableView);
}

void KXApplyAfterServiceListViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kListPage;
    setTitle("申请售后");
    pageNo = 1;
    pageSize = 20;
    getListData();
}

void KXApplyAfterServiceListViewController::getListData() {
    if (!request) request = KXApplyAfterSaleServiceListReq::create();
    // One request object serves each load. It is cancelled before its fields are filled again, so
    // a new load replaces one still under way.
    request->cancel();
    request->pageNo = std::to_string(pageNo);
    request->pageSize = std::to_string(pageSize);
    request->orderCode = orderCode;
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>&) {
            auto reply = result.as<KXApplyAfterSaleServiceListResponse>();
            // A failed or empty reply keeps the orders shown, so their lines keep their order code.
            if (!reply || reply->dataList.empty()) return;
            fullDataList = reply->dataList;
            updateViewWithData(fullDataList);
        });
}

void KXApplyAfterServiceListViewController::updateViewWithData(
    const std::vector<std::shared_ptr<KXMallChildOrder>>& orders) {
    if (orders.empty()) return;
    // The rows are the lines of the first order. cellForRowAtIndexPath takes goodsInfo from that
    // same order, so the code reported with a line is the code of its own order.
    dataList = orders.front()->returnOrderItemPOList;
    tableView->reloadData();
}

std::shared_ptr<ui::TableViewCell> KXApplyAfterServiceListViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<KXApplyAfterSaleListCell>(table.dequeueReusableCell("KXApplyAfterSaleListCell"));
    cell->delegate = weakSelf<KXApplyAfterServiceListViewController>();
    cell->setGoodsInfo(fullDataList.empty() ? nullptr : fullDataList.front());
    // A row outside dataList gives a null line, which the cell shows blank and with its button
    // disabled.
    cell->setReturnOrder(
        ip.row >= 0 && ip.row < static_cast<int>(dataList.size()) ? dataList[static_cast<size_t>(ip.row)] : nullptr);
    return cell;
}

// The cell places its parts at fixed positions and its button ends at 110, so a factor of 1 leaves
// 10 below it.
double KXApplyAfterServiceListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return MainScreen::factor() * 120;
}

void KXApplyAfterServiceListViewController::didRequestReturnGoods(const std::shared_ptr<KXMallOrderItem>& line,
                                                                  const std::string& code) {
    auto form = KXMallApplyAfterSaleServiceViewController::create();
    form->returnGoodsInfo = line;
    form->orderCode = code;
    form->setAddressInfo(addressInfo);
    auto me = self<KXApplyAfterServiceListViewController>();
    // The callback holds this controller strongly, so it stays alive for as long as the form keeps
    // the callback.
    form->applyCallback = [me] { me->getListData(); };
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}
