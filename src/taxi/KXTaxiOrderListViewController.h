/*
 * Declares the order list screen, which is data source and delegate of its table and also the
 * delegate of its rows. Two lists hold the loaded orders, and the private helpers decide how these
 * map to sections. The public paging methods differ in what they do to pageNo before the shared
 * send runs.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Taxi/KXTaxiOrderListRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"
#include "taxi/KXTaxiOrderListCellDelegate.h"

namespace ui {
// Held by pointer only, so its full header is needed just where it is used.
class RefreshFooter;
}

// "打车订单": the member's taxi orders, unfinished ones (running or awaiting payment) first, 20 a
// page. A running ride reopens on the progress screen; a ride awaiting payment goes to the cashier.
class KXTaxiOrderListViewController : public KXMallViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public KXTaxiOrderListCellDelegate {
    FND_CREATE(KXTaxiOrderListViewController)
public:
    KXTaxiOrderListViewController();
    ~KXTaxiOrderListViewController() override;

    std::shared_ptr<KXTaxiOrderListRequest> taxiOrderReq;
    // The page last asked for, counted from 1. It is raised before a further page is requested and
    // lowered again if that page brings no orders.
    int pageNo = 1;
    std::string pageSize;
    // True from send until the request ends; while it is set, getMoreTaxiOrder returns at once.
    bool isLoading = false;
    std::vector<std::shared_ptr<KXTaxiOrder>> beginAndUnfinishedDataSource, closedAndFinishedDataSource;
    std::shared_ptr<ui::TableView> tableView;
    // Stays null until a first page comes back full, so each use checks it.
    std::shared_ptr<ui::RefreshFooter> loadMoreFooter;
    std::shared_ptr<ui::View> emptyView;  // the empty state while there is none to show

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Loads whatever pageNo says but treats the reply as a first page, so set pageNo to 1 before
    // calling it.
    void getData();
    void getMoreTaxiOrder();
    void getMoreData();
    void createShowEmptyImageViewWhenNoData();
    void goToTaxi();
    void payOrder(const std::shared_ptr<KXTaxiOrder>& order);

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 40; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void payTaxiMoneyWithBtn(ui::Button& button) override;

private:
    // Decides whether section 0 means unfinished or finished orders. Its answer changes with the
    // list, so the table must be reloaded after every change.
    bool showsUnfinished() const { return !beginAndUnfinishedDataSource.empty(); }
    std::shared_ptr<KXTaxiOrder> orderAt(const ui::IndexPath& ip) const;
    void send(bool firstPage);
    void received(const std::vector<std::shared_ptr<KXTaxiOrder>>& items, bool firstPage);
    void sort(const std::vector<std::shared_ptr<KXTaxiOrder>>& items);
};
