/*
 * Declares a table screen that pages through a member's mall orders and carries out the actions
 * offered on them. The table methods read one shared set of fields: the orders, a parallel list of
 * expanded flags, and the paging state of page number, hasMore and isLoading. Loading ends in
 * updateViewWithData, while the cancel, delete and confirm actions each have their own request and
 * their own result method. Code that changes the orders has to keep the flags and the paging state
 * in step with them.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Order/KXConfirmRequest.h"
#include "HttpKit/Order/KXMallCancelOrderRequest.h"
#include "HttpKit/Order/KXMallDelOrderRequest.h"
#include "HttpKit/Order/KXMallOrderListRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/order/KXMallNullView.h"
#include "mall/order/KXMallOrderHandleCellDelegate.h"
#include "mall/order/KXMallOrderListHandleDelegate.h"
#include "platform/ui/TableView.h"

// Named here without their headers because this class only holds pointers to them; a source file
// that calls into them must include the full definitions.
class KXKXMallOrderListFilterView;
class KXTableViewFooterView;
namespace ui {
class RefreshHeader;
}

// "商城订单": the member's mall orders by tab, ten a page; each order a section of its header,
// amount row, store orders (shown on demand) and action row.
class KXMallOrderListViewController : public KXMallViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public KXMallOrderHandleCellDelegate,
                                      public KXMallNullViewDelegate,
                                      public KXMallOrderListHandleDelegate {
    FND_CREATE(KXMallOrderListViewController)
public:
    // Pages count from 1, so with ten orders a page, page 3 stands for orders 21 to 30.
    static constexpr int64_t kPageSize = 10;

    KXMallOrderListViewController();
    ~KXMallOrderListViewController() override;

    std::vector<std::shared_ptr<KXMallOrderDetail>> orderList;
    // Entry i belongs to orderList[i], so both lists must grow, shrink and reset together. The
    // elements are packed bits: indexing yields a proxy, and a bool& or bool* to one can't be
    // taken.
    std::vector<bool> isShowChildOrderStatusOfAllSections;  // expanded, per order
    int32_t filterType = 0;                                 // 0 全部, 1 待付款, 2 待发货, 3 待收货
    int64_t pageNumber = 1;
    bool hasMore = true;
    bool isLoading = false;
    // cancelWithOrder, deleteOrder, confirmReceipt and checkOrderDetail take no order argument, so
    // the order they act on has to be kept in the controller before they run.
    std::shared_ptr<KXMallOrderSummary> handleOrder;
    std::shared_ptr<KXMallNullView> nullView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXKXMallOrderListFilterView> filterView;
    std::shared_ptr<KXTableViewFooterView> footerView;
    std::shared_ptr<ui::RefreshHeader> refreshHeader;
    std::shared_ptr<KXMallOrderListRequest> listRequest;
    std::shared_ptr<KXMallCancelOrderRequest> cancelRequest;
    std::shared_ptr<KXMallDelOrderRequest> deleteRequest;
    std::shared_ptr<KXConfirmRequest> confirmRequest;

    void loadView() override;
    void viewDidLoad() override;

    void reloadOrderData();
    void reloadMoreData();
    void loadNewData();
    void loadOrderData();
    // Both arguments are optional, which lets an absent list be told apart from an empty one.
    void updateViewWithData(const std::optional<std::vector<std::shared_ptr<KXMallOrderDetail>>>& orders,
                            const std::optional<fnd::Error>& error);
    void filterOrder(ui::Control& sender);

    // The actions of the action row.
    void handleOrderWithEventType(const std::shared_ptr<KXMallOrderSummary>& order, int32_t eventType) override;
    void paymentWithOrder(const std::shared_ptr<KXMallOrderSummary>& order);
    void cancelWithOrder();
    void deleteOrder();
    void confirmReceipt();
    void checkOrderDetail();
    void cancelResult(bool success, const std::optional<fnd::Error>& error);
    void deleteResult(bool success, const std::optional<fnd::Error>& error);
    // Confirmation reports a number where cancel and delete report a bool; used as a condition,
    // any nonzero status would count as true.
    void confirmFinished(int64_t status, const std::optional<fnd::Error>& error);

    void goBackToMallHomeFromButton(ui::Button& sender) override;
    // No screen calls it: the list reloads itself after its own actions.
    void updateWithOrder(const std::shared_ptr<KXMallOrderSummary>& order, int32_t type) override;

    bool hasActionRow(const KXMallOrderSummary& order) const;
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // The gap between orders comes from this header alone, since footers are 0 high: three orders
    // take 30 points of it, the first 10 above the first order.
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView& sv) override;

private:
    void openDetail(const std::shared_ptr<KXMallChildOrder>& child);
};
