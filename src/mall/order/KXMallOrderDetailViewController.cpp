/*
 * Shows one store order in a three-section table with an action bar over its bottom edge, all
 * drawn from orderInfo. A caller hands the order in first; each appearance then requests it again
 * by code and id, and a usable reply replaces orderInfo and refreshes both table and bar. Bar,
 * goods cells and service cell report back through weak delegates, and the handlers push further
 * screens, confirm receipt or open another app. A confirmed receipt leads back into the same
 * reload, so the screen doesn't work out the new status itself.
 */
#include "mall/order/KXMallOrderDetailViewController.h"

#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "core/Constants.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/BusyRequest.h"
#include "mall/aftersale/KXApplyAfterServiceListViewController.h"
#include "mall/comment/KXCommentAddOneStepViewController.h"
#include "mall/guarantee/KXExpensiveAlertViewController.h"
#include "mall/guarantee/KXIndemnityProgressViewController.h"
#include "mall/order/KXMallLogisticsTrackViewController.h"
#include "mall/order/KXMallOrderDetailBuyerCell.h"
#include "mall/order/KXMallOrderDetailGoodsCell.h"
#include "mall/order/KXMallOrderDetailStatusCell.h"
#include "mall/order/KXMallOrderDetailStoreNameCell.h"
#include "mall/product/KXMallProductListViewController.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

namespace {
constexpr const char* kDetailPage = "PageKXMallOrderDetailViewController";
constexpr const char* kStatusId = "detailStatusCell";
constexpr const char* kBuyerId = "detailBuyerCell";
constexpr const char* kStoreId = "detailStoreCell";
constexpr const char* kGoodsId = "detailGoodsCell";
constexpr const char* kServiceId = "detailServiceCell";

// The store order as the action handlers take it: its code, id and status.
std::shared_ptr<KXMallOrderSummary> detailActionOrder(const std::shared_ptr<KXMallChildOrder>& child) {
    // Null is a valid result: handleOrderWithEventType accepts a null order and falls back to
    // orderInfo.
    if (!child) return nullptr;
    auto o = KXMallOrderSummary::create();
    o->orderCode = child->orderCode;
    o->orderId = child->orderId;
    o->status = child->status;
    o->orderShowStatus = child->orderShowStatus;
    o->address = child->deliveryAddressPO;
    return o;
}
}  // namespace

KXMallOrderDetailViewController::KXMallOrderDetailViewController() { setTitle("订单详情"); }

// The callbacks passed to sendBusy hold a bare pointer to this controller, so the requests still
// held are cancelled when it goes away.
KXMallOrderDetailViewController::~KXMallOrderDetailViewController() {
    if (detailRequest) detailRequest->cancel();
    if (confirmRequest) confirmRequest->cancel();
}

// Stores the order without touching a view, so it can be called before loadView has built any. It
// is drawn when the table and updateToolView next read orderInfo.
void KXMallOrderDetailViewController::setOrderInfo(const std::shared_ptr<KXMallChildOrder>& order) {
    orderInfo = order;
}

// The rest of the screen reads a KXMallChildOrder, so the summary is converted to one here. A
// literal nullptr fits both overloads equally and won't compile; clearing the order takes a typed
// null pointer.
void KXMallOrderDetailViewController::setOrderInfo(const std::shared_ptr<KXMallOrderSummary>& order) {
    if (!order) {
        orderInfo = nullptr;
        return;
    }
    // A main order of the list: no store, address or lines until the reply brings them.
    auto child = KXMallChildOrder::create();
    // Code and id are what reloadOrderDetail sends, so without them the full order can't be asked
    // for.
    child->orderCode = order->orderCode;
    child->orderId = order->orderId;
    child->status = order->status;
    child->orderShowStatus = order->orderShowStatus;
    child->orderActualAmount = order->orderActualAmount;
    child->orderTbAmount = order->orderTbAmount;
    child->orderPayAmount = order->orderPayAmount;
    child->creationTime = order->creationTime;
    orderInfo = child;
}

