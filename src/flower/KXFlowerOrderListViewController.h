/*
 * Declares a table screen that shows each loaded order as a section of its own with a single row,
 * so an order's index in the list is its section number and its row is 0. The table takes its
 * section count straight from that list, so the list and the table have to change together. The
 * paging fields, the two requests and the busy flags are shared by the loading and deleting
 * methods, and scrolling reaches the screen through the scroll callback.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Flower/KXFlowerOrderRequests.h"
#include "core/KXUserInfo.h"
#include "kit/KXCustomNavItemViewController.h"
#include "kit/KXCustomerServiceCell.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

// These three are only held or passed through shared_ptr here, so their names are enough; code
// that touches their members has to include their headers.
class KXFlowerOrderListCell;
class KXNullView;
class KXTableViewFooterView;

// "鲜花订单": the member's flower orders, five a page, each with the actions its status allows,
// and customer service along the bottom.
class KXFlowerOrderListViewController : public KXCustomNavItemViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public KXCustomerServiceCellDelegate {
    FND_CREATE(KXFlowerOrderListViewController)
public:
    static constexpr int64_t kPageSize = 5;
    KXFlowerOrderListViewController();
    ~KXFlowerOrderListViewController() override;

    std::shared_ptr<KXFlowerOrderListRequest> getOrderListReq;
    std::shared_ptr<KXFlowerDelOrderRequest> delOrderRequest;
    std::shared_ptr<KXCustomerServiceCell> customerView;
    bool isLoading = false;
    bool hasMore = true;
    bool deleting = false;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXNullView> nullView;
    // Pages are counted from 1, not 0.
    int64_t page = 1;
    std::vector<std::shared_ptr<KXFlowerOrderSummary>> recommendList;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Returns a reference to a shared pointer, so a caller that keeps the user beyond this
    // controller should copy the pointer.
    const std::shared_ptr<KXUserInfo>& userInfo();
    bool enterprise();
    void reloadOrderList();
    void loadMoreData();
    void loadOrderLIst();
    // Data and error are separate optionals, so an answer with no orders (an empty vector) can be
    // told from no answer at all (no vector).
    void updateViewWithData(const std::optional<std::vector<std::shared_ptr<KXFlowerOrderSummary>>>& data,
                            const std::optional<fnd::Error>& error);
    void deleteOrderAndCell(const std::shared_ptr<KXFlowerOrderListCell>& cell);
    // Shows an order again after it changed (a cancel).
    void reloadOrder(const std::shared_ptr<KXFlowerOrderSummary>& order);
    void didConnectCustomerServiceWithTpye(int32_t type) override;
    void backToHomeViewController() override;

    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(recommendList.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // The gap lies above each section but the first: three orders get headers of 0, 10 and 10
    // points, so the list starts flush with the top.
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 0 : 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    // A tap only clears the highlight and opens nothing.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        table.deselectRowAtIndexPath(ip, true);
    }
    void scrollViewDidScroll(ui::ScrollView& scroll) override;

private:
    std::shared_ptr<KXUserInfo> userInfo_;
};
