#include "flower/KXEmployeesOrderViewController.h"

#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"

namespace {
const gfx::Color kStatusRed = gfx::Color::rgb255(226, 60, 60);
}

KXEmployeeFlowerOrderCell::KXEmployeeFlowerOrderCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    auto make = [this](std::shared_ptr<ui::Label>& l) {
        l = ui::Label::create();
        configureLabel(*l);
        contentView()->addSubview(l);
    };
    make(flowerNameLabel);
    make(recieverLabel);
    make(sendTimeLabel);
    make(priceLabel);
    priceLabel->setFont(gfx::Font::boldSystem(16));
    priceLabel->setTextColor(kStatusRed);
    make(statusLabel);
    statusLabel->setFont(gfx::Font::system(14));
    statusLabel->setTextColor(gfx::Color::white());
    statusLabel->setTextAlignment(gfx::TextAlignment::Center);
    statusLabel->setBackgroundColor(kStatusRed);
}

void KXEmployeeFlowerOrderCell::configureLabel(ui::Label& label) {
    label.setFont(gfx::Font::system(16));
    label.setTextColor(gfx::Color::whiteLevel(0.2));
    label.setBackgroundColor(std::nullopt);
    label.setTextAlignment(gfx::TextAlignment::Left);
}

void KXEmployeeFlowerOrderCell::setOrder(const std::shared_ptr<KXFlowerOrderSummary>& o) {
    if (o == order || !o) return;
    order = o;
    auto line = o->shownItem();
    flowerNameLabel->setText("花名：" + (line ? line->productName.value_or("") : std::string()));
    recieverLabel->setText("收花人：" + (o->address ? o->address->realName.value_or("") : std::string()));
    double secs = fnd::doubleValue(o->deliveryTime.value_or(""));
    sendTimeLabel->setText("送花时间: " + fnd::DateFormatter::format(fnd::Date(secs), "yyyy-MM-dd"));
    priceLabel->setText("¥" + o->payAmount().plainText());
    statusLabel->setText(o->orderShowStatus.value_or(""));
    statusLabel->setHidden(statusLabel->text().empty());
    setNeedsLayout();
}

void KXEmployeeFlowerOrderCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = bounds().width(), lineW = MainScreen::bounds().width() - 40;
    flowerNameLabel->setFrame({20, 12, lineW, 15});
    recieverLabel->setFrame({20, 39, lineW, 15});
    sendTimeLabel->setFrame({20, 66, lineW, 15});
    priceLabel->setFrame({20, 89, 200, 15});
    statusLabel->setFrame({w - 8 - 80, bounds().height() - 5 - 20, 80, 20});
}

void KXEmployeeFlowerOrderCell::setSelected(bool selected, bool animated) {
    KXBaseLineCell::setSelected(selected, animated);
    statusLabel->setBackgroundColor(kStatusRed);
}

void KXEmployeeFlowerOrderCell::setHighlighted(bool highlighted, bool animated) {
    KXBaseLineCell::setHighlighted(highlighted, animated);
    statusLabel->setBackgroundColor(kStatusRed);
}

std::shared_ptr<KXEmployeeFlowersOrderView> KXEmployeeFlowersOrderView::createWithFrame(const gfx::Rect& frame) {
    auto v = std::make_shared<KXEmployeeFlowersOrderView>(frame);
    v->build();
    return v;
}

KXEmployeeFlowersOrderView::KXEmployeeFlowersOrderView(const gfx::Rect& frame) : ui::View(frame) {}

KXEmployeeFlowersOrderView::~KXEmployeeFlowersOrderView() {
    if (request) request->cancel();
}

void KXEmployeeFlowersOrderView::build() {
    tableView = ui::TableView::create(bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 0, bounds().width(), 1});
    tableView->setTableHeaderView(line);
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, bounds().width(), 48});
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weakSelf<KXEmployeeFlowersOrderView>());
    tableView->setDelegate(weakSelf<KXEmployeeFlowersOrderView>());
    tableView->testId = "employeeOrders.flowers";
    addSubview(tableView);
}

void KXEmployeeFlowersOrderView::relaodData() {
    pageNumber = 1;
    flowersOrderList.clear();
    if (tableView) tableView->reloadData();
    loadOrderList();
}

void KXEmployeeFlowersOrderView::loadOrderList() {
    if (isLoading) return;
    request = KXFlowerOrderListRequest::create();
    auto user = KXUserInfo::getUserInfo();
    request->userId = user ? user->userId.value_or("") : std::string();
    request->employeeId = employee.user_id;
    request->pageNo = pageNumber;
    request->pageSize = 5;
    request->isEnterprise = true;
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlowerOrderListResponse>();
            std::optional<std::vector<std::shared_ptr<KXFlowerOrderSummary>>> orders;
            if (!error && reply) orders = reply->orderList;
            updateTableViewWithOrders(orders, error);
        });
}

void KXEmployeeFlowersOrderView::updateTableViewWithOrders(
    const std::optional<std::vector<std::shared_ptr<KXFlowerOrderSummary>>>& orders,
    const std::optional<fnd::Error>& error) {
    if (!error) {
        if (orders && !orders->empty()) {
            flowersOrderList.insert(flowersOrderList.end(), orders->begin(), orders->end());
            if (tableView) tableView->reloadData();
        } else {
            loadFinish = true;
            footer->stopLoadMore();
        }
    } else {
        footer->stopLoadMore();
    }
    if (!flowersOrderList.empty() || !tableView) return;
    tableView->removeFromSuperview();
    tableView.reset();
    nullView = KXNullView::create(bounds());
    nullView->setDescInfo(error ? "鲜花订单查询失败，请稍后再试" : "暂无鲜花订单");
    addSubview(nullView);
}

