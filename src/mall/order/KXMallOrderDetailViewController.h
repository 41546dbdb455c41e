#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Order/KXConfirmRequest.h"
#include "HttpKit/Order/KXMallOrderDetailRequest.h"
#include "HttpKit/Order/KXMallOrderSummary.h"
#include "kit/KXCustomerServiceCell.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/order/KXMallOrderDetailGoodsCellDelegate.h"
#include "mall/order/KXMallOrderDetailHandleView.h"
#include "mall/order/KXMallOrderHandleCellDelegate.h"
#include "mall/order/KXMallOrderListHandleDelegate.h"
#include "platform/ui/TableView.h"

// "订单详情": one store's part of a mall order, read again each time the screen appears: status and
// amounts, delivery address, the store and its lines, customer service, and the action bar by status.
class KXMallOrderDetailViewController : public KXMallViewBaseController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public KXMallOrderHandleCellDelegate,
                                        public KXMallOrderDetailGoodsCellDelegate,
                                        public KXCustomerServiceCellDelegate {
    FND_CREATE(KXMallOrderDetailViewController)
public:
    KXMallOrderDetailViewController();
    ~KXMallOrderDetailViewController() override;

    std::shared_ptr<KXMallChildOrder> orderInfo;
    std::weak_ptr<KXMallOrderListHandleDelegate> orderListView;
    std::shared_ptr<KXMallOrderSummary> handleOrder;
    bool isLoading = false;  // a confirmation of receipt is on its way
    bool isReloading = false;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXMallOrderDetailRequest> detailRequest;
    std::shared_ptr<KXConfirmRequest> confirmRequest;
    std::shared_ptr<KXMallOrderDetailHandleView> handleView;

    // A store order, or a main order of the list (read again by its code, then shown as the
    // store order of the reply).
    void setOrderInfo(const std::shared_ptr<KXMallChildOrder>& order);
    void setOrderInfo(const std::shared_ptr<KXMallOrderSummary>& order);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void reloadOrderDetail();
    void updateToolView();
    void confirmReceipt();

    void handleOrderWithEventType(const std::shared_ptr<KXMallOrderSummary>& order, int32_t eventType) override;
    void didRequestGuijiupei(const std::shared_ptr<KXMallOrderItem>& line) override;
    void didConnectCustomerServiceWithTpye(int32_t type) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 6; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // The hotline as the sheet writes it ("400-888-6688").
    static std::string hotlineText();
};
