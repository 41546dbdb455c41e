#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelOrderListRequest.h"
#include "core/KXUserInfo.h"
#include "hotel/KXHotelViewBaseController.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

class KXNullView;
class KXTableViewFooterView;

// "酒店订单": the member's hotel orders ten a page, newest first (an enterprise account's hold its
// employees' too, or one employee's when opened for that employee); a row opens the order's
// detail, and the list reads its orders again whenever it comes back on screen, so what changed
// meanwhile (a cancel there, an order closed unpaid on the club's side) shows here.
class KXHotelOrderListViewController : public KXHotelViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
    FND_CREATE(KXHotelOrderListViewController)
public:
    KXHotelOrderListViewController();
    ~KXHotelOrderListViewController() override;

    std::shared_ptr<KXHotelOrderListRequest> orderRequest;
    bool isLoading = false;
    bool loadFinish = false;
    // A later page that failed waits for the member's next drag, not the same drag's bounce.
    bool againOnNextDrag_ = false;
    int64_t pageNumber = 1;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXNullView> nullView;
    std::optional<std::vector<std::shared_ptr<KXHotelOrderDetail>>> orderArray;
    // One employee's orders, as the enterprise account's employee view shows them.
    std::optional<std::string> employeeId;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<KXUserInfo>& userInfo();
    bool enterprise();
    void relaodData();
    // Every page shown read again in place: the rows shown stay until the answers replace them
    // all at once, so the member finds the rows where they were.
    void readOrdersAgain();
    void loadHotelOrder();
    void updateTableviewWithHotelOrders(const std::optional<std::vector<std::shared_ptr<KXHotelOrderDetail>>>& orders,
                                        const std::optional<fnd::Error>& error);
    void reloadMoreData();
    void backToHomeViewController() override;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return enterprise() ? 134 : 120; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;

private:
    void buildTable();
    void showNullView(bool failed);
    std::shared_ptr<KXUserInfo> userInfo_;
    void takeRereadPage(const std::optional<std::vector<std::shared_ptr<KXHotelOrderDetail>>>& orders,
                        const std::optional<fnd::Error>& error);
    void endReread(bool replace);
    bool shownBefore_ = false;
    // A read again of the pages shown: how many (the page to go back to when it fails), the rows
    // read so far, and whether the paging had ended.
    int64_t rereadPages_ = 0;
    std::vector<std::shared_ptr<KXHotelOrderDetail>> reread_;
    bool finishedBefore_ = false;
};
