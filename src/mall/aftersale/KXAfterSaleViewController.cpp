/*
 * Shows a paged, filtered list of after-sale cases and sends the mall order actions to the server.
 * The pull-down header, the filter, the change notification and the empty view all lead to
 * reloadOrderData, which empties the list and asks for page 1; scrolling to the end asks for the
 * next page through reloadMoreData. Both go through loadOrderData, and the reply reaches
 * updateViewWithData, which appends records or shows the empty view. Order actions enter at
 * handleOrderWithEventType, which keeps the order in handleOrder for the request methods. List
 * loading and actions share isLoading, which holds back a second request.
 */
#include "mall/aftersale/KXAfterSaleViewController.h"

#include "HttpKit/Order/KXMallOrderDetail.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "mall/aftersale/KXAfterSaleBriefCell.h"
#include "mall/aftersale/KXAfterSaleDetailViewController.h"
#include "mall/aftersale/KXAfterSaleInfoCell.h"
#include "mall/comment/KXCommentAddViewController.h"
#include "mall/guarantee/KXExpensiveAlertViewController.h"
#include "mall/guarantee/KXIndemnityProgressViewController.h"
#include "mall/order/KXMallLogisticsTrackViewController.h"
#include "mall/order/KXMallOrderDetailViewController.h"
#include "mall/returns/KXGoodsRetStatViewController.h"
#include "mall/returns/KXGoodsReturnViewViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/Text.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"

namespace {
constexpr const char* kAfterSaleListPage = "PageKXAfterSaleViewController";
// Indexed by the filter's currentIndex, so the order here must match the titles given to
// setConditions in loadView. Index 0 gives 2, index 1 gives 1 and index 2 gives 3, which
// filterOrder stores in returnType.
constexpr int64_t kFilterKinds[] = {2, 1, 3};  // "闪电退", "退货", "换货"
}  // namespace

KXAfterSaleViewController::KXAfterSaleViewController() { setTitle("售后服务"); }

// A new request member has to be added to this list, or it is not cancelled with the controller.
// The null check is needed because each request is created only when it is first used.
KXAfterSaleViewController::~KXAfterSaleViewController() {
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    // Cancelling takes the loading indicator down with each exchange.
    for (auto r : std::initializer_list<std::shared_ptr<RWBaseRequest>>{returnReq, cancelReq, confirmReq, deleteReq,
                                                                        retDetailReq, remindReq})
        if (r) r->cancel();
}

void KXAfterSaleViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::fromHex("f5f5f5"));
    setView(v);
    const double w = v->bounds().width(), h = v->bounds().height();
    filterView = KXKXMallOrderListFilterView::create(gfx::Rect{0, 0, w, 44});
    filterView->setConditions({"闪电退", "退货", "换货"});
    filterView->userInteractionEnabled = true;
    // The callbacks hold the controller weakly, so the views it owns do not keep it alive, and a
    // callback that comes after it is gone does nothing.
    auto weak = weakSelf<KXAfterSaleViewController>();
    filterView->addAction(ui::ControlEvent::ValueChanged, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->filterOrder(sender);
    });
    v->addSubview(filterView);

    // The table takes what the filter strip leaves: in a view 504 high it starts at 44 and is 460
    // high.
    tableView = ui::TableView::create(gfx::Rect{0, 44, w, h - 44}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setBackgroundView(nullptr);
    tableView->setDataSource(weakSelf<KXAfterSaleViewController>());
    tableView->setDelegate(weakSelf<KXAfterSaleViewController>());
    // cellForRowAtIndexPath dequeues by these two ids and casts to these two classes, so ids and
    // classes must change together in both places.
    tableView->registerCell("brief", [] { return KXAfterSaleBriefCell::create("brief"); });
    tableView->registerCell("info", [] { return KXAfterSaleInfoCell::create("info"); });
    footer = KXTableViewFooterView::create(gfx::Rect{0, 0, w, 48});
    tableView->setTableFooterView(footer);
    v->addSubview(tableView);
    refreshHeader = ui::RefreshHeader::attachTo(tableView, [weak] {
        if (auto self = weak.lock()) self->loadNewData();
    });
}

void KXAfterSaleViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kAfterSaleListPage;
    // An orderList that was set before the view loaded is shown as it stands, and the first
    // request is skipped.
    if (!orderList) loadOrderData();
    auto weak = weakSelf<KXAfterSaleViewController>();
    fnd::NotificationCenter::defaultCenter().addObserver(self<KXAfterSaleViewController>(), kAfterSaleListDidChange,
                                                         [weak](const fnd::Notification&) {
                                                             if (auto self = weak.lock()) self->listDidChanged();
                                                         });
}

// Drops the loaded cases and starts again at page 1 with the current returnType. It uses
// tableView, so loadView must have run.
void KXAfterSaleViewController::reloadOrderData() {
    // A page still on its way belongs to the list being dropped.
    if (returnReq && returnReq->inFlight()) returnReq->cancel();
    pageNumber = 1;
    hasMore = true;
    // The table counts its sections from orderList, so it is reloaded as soon as the records are
    // gone and not only when the reply comes. The optional keeps its value: the list is now loaded
    // but empty.
    if (orderList) orderList->clear();
    tableView->reloadData();
    tableView->setContentOffset({0, 0});
    loadOrderData();
}

// Asks for the page that pageNumber names, so callers set it beforehand. Nothing is sent while
// isLoading is set, and the order actions set it too.
void KXAfterSaleViewController::loadOrderData() {
    if (isLoading) return;
    returnReq = KXMallOrderReturnListRequest::create();
    returnReq->page = pageNumber;
    returnReq->num_per_page = pageSize;
    returnReq->refund_type = returnType;
    sendBusy(
        returnReq, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXMallOrderReturnListResponse>();
            // An error and a reply of another type both become an empty optional, so
            // updateViewWithData has one failure case and needs the error only to choose its text.
            updateViewWithData(!error && reply ? reply->returnList : std::nullopt, error);
        });
}

// Leaves the screen in one of three states: records appended, old records kept, or the empty view
// shown. A page that is empty or failed gives its number back: if page 4 brings nothing,
// pageNumber returns to 3, while page 1 stays at 1.
void KXAfterSaleViewController::updateViewWithData(
    const std::optional<std::vector<std::shared_ptr<KXMallAfterSaleInfo>>>& page,
    const std::optional<fnd::Error>& error) {
    hasMore = page && !page->empty();
    // Only a page that brought records moves the list on.
    if (!hasMore && pageNumber > 1) --pageNumber;
    if (hasMore) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        if (!orderList) orderList.emplace();
        orderList->insert(orderList->end(), page->begin(), page->end());
        tableView->reloadData();
        return;
    }
    // Records already shown stay when a later page is empty or fails. hasMore is now false, so
    // reloadMoreData asks for nothing until reloadOrderData sets it again.
    if (orderList && !orderList->empty()) {
        tableView->setHidden(false);
        if (nullView) nullView->setHidden(true);
        footer->stopLoadMore();
        return;
    }
    // There is no record to show, so paging returns to its starting state and the empty view takes
    // the table's place.
    hasMore = true;
    pageNumber = 1;
    tableView->setHidden(true);
    // Built on first need, then only shown and hidden. It starts below the filter strip, so the
    // user can still switch to another kind while it is up.
    if (!nullView) {
        const double top = filterView->frame().height();
        nullView = KXNullView::create(gfx::Rect{0, top, view()->bounds().width(), view()->bounds().height()});
        auto weak = weakSelf<KXAfterSaleViewController>();
        nullView->addTarget(
            weakSelf<KXAfterSaleViewController>(),
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->reloadOrderData();
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(nullView);
    }
    nullView->setHidden(false);
    // The error's domain holds the text for the user, and this exact text marks a network failure.
    // Only then is the view told to take a touch, which runs reloadOrderData. Other errors show
    // their own text; an error without text and a plain empty reply show the no-data message.
    const bool transport = error && error->domain == "网络请求出现异常";
    nullView->setNeedTouch(transport);
    if (transport)
        nullView->setDescInfo("由于网络原因加载失败，请点击重新加载");
    else
        nullView->setDescInfo(error && !error->domain.empty() ? error->domain : std::string("暂无该类订单数据"));
}