void KXEmployeeFlowersOrderView::reloadMoreData() {
    if (isLoading || loadFinish) return;
    footer->startLoadMore();
    if (flowersOrderList.empty()) return;
    ++pageNumber;
    loadOrderList();
}

void KXEmployeeFlowersOrderView::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (!tableView || &scroll != tableView.get()) return;
    if (static_cast<float>(scroll.contentOffset().y) >=
        static_cast<float>(scroll.contentSize().height - scroll.bounds().height()))
        reloadMoreData();
}

std::shared_ptr<ui::TableViewCell> KXEmployeeFlowersOrderView::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXEmployeeFlowerOrderCell>(table.dequeueReusableCell("CellIdentifier"));
    if (!cell) cell = std::make_shared<KXEmployeeFlowerOrderCell>();
    cell->setSeparatorLeftInset(ip.row + 1 == static_cast<int>(flowersOrderList.size()) ? 0 : 16);
    if (ip.row >= 0 && ip.row < static_cast<int>(flowersOrderList.size()))
        cell->setOrder(flowersOrderList[static_cast<size_t>(ip.row)]);
    return cell;
}

void KXEmployeesOrderViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXEmployeesOrderViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = "PageKXEmployeesOrderViewController";
    setTitle(employee.real_name + "的订单");
    double w = view()->bounds().width();
    segmentedControl = ui::SegmentedControl::create(std::vector<std::string>{"机票", "酒店", "鲜花"});
    segmentedControl->setFrame({0, 0, w, 40});
    segmentedControl->tag = 1;
    segmentedControl->setBackgroundColor(gfx::Color::whiteLevel(237 / 255.0));
    segmentedControl->tintColor = gfx::Color::whiteLevel(0.45);
    segmentedControl->selectedTextColor = gfx::Color::white();
    segmentedControl->testId = "employeeOrders.tabs";
    segmentedControl->setSelectedSegmentIndex(0);
    segmentedControl->addTarget(
        weakSelf<KXEmployeesOrderViewController>(),
        [weak = weakSelf<KXEmployeesOrderViewController>()](ui::Control& c) {
            if (auto self = weak.lock()) self->segmentedControlChangedValue(static_cast<ui::SegmentedControl&>(c));
        },
        ui::ControlEvent::ValueChanged);
    view()->addSubview(segmentedControl);
    indicator = ui::View::create(gfx::Rect{0, 36, w / 3, 4});
    indicator->setBackgroundColor(gfx::Color::rgb255(226, 60, 60));
    view()->addSubview(indicator);
    segmentedControlChangedValue(*segmentedControl);
}

gfx::Rect KXEmployeesOrderViewController::tabFrame() const {
    auto screen = MainScreen::bounds();
    return {0, 40, screen.width(), screen.height() - 104};
}

std::shared_ptr<ui::View> KXEmployeesOrderViewController::embedded(const char* screenName,
                                                                   std::shared_ptr<ui::ViewController>& holder) {
    holder = ScreenRegistry::shared().make(
        screenName, fnd::Value{{"employeeId", employee.user_id}, {"isEnterprise", true}, {"embedded", true}});
    auto box = ui::View::create(tabFrame());
    if (!holder) return box;
    addChildViewController(holder);
    auto content = holder->view();
    content->setFrame(box->bounds());
    box->addSubview(content);
    return box;
}

const std::shared_ptr<ui::View>& KXEmployeesOrderViewController::flightOrderView() {
    if (!flightView_) flightView_ = embedded(screens::kFlightOrderList, flightScreen_);
    return flightView_;
}

const std::shared_ptr<ui::View>& KXEmployeesOrderViewController::hotelOrderView() {
    if (!hotelView_) hotelView_ = embedded(screens::kHotelOrderList, hotelScreen_);
    return hotelView_;
}

const std::shared_ptr<KXEmployeeFlowersOrderView>& KXEmployeesOrderViewController::flowersOrderView() {
    if (!flowersView_) {
        flowersView_ = KXEmployeeFlowersOrderView::createWithFrame(tabFrame());
        flowersView_->setEmployee(employee);
        flowersView_->relaodData();
    }
    return flowersView_;
}

void KXEmployeesOrderViewController::segmentedControlChangedValue(ui::SegmentedControl& control) {
    int index = control.selectedSegmentIndex();
    if (index < 0 || index > 2) return;
    std::shared_ptr<ui::View> chosen = index == 0   ? flightOrderView()
                                       : index == 1 ? hotelOrderView()
                                                    : std::static_pointer_cast<ui::View>(flowersOrderView());
    for (const auto& v : {flightView_, hotelView_, std::static_pointer_cast<ui::View>(flowersView_)})
        if (v && v != chosen) v->removeFromSuperview();
    if (!chosen->superview()) view()->addSubview(chosen);
    double w = view()->bounds().width();
    indicator->setFrame({w / 3 * index, 36, w / 3, 4});
    view()->bringSubviewToFront(indicator.get());
}
