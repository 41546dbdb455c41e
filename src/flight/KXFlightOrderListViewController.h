#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Flight/KXFlightOrderListRequest.h"
#include "core/KXUserInfo.h"
#include "flight/KXFlightBaseViewController.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

class KXNullView;
class KXTableViewFooterView;

// "机票订单": the member's flight orders twenty a page (an enterprise account's list holds its
// employees' orders too); a row opens the order's detail, which reports cancels and deletes back.
class KXFlightOrderListViewController : public KXFlightBaseViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
    FND_CREATE(KXFlightOrderListViewController)
public:
    KXFlightOrderListViewController();
    ~KXFlightOrderListViewController() override;

    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXNullView> nullView;
    std::optional<std::vector<std::shared_ptr<KXFlightOrder>>> orderList;
    std::shared_ptr<KXFlightOrderListRequest> request;
    // One employee's orders, as the enterprise account's employee view shows them.
    std::optional<std::string> employeeId;
    int64_t page = 1;
    bool loading = false;
    bool finished = false;
    // A later page that failed waits for the member's next drag, not the same drag's bounce.
    bool againOnNextDrag_ = false;

    void loadView() override;
    void viewDidLoad() override;

    const std::shared_ptr<KXUserInfo>& userInfo();
    bool enterprise();
    void relaodData();
    void loadOrderList();
    void updateTableViewWithOrders(const std::optional<std::vector<std::shared_ptr<KXFlightOrder>>>& orders,
                                   const std::optional<fnd::Error>& error);
    void reloadMoreData();
    // Told by the detail screen after it cancelled or deleted an order.
    void cancelOrder(const std::shared_ptr<KXFlightOrder>& order);
    void deleteOrder(const std::shared_ptr<KXFlightOrder>& order);
    void backToHomeViewController() override;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return enterprise() ? 102 : 88; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;

private:
    std::shared_ptr<KXUserInfo> userInfo_;
};