// Scrolling calls this again and again near the end, so it leaves at once while a request is
// running or after a page that brought nothing. The number is raised before the request because
// loadOrderData reads it; updateViewWithData lowers it again if no records come.
void KXAfterSaleViewController::reloadMoreData() {
    if (isLoading || !hasMore) return;
    ++pageNumber;
    footer->startLoadMore();
    loadOrderData();
}

void KXAfterSaleViewController::filterOrder(ui::Control& sender) {
    if (&sender != filterView.get()) return;
    const int index = filterView->currentIndex;
    // Any other index is ignored, which keeps the lookup inside kFilterKinds.
    if (index < 0 || index > 2) return;
    returnType = kFilterKinds[index];
    reloadOrderData();
}

void KXAfterSaleViewController::loadNewData() {
    auto weak = weakSelf<KXAfterSaleViewController>();
    // Queued on the main queue, so the refresh header's callback returns before the table is
    // emptied. endRefreshing does not wait for the reply, which arrives later through
    // updateViewWithData.
    fnd::Queue::main().async([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->reloadOrderData();
        self->refreshHeader->endRefreshing();
    });
}

void KXAfterSaleViewController::listDidChanged() { reloadOrderData(); }

// One section per case, so the section number is the record's index in orderList and the row only
// tells which of its two cells is meant.
int KXAfterSaleViewController::numberOfSectionsInTableView(ui::TableView&) {
    return orderList ? static_cast<int>(orderList->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXAfterSaleViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    // A section beyond the list gives a null record, which is handed to the cell in place of
    // reading past the end.
    auto info = orderList && ip.section < static_cast<int>(orderList->size())
                    ? (*orderList)[static_cast<size_t>(ip.section)]
                    : nullptr;
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXAfterSaleBriefCell>(table.dequeueReusableCell("brief"));
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->setItem(info);
        cell->testId = "aftersale-brief-" + std::to_string(ip.section);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXAfterSaleInfoCell>(table.dequeueReusableCell("info"));
    cell->setOrder(info);
    return cell;
}

// Heights follow the view's width: at 320 the brief row is 35.2 high and the info row 112.
double KXAfterSaleViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const double w = view()->bounds().width();
    return ip.row == 0 ? w * 0.11 : w * 0.35;
}

// A clear strip that shows the page background as a gap above each case. Its height repeats the 10
// of heightForHeaderInSection, so the two change together.
std::shared_ptr<ui::View> KXAfterSaleViewController::viewForHeaderInSection(ui::TableView& table, int) {
    auto v = ui::View::create(gfx::Rect{0, 0, table.bounds().width(), 10});
    v->setBackgroundColor(gfx::Color::clear());
    return v;
}

void KXAfterSaleViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& ip) {
    if (ip.row == 1)
        if (auto line = dynamic_cast<KXBaseLineCell*>(&cell)) line->setSeparatorLeftInset(0);
}

void KXAfterSaleViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (!orderList || ip.section >= static_cast<int>(orderList->size())) return;
    auto detail = KXAfterSaleDetailViewController::create();
    detail->saleInfo = (*orderList)[static_cast<size_t>(ip.section)];
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

