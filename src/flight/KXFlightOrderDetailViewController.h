/*
 * Declares the detail screen of one flight order, which is at once data source and delegate of its
 * table and delegate of the cancel and service cells in it. flightOrder is set from outside before
 * the view loads, and so is orderListVC where a list should follow changes; the requests, the pay
 * bar and the busy flag are run by the screen itself. Sections 0 to 2 are fixed, the optional ones
 * follow, and the hotline and service rows close the table.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Flight/KXFlightGetOrderInfoRequest.h"
#include "HttpKit/Flight/KXFlightOrderActions.h"
#include "core/KXUserInfo.h"
#include "flight/KXFlightBaseViewController.h"
#include "flight/KXFlightOrderDetailCells.h"
#include "kit/KXCustomerServiceCell.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui
class KXFlightOrderListViewController;

// One flight order in full, read again from the server; pays what is due through the cashier
// (the ticket, an upgrade or a change), cancels, deletes, and leads to customer service.
class KXFlightOrderDetailViewController : public KXFlightBaseViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public KXCustomerServiceCellDelegate,
                                          public KXFlightCancelCellDelegate {
    FND_CREATE(KXFlightOrderDetailViewController)
public:
    KXFlightOrderDetailViewController();
    ~KXFlightOrderDetailViewController() override;

    std::shared_ptr<KXFlightOrder> flightOrder;
    // Held weakly: the list is told of a cancel or delete if it still exists, and this screen does
    // not keep it alive.
    std::weak_ptr<KXFlightOrderListViewController> orderListVC;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXFlightGetOrderInfoRequest> detailRequest;
    std::shared_ptr<KXFlilghtCancelRequest> cancelRequest;
    std::shared_ptr<KXFlightDelOrderRequest> deleteRequest;
    // The pay bar, there only while something is due.
    std::shared_ptr<ui::View> toolBar;
    std::shared_ptr<ui::Label> amountLab;
    std::shared_ptr<ui::Button> payBtn;
    // Up while a cancel or delete is running, to block a second one; reading the detail leaves it
    // alone.
    bool busy = false;

    void loadView() override;
    void viewDidLoad() override;

    const std::shared_ptr<KXUserInfo>& userInfo();
    bool enterprise();
    void queryFlightOrderDetail();
    void queruOrderDetailResult(const std::shared_ptr<KXFlightOrder>& order, const std::optional<fnd::Error>& error);
    void updateToolView();
    void removeToolBar();
    void flightPayment();
    void cancelFilghtOrder(const std::shared_ptr<KXFlightOrder>& order) override;
    // Sends the cancel without a question; the overload above is the cell's entry and asks first.
    void cancelFilghtOrder();
    void cancelOrderResult(const std::shared_ptr<RWBaseResponse>& reply, const std::optional<fnd::Error>& error);
    void deleteOrderWith(const std::optional<std::string>& orderId);
    void deleteFlightOrderResult(const std::shared_ptr<RWBaseResponse>& reply, const std::optional<fnd::Error>& error);
    void telphone();
    void connectOnlineCustomnerService();
    // Type 1 opens the online chat, any other value the phone sheet.
    void didConnectCustomerServiceWithTpye(int32_t type) override;

    // Which optional sections the order has, in their order.
    int sectionCount() const;
    int rulesSection() const;
    // Not const, because enterprise() may fill the cached user.
    bool showsCancelRow();

    int numberOfSectionsInTableView(ui::TableView&) override { return sectionCount(); }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 0 : 10; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    enum class Optional { Journey, Rise, Altered };
    // Empty for the fixed sections as well as for those past the optional ones.
    std::optional<Optional> optionalAt(int section) const;
    std::shared_ptr<KXUserInfo> userInfo_;
};