void KXMallOrderDetailViewController::loadView() {
    const auto screen = MainScreen::bounds();
    const double s = MainScreen::factor();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setBackgroundView(nullptr);
    // The bar covers the bottom s * 44 points of the table. An inset of the same height lets the
    // last row scroll clear of it; at a factor of 1.25 both are 55 points. Change the two
    // together.
    tableView->setContentInset({0, 0, s * 44, 0});
    // The controller owns the table and the bar, so they refer back to it weakly; a shared pointer
    // would form a cycle and keep all of them alive.
    tableView->setDataSource(weakSelf<KXMallOrderDetailViewController>());
    tableView->setDelegate(weakSelf<KXMallOrderDetailViewController>());
    // cellForRowAtIndexPath casts dequeued cells with static_pointer_cast, which checks nothing at
    // run time. Each identifier must therefore stay registered with exactly the cell type it is
    // cast to there.
    tableView->registerCell(kStatusId, [] { return KXMallOrderDetailStatusCell::create(kStatusId); });
    tableView->registerCell(kBuyerId, [] { return KXMallOrderDetailBuyerCell::create(kBuyerId); });
    tableView->registerCell(kStoreId, [] { return KXMallOrderDetailStoreNameCell::create(kStoreId); });
    tableView->registerCell(kGoodsId, [] { return KXMallOrderDetailGoodsCell::create(kGoodsId); });
    tableView->registerCell(kServiceId, [] { return KXCustomerServiceCell::create(kServiceId); });
    v->addSubview(tableView);
    const double barHeight = s * 44;
    handleView =
        KXMallOrderDetailHandleView::create(gfx::Rect{0, v->bounds().height() - barHeight, screen.width(), barHeight});
    handleView->delegate = weakSelf<KXMallOrderDetailViewController>();
    v->addSubview(handleView);
}

void KXMallOrderDetailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kDetailPage;
    // Gives the bar its buttons from the order handed in, without waiting for the first reply.
    updateToolView();
}

void KXMallOrderDetailViewController::viewDidAppear(bool animated) {
    KXMallViewBaseController::viewDidAppear(animated);
    // Every time: after a claim, a comment or an after-sale case the order has moved on.
    reloadOrderDetail();
}

void KXMallOrderDetailViewController::reloadOrderDetail() {
    // Code and id come from the order already held, so with no order there is nothing to ask for.
    if (!orderInfo) return;
    detailRequest = KXMallOrderDetailRequest::create();
    detailRequest->order_code = orderInfo->orderCode;
    detailRequest->order_id = orderInfo->orderId;
    sendBusy(
        detailRequest, self(), [this](bool busy) { isReloading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXMallOrderDetailResponse>();
            // A reply whose "data" is no order is no answer: dropping the order shown would leave
            // nothing to read again.
            if (error || !reply || !reply->orderDetail) return;
            orderInfo = reply->orderDetail;
            // Row count, heights and cells are all worked out from orderInfo, so the table has to
            // be reloaded as soon as the order is swapped. The bar isn't part of the table and
            // needs its own update.
            tableView->reloadData();
            updateToolView();
        });
}

void KXMallOrderDetailViewController::updateToolView() {
    // Set on every call, apart from the layout: setOrderInfo changes nothing when the status is
    // the same, yet a new address must still reach the actions. Needs handleView, so it can't run
    // before loadView.
    handleView->actionOrder = detailActionOrder(orderInfo);
    handleView->setOrderInfo(orderInfo);
}

// ---- table ----

int KXMallOrderDetailViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // Status and address take one row each. The third section has the store row, one row for each
    // line and the service row: three lines make 5 rows, and no order still makes 2.
    if (section < 2) return 1;
    return 2 + (orderInfo ? static_cast<int>(orderInfo->orderItemPOList.size()) : 0);
}

std::shared_ptr<ui::TableViewCell> KXMallOrderDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& ip) {
    if (ip.section == 0) {
        auto cell = std::static_pointer_cast<KXMallOrderDetailStatusCell>(table.dequeueReusableCell(kStatusId));
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->setChildOrder(orderInfo);
        return cell;
    }
    if (ip.section == 1) {
        auto cell = std::static_pointer_cast<KXMallOrderDetailBuyerCell>(table.dequeueReusableCell(kBuyerId));
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->setAdressInfo(orderInfo ? orderInfo->deliveryAddressPO : nullptr);
        return cell;
    }
    // Zero without an order, which keeps row 1 out of the goods branch below and makes it the
    // service row.
    const int lines = orderInfo ? static_cast<int>(orderInfo->orderItemPOList.size()) : 0;
    if (ip.row == 0) {
        auto cell = std::static_pointer_cast<KXMallOrderDetailStoreNameCell>(table.dequeueReusableCell(kStoreId));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->textLabel()->setText(orderInfo ? orderInfo->storeName.value_or("") : "");
        return cell;
    }
    // The store takes row 0, so row n shows line n - 1: with three lines, row 1 reads index 0 and
    // row 3 reads index 2. Getting here means lines is at least 1, so orderInfo can't be null.
    if (ip.row <= lines) {
        auto cell = std::static_pointer_cast<KXMallOrderDetailGoodsCell>(table.dequeueReusableCell(kGoodsId));
        cell->delegate = weakSelf<KXMallOrderDetailViewController>();
        cell->setGoodsInfo(orderInfo->orderItemPOList[static_cast<size_t>(ip.row - 1)]);
        return cell;
    }
    // What remains is row lines + 1, the last of the section.
    auto cell = std::static_pointer_cast<KXCustomerServiceCell>(table.dequeueReusableCell(kServiceId));
    cell->delegate = weakSelf<KXMallOrderDetailViewController>();
    return cell;
}

double KXMallOrderDetailViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section == 0) return 120;
    // Measured from the same address the cell is given, so height and content agree.
    if (ip.section == 1)
        return KXMallOrderDetailBuyerCell::heightFor(orderInfo ? orderInfo->deliveryAddressPO : nullptr);
    if (ip.row == 0) return 30;
    // The service row is found by being last, and this test must come before the goods height.
    // With three lines the count is 5: row 4 gets 44 and rows 1 to 3 get 130.
    if (ip.row == numberOfRowsInSection(table, 2) - 1) return 44;
    return 130;
}

std::shared_ptr<ui::View> KXMallOrderDetailViewController::viewForHeaderInSection(ui::TableView&, int) {
    // The height of 6 matches heightForHeaderInSection; the clear colour lets the grey page show
    // between sections.
    auto gap = ui::View::create(gfx::Rect{0, 0, MainScreen::bounds().width(), 6});
    gap->setBackgroundColor(gfx::Color::clear());
    return gap;
}

void KXMallOrderDetailViewController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                                                      const ui::IndexPath& ip) {
    // The last row of a section gets a line without left inset, the others start at 16. Sections 0
    // and 1 have a single row, so theirs is always the full one. A cell of another base type is
    // left alone.
    if (auto* line = dynamic_cast<KXBaseLineCell*>(&cell))
        line->setSeparatorLeftInset(ip.row == numberOfRowsInSection(table, ip.section) - 1 ? 0 : 16);
}

void KXMallOrderDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Only the store section leads anywhere; taps on status or address just lose their highlight.
    if (ip.section != 2 || !orderInfo) return;
    auto nav = navigationController();
    if (!nav) return;
    const int lines = static_cast<int>(orderInfo->orderItemPOList.size());
    if (ip.row == 0) {
        auto request = KXMallSearchGoodsRequest::initReqWithStoreId(orderInfo->storeId);
        request->searchType = "10";
        auto list = KXMallProductListViewController::create();
        list->setTitle(orderInfo->storeName.value_or(""));
        list->getSearchDataReq = request;
        nav->pushViewController(list, true);
        return;
    }
    // The service row has index lines + 1 and falls through without a push; its cell reports
    // through its own delegate.
    if (ip.row <= lines) {
        auto detail = KXProductDetailViewController::create();
        detail->goodsId = orderInfo->orderItemPOList[static_cast<size_t>(ip.row - 1)]->productCode;
        nav->pushViewController(detail, true);
    }
}

// ---- actions ----

void KXMallOrderDetailViewController::handleOrderWithEventType(const std::shared_ptr<KXMallOrderSummary>& order,
                                                               int32_t eventType) {
    // Kept as a member because confirmReceipt takes no argument and reads it only once the alert
    // is answered. It has to be set before the switch.
    handleOrder = order ? order : detailActionOrder(orderInfo);
    auto nav = navigationController();
    const auto code = handleOrder ? handleOrder->orderCode : std::nullopt;
    switch (eventType) {
        case mallorderaction::kConfirmReceipt:
            return confirmReceipt();
        case mallorderaction::kLogistics: {
            auto track = KXMallLogisticsTrackViewController::create();
            track->setOrderCode(code);
            if (nav) nav->pushViewController(track, true);
            return;
        }
        case mallorderaction::kComment: {
            auto comment = KXCommentAddOneStepViewController::create();
            comment->setOrderCode(code);
            if (nav) nav->pushViewController(comment, true);
            return;
        }
        case mallorderaction::kAfterSale: {
            auto afterSale = KXApplyAfterServiceListViewController::create();
            afterSale->orderCode = code;
            // The address comes from the order on screen, not from the order passed in, so it is
            // the one last loaded.
            afterSale->addressInfo = orderInfo ? orderInfo->deliveryAddressPO : nullptr;
            if (nav) nav->pushViewController(afterSale, true);
            return;
        }
        // Codes such as kCancel, kPay, kDelete and kDetail, which the list's handle cell can send,
        // do nothing here.
        default:
            return;
    }
}