// Asks for more once the lower edge of the visible part reaches the end of the content: with
// content 2000 high in a table 500 high, from offset 1500 on. Content shorter than the table does
// not trigger it, so dragging a short list sends nothing.
void KXAfterSaleViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    const float contentHeight = static_cast<float>(scroll.contentSize().height);
    const float height = static_cast<float>(scroll.bounds().height());
    const float offset = static_cast<float>(scroll.contentOffset().y);
    if (contentHeight >= height && offset >= contentHeight - height) reloadMoreData();
}

// The mall order actions.

void KXAfterSaleViewController::confirmAlert(const char* message, const char* button,
                                             void (KXAfterSaleViewController::*action)()) {
    // Runs the given member function only when index 1, the button named by the caller, is chosen.
    // isLoading is read at that moment and not when the alert opens, because a request can start
    // in between.
    auto weak = weakSelf<KXAfterSaleViewController>();
    auto alert = ui::AlertView::createWith("提示", message, {}, "取消", {button});
    alert->showWithCompletion([weak, action](ui::AlertView&, int index) {
        auto self = weak.lock();
        if (self && index == 1 && !self->isLoading) ((*self).*action)();
    });
}

// The order is stored before the switch because the request methods take no argument and read
// handleOrder, two of them only after an alert is answered. Cancel and delete ask the user first;
// confirming receipt and reminding go straight to the request unless something is busy.
void KXAfterSaleViewController::handleOrderWithEventType(const std::shared_ptr<KXMallOrderSummary>& order,
                                                         int32_t eventType) {
    if (!order) return;
    handleOrder = order;
    auto nav = navigationController();
    switch (eventType) {
        case mallorderaction::kCancel:
            confirmAlert("您确定要取消该订单吗?", "确定", &KXAfterSaleViewController::cancelOrder);
            break;
        case mallorderaction::kDelete:
            confirmAlert("您确定要删除该订单吗?", "删除", &KXAfterSaleViewController::deleteOrder);
            break;
        case mallorderaction::kConfirmReceipt:
            if (!isLoading) confirmReceipt();
            break;
        case mallorderaction::kLogistics: {
            auto track = KXMallLogisticsTrackViewController::create();
            track->setOrderCode(order->orderCode.value_or(""));
            if (nav) nav->pushViewController(track, true);
            break;
        }
        case 6:
        case 7: {
            auto comment = KXCommentAddViewController::create();
            comment->setOrderInfo(order);
            auto weak = weakSelf<KXAfterSaleViewController>();
            // The list is read again only if the form reports that a comment was added.
            comment->setAddCommentCallback([weak](bool added) {
                auto self = weak.lock();
                if (self && added) self->reloadOrderData();
            });
            if (nav) nav->pushViewController(comment, true);
            break;
        }
        case 8:
            if (!isLoading) remindDelivery();
            break;
        case mallorderaction::kDetail: {
            // The object's real type decides: a KXMallReturnsInfo leads to the return status page,
            // any other order to the order detail page. With false, a return that has no status
            // page opens nothing and shows no message.
            if (auto info = std::dynamic_pointer_cast<KXMallReturnsInfo>(order)) {
                openReturnPage(info, false);
                break;
            }
            auto detail = KXMallOrderDetailViewController::create();
            detail->setOrderInfo(order);
            detail->orderListView = weakSelf<KXAfterSaleViewController>();
            if (nav) nav->pushViewController(detail, true);
            break;
        }
        default:
            break;
    }
}

void KXAfterSaleViewController::cancelOrder() {
    cancelReq = KXMallCancelOrderRequest::create();
    cancelReq->order_code = handleOrder->orderCode;
    // The reply works on this copy of the pointer, because handleOrder is overwritten as soon as
    // an action is chosen on another order.
    auto order = handleOrder;
    sendBusy(
        cancelReq, self(), [this](bool busy) { isLoading = busy; },
        [this, order](const RequestResult& result, const std::optional<fnd::Error>& error) {
            if (error) {
                ui::Hud::showToast(error->domain);
            } else if (result.as<KXMallCancelOrderReponse>() && result.response->status == 200) {
                // The status the server gives a cancelled order.
                order->status = mallorder::kCancelled;
                // The status is changed on the order object itself and the table is redrawn; no
                // page is requested.
                tableView->reloadData();
            } else {
                ui::Hud::showToast("取消订单失败");
            }
        });
}

