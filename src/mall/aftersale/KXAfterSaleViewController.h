/*
 * Keeps a paged list of cases and serves as data source and delegate of the table that shows it,
 * while also answering the order-action interfaces. orderList, pageNumber, hasMore and returnType
 * belong together: a new kind has to go through reloadOrderData, or records of two kinds would
 * stand in one list. loadView creates the views, so methods that touch them need the view to be
 * loaded.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/AfterSale/KXMallOrderReturnListRequest.h"
#include "HttpKit/Order/KXConfirmRequest.h"
#include "HttpKit/Order/KXMallCancelOrderRequest.h"
#include "HttpKit/Order/KXMallDelOrderRequest.h"
#include "HttpKit/Order/KXMallOrderGoodsInfo.h"
#include "HttpKit/Order/KXMallRemindDeliverRequest.h"
#include "HttpKit/Returns/KXOrderReturnDetailRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/order/KXMallOrderHandleCellDelegate.h"
#include "mall/order/KXMallOrderListHandleDelegate.h"
#include "platform/ui/TableView.h"

class KXKXMallOrderListFilterView;
class KXNullView;
class KXTableViewFooterView;
namespace ui {
class Control;
class RefreshHeader;
}  // namespace ui

// "售后服务": the member's after-sale cases of one kind (quick refunds, returns or exchanges), ten a
// page, two rows a case; a tap opens the case. It also answers the mall order list's actions for an
// order handed to it.
class KXAfterSaleViewController : public KXMallViewBaseController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public KXMallOrderHandleCellDelegate,
                                  public KXMallOrderListHandleDelegate {
    FND_CREATE(KXAfterSaleViewController)
public:
    KXAfterSaleViewController();
    ~KXAfterSaleViewController() override;

    // Without a value until the first records arrive or a caller sets it; empty but present after
    // a reload has cleared it. viewDidLoad loads only in the first case.
    std::optional<std::vector<std::shared_ptr<KXMallAfterSaleInfo>>> orderList;
    // Counts from 1. It is raised before the next page is requested and lowered again if that page
    // brings no records.
    int64_t pageNumber = 1;
    int64_t pageSize = 10;
    bool hasMore = true;
    // Set through sendBusy by the list request and by the order actions alike, so while one runs
    // the others are not started.
    bool isLoading = false;
    int64_t returnType = 2;  // 1 return, 2 quick refund, 3 exchange
    std::shared_ptr<KXKXMallOrderListFilterView> filterView;
    std::shared_ptr<ui::TableView> tableView;
    // Null until a load first ends with nothing to show.
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<ui::RefreshHeader> refreshHeader;
    std::shared_ptr<KXMallOrderReturnListRequest> returnReq;
    // The mall order actions.
    std::shared_ptr<KXMallOrderSummary> handleOrder;
    std::shared_ptr<KXMallCancelOrderRequest> cancelReq;
    std::shared_ptr<KXConfirmRequest> confirmReq;
    std::shared_ptr<KXMallDelOrderRequest> deleteReq;
    std::shared_ptr<KXOrderReturnDetailRequest> retDetailReq;
    std::shared_ptr<KXMallRemindDeliverRequest> remindReq;

    void loadView() override;
    void viewDidLoad() override;

    void reloadOrderData();
    void loadOrderData();
    // page has no value when the request failed and is empty when the server had no records; error
    // only affects the message.
    void updateViewWithData(const std::optional<std::vector<std::shared_ptr<KXMallAfterSaleInfo>>>& page,
                            const std::optional<fnd::Error>& error);
    void reloadMoreData();
    void filterOrder(ui::Control& sender);
    void loadNewData();
    void listDidChanged();

    // The mall order actions: 2 cancel, 3 delete, 4 confirm receipt, 5 logistics, 6/7 comment,
    // 8 remind delivery, 9 detail (an older return record opens its status page).
    void handleOrderWithEventType(const std::shared_ptr<KXMallOrderSummary>& order, int32_t eventType) override;
    void didRequestReturnGoodsInOrder(const std::shared_ptr<KXMallOrderItem>& line,
                                      const std::shared_ptr<KXMallOrderSummary>& order);
    void didRequestReturnGoodsInOrder(const std::shared_ptr<KXMallOrderGoodsInfo>& line,
                                      const std::shared_ptr<KXMallOrderSummary>& order);
    void didHandleIndemnityInOrder(const std::shared_ptr<KXMallOrderItem>& line,
                                   const std::shared_ptr<KXMallOrderSummary>& order);
    void updateWithOrder(const std::shared_ptr<KXMallOrderSummary>& order, int32_t type) override;

    int numberOfSectionsInTableView(ui::TableView&) override;
    // Row 0 is the brief cell and row 1 the info cell, as cellForRowAtIndexPath and
    // heightForRowAtIndexPath assume.
    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    // This and the next three read handleOrder without a null check, so they are reached through
    // handleOrderWithEventType, which sets it first.
    void cancelOrder();
    void deleteOrder();
    void confirmReceipt();
    void remindDelivery();
    void openReturnPage(const std::shared_ptr<KXMallReturnsInfo>& info, bool unknownToast);
    void confirmAlert(const char* message, const char* button, void (KXAfterSaleViewController::*action)());
};