void KXMallOrderDetailViewController::confirmReceipt() {
    auto alert = ui::AlertView::createWith("提示", "确定收到货了吗?", {}, "取消", {"确定"});
    alert->tag = 12;
    // The alert can be answered after the screen has gone, so it holds the controller weakly and
    // locks it first.
    alert->showWithCompletion([weak = weakSelf<KXMallOrderDetailViewController>()](ui::AlertView&, int index) {
        auto self = weak.lock();
        // Index 1 is "确定"; "取消" ends here. isLoading stops a second confirmation while one is
        // still running.
        if (!self || index != 1 || self->isLoading || !self->handleOrder) return;
        self->confirmRequest = KXConfirmRequest::create();
        self->confirmRequest->order_code = self->handleOrder->orderCode;
        sendBusy(
            self->confirmRequest, self, [s = self.get()](bool busy) { s->isLoading = busy; },
            [s = self.get()](const RequestResult& result, const std::optional<fnd::Error>& error) {
                // No response counts as status 0. Status 200 is tested first, then an error, and
                // whatever is left gets the general network message: a reply with status 500 and
                // no error ends there.
                const int64_t status = result.response ? result.response->status : 0;
                if (status == 200) {
                    // The reload is left to the toast's callback. The screen may be closed by
                    // then, hence another weak pointer.
                    ui::Hud::showToast("确认成功", 1.0, [weak = s->weakSelf<KXMallOrderDetailViewController>()] {
                        auto me = weak.lock();
                        if (!me) return;
                        // The status shown is the server's: read again.
                        me->reloadOrderDetail();
                        me->updateToolView();
                    });
                    return;
                }
                if (error) {
                    ui::AlertView::createWith("提示", error->domain, {}, "确定")->show();
                    return;
                }
                ui::Hud::showToast("网络出现问题,请稍后再试");
            });
    });
}

void KXMallOrderDetailViewController::didRequestGuijiupei(const std::shared_ptr<KXMallOrderItem>& line) {
    if (!line) return;
    auto nav = navigationController();
    if (!nav) return;
    // 1 opens the explanation page with the order and product codes; 2 opens the progress page
    // with the line itself. Other results leave the tap without effect.
    switch (line->isCanApplyGuijiupei()) {
        case 1: {
            auto explain = KXExpensiveAlertViewController::create();
            explain->orderCode = orderInfo ? orderInfo->orderCode : std::nullopt;
            explain->productSKUCode = line->productSKUCode;
            explain->productCode = line->productCode;
            nav->pushViewController(explain, true);
            return;
        }
        case 2: {
            auto progress = KXIndemnityProgressViewController::create();
            progress->goodsInfo = line;
            nav->pushViewController(progress, true);
            return;
        }
        default:
            return;
    }
}

std::string KXMallOrderDetailViewController::hotlineText() {
    std::string digits = kCustomerServiceHotline();
    // Cuts by position, so "4008886688" becomes "400-888-6688". Anything under 8 characters is
    // returned unchanged, which leaves at least two characters for the last group.
    if (digits.size() < 8) return digits;
    return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
}

void KXMallOrderDetailViewController::didConnectCustomerServiceWithTpye(int32_t type) {
    if (type == 1) {
        // A chat request handed to the QQ app with the mall's customer-service number.
        ui::Application::shared().openURL("mqqwpa://im/chat?chat_type=wpa&uin=" + kCustomerServiceQQMallOrder() +
                                          "&version=1&src_type=web");
        return;
    }
    // Every type other than 1 ends up here, at the phone sheet.
    auto sheet = ui::ActionSheet::createWith("锦葵坊客服竭诚为您服务", {}, localizedString("cancel"),
                                             "拨打电话 " + hotlineText());
    sheet->completion = [](ui::ActionSheet& s, int index) {
        // The call entry was handed over as the sheet's destructive button, so its index is the
        // one to compare; cancelling dials nothing.
        if (index != s.destructiveButtonIndex) return;
        std::string digits;
        // Keeps digits alone for the URL, so a hotline written "400-888-6688" would be dialled as
        // 4008886688.
        for (char c : kCustomerServiceHotline())
            if (c >= '0' && c <= '9') digits += c;
        ui::Application::shared().openURL("telprompt:" + digits);
    };
    sheet->showInView(view());
}