// Either succ or a status of 200 counts as success. The list is then corrected through
// updateWithOrder without a new list request, and a failure leaves it as it was.
void KXAfterSaleViewController::deleteOrder() {
    deleteReq = KXMallDelOrderRequest::create();
    deleteReq->order_code = handleOrder->orderCode;
    auto order = handleOrder;
    sendBusy(
        deleteReq, self(), [this](bool busy) { isLoading = busy; },
        [this, order](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXMallDelOrderResponse>();
            if (error) {
                ui::Hud::showToast(error->domain, 1.5);
            } else if (reply && (reply->succ || reply->status == 200)) {
                updateWithOrder(order, mallorderaction::kDelete);
            } else {
                ui::Hud::showToast("删除订单失败");
            }
        });
}

void KXAfterSaleViewController::confirmReceipt() {
    confirmReq = KXConfirmRequest::create();
    confirmReq->order_id = handleOrder->orderId;
    confirmReq->order_code = handleOrder->orderCode;
    auto order = handleOrder;
    sendBusy(
        confirmReq, self(), [this](bool busy) { isLoading = busy; },
        [this, order](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // The status is looked at before the error, so a reply with 200 counts as received
            // even if an error came with it. Without a response it is 0, which leads to the
            // error's text or the general message.
            const int64_t status = result.response ? result.response->status : 0;
            if (status == 200) {
                // The status the server gives an order whose goods arrived.
                order->status = mallorder::kCompleted;
                // The lines are marked along with the order, so both agree without fetching the
                // order again.
                for (auto& child : order->orderItem) child->isEvaluable = 1;
                tableView->reloadData();
            } else if (error) {
                ui::AlertView::createWith("提示", error->domain, {}, "确定")->show();
            } else {
                ui::Hud::showToast("网络出现问题,请稍后再试");
            }
        });
}

// Only tells the user how the reminder went. Neither the order nor the list changes, so the reply
// needs no copy of handleOrder, unlike the three methods above.
void KXAfterSaleViewController::remindDelivery() {
    remindReq = KXMallRemindDeliverRequest::create();
    remindReq->order_id = handleOrder->orderId;
    remindReq->order_code = handleOrder->orderCode;
    sendBusy(
        remindReq, self(), [this](bool busy) { isLoading = busy; },
        [](const RequestResult& result, const std::optional<fnd::Error>& error) {
            if (error) {
                ui::Hud::showToast(error->domain);
                return;
            }
            auto reply = result.as<KXMallRemindDeliverResponse>();
            ui::Hud::showToast(reply && reply->result ? "已经发送给卖家提醒发货" : "提醒卖家发货失败");
        });
}

// Pushes the status page that belongs to a return. The factory can give no page, and then
// unknownToast decides whether the user reads the status number or nothing happens. A null record
// is reported as status 0.
void KXAfterSaleViewController::openReturnPage(const std::shared_ptr<KXMallReturnsInfo>& info, bool unknownToast) {
    auto page = KXGoodsRetStatViewController::statViewControllerWithRetusnInfo(info);
    if (!page) {
        if (unknownToast) ui::Hud::showToast(fnd::format("未知的订单状态%d", info ? info->refundStatus() : 0));
        return;
    }
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void KXAfterSaleViewController::didRequestReturnGoodsInOrder(const std::shared_ptr<KXMallOrderGoodsInfo>& line,
                                                             const std::shared_ptr<KXMallOrderSummary>& order) {
    // Only a returnable of exactly 1 opens the request form. Otherwise the order itself, if it is
    // a return record, supplies the status page.
    if (!line || line->returnable != 1) {
        if (auto info = std::dynamic_pointer_cast<KXMallReturnsInfo>(order)) openReturnPage(info, false);
        return;
    }
    auto form = KXGoodsReturnViewViewController::create();
    form->setOrderGoods(line);
    auto weak = weakSelf<KXAfterSaleViewController>();
    // The flag is not looked at: the list is read again whatever the form reports.
    form->setReturnCallback([weak](bool) {
        if (auto self = weak.lock()) self->reloadOrderData();
    });
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

// Tries three ways in order. A line with returnable 1 opens the form; a line of a
// KXMallOrderDetail that carries a returnId has its return record fetched first; an order that is
// itself a return record is opened directly. If none fits, nothing happens.
void KXAfterSaleViewController::didRequestReturnGoodsInOrder(const std::shared_ptr<KXMallOrderItem>& line,
                                                             const std::shared_ptr<KXMallOrderSummary>& order) {
    auto nav = navigationController();
    if (line && line->returnable == 1) {
        auto form = KXGoodsReturnViewViewController::create();
        form->setOrderItem(line);
        auto weak = weakSelf<KXAfterSaleViewController>();
        form->setReturnCallback([weak](bool) {
            if (auto self = weak.lock()) self->reloadOrderData();
        });
        if (nav) nav->pushViewController(form, true);
        return;
    }
    if (std::dynamic_pointer_cast<KXMallOrderDetail>(order) && line && fnd::hasLength(line->returnId)) {
        if (isLoading) return;
        retDetailReq = KXOrderReturnDetailRequest::create();
        retDetailReq->return_id = line->returnId;
        sendBusy(
            retDetailReq, self(), [this](bool busy) { isLoading = busy; },
            [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
                auto reply = result.as<KXOrderReturnDetailResponse>();
                if (error || !reply) {
                    ui::Hud::showToast("获取售后信息失败");
                    return;
                }
                // Here the unknown status is shown, since the user has waited for a request and
                // would otherwise see no outcome.
                openReturnPage(reply->retInfo, true);
            });
        return;
    }
    if (auto info = std::dynamic_pointer_cast<KXMallReturnsInfo>(order)) openReturnPage(info, false);
}

// A line whose isCanApplyGuijiupei is 1 opens the claim page with the order and product codes; any
// other value opens the progress page with the line itself. A missing order leaves the claim's
// orderCode unset.
void KXAfterSaleViewController::didHandleIndemnityInOrder(const std::shared_ptr<KXMallOrderItem>& line,
                                                          const std::shared_ptr<KXMallOrderSummary>& order) {
    if (!line) return;
    auto nav = navigationController();
    if (line->isCanApplyGuijiupei() == 1) {
        auto claim = KXExpensiveAlertViewController::create();
        claim->orderCode = order ? order->orderCode : std::nullopt;
        claim->productSKUCode = line->productSKUCode;
        claim->productCode = line->productCode;
        if (nav) nav->pushViewController(claim, true);
        return;
    }
    auto progress = KXIndemnityProgressViewController::create();
    progress->goodsInfo = line;
    if (nav) nav->pushViewController(progress, true);
}

// Brings the list into step after an order has changed. A deletion is settled on the list in
// memory by comparing orderCode, while other kinds of change load it again from page 1.
void KXAfterSaleViewController::updateWithOrder(const std::shared_ptr<KXMallOrderSummary>& order, int32_t type) {
    if (!order) return;
    if (type == mallorderaction::kDelete) {
        // The cases of a deleted order leave the list.
        if (!orderList) return;
        for (size_t i = 0; i < orderList->size(); ++i)
            if ((*orderList)[i]->orderCode == order->orderCode) {
                orderList->erase(orderList->begin() + static_cast<long>(i));
                // The section count comes from orderList, so the table is reloaded right after the
                // erase. Returning here also keeps the loop from using its index on the shifted
                // list.
                tableView->reloadData();
                return;
            }
        return;
    }
    // Cancelled or received: the cases are read again, with the server's statuses.
    reloadOrderData();
}
