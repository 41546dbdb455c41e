/*
 * Declares a paged order list that serves as data source and delegate of its own table. The table
 * reads orderArray by section, while isLoading, loadFinish and pageNumber decide whether scrolling
 * sends another request and for which page. tableView and nullView take turns on the page, the
 * second carrying a message when there is no list to show.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Shops/KXGetGroupOrderListReq.h"
#include "kit/KXCustomNavItemViewController.h"
#include "kit/KXCustomerServiceCell.h"
#include "platform/ui/TableView.h"

class KXNullView;
class KXTableViewFooterView;

// "团购订单": the member's group-buy orders, ten a page, with the partner's hotline in the bar and
// the club's customer service at the foot. Signed out, it asks for sign-in first.
class KXMeituanOrderListViewController : public KXCustomNavItemViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public KXCustomerServiceCellDelegate {
    FND_CREATE(KXMeituanOrderListViewController)
public:
    ~KXMeituanOrderListViewController() override;

    // True while a request runs; set by the busy callback, it keeps a second request from
    // starting.
    bool isLoading = false;
    // Set when an answer brings no records, cleared by relaodData().
    bool loadFinish = false;
    // Counts from 1; raised before the request for a further page goes out and lowered again when
    // that page brings nothing.
    int64_t pageNumber = 1;
    std::shared_ptr<KXGetGroupOrderListReq> orderListReq;
    std::shared_ptr<KXCustomerServiceCell> customerView;
    // Null while nullView shows a message, so each use needs a check.
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXNullView> nullView;
    std::vector<std::shared_ptr<KXGroupOrderInfo>> orderArray;

    void relaodData();
    void queryGroupOrder();
    void reloadMoreData();
    void updateTableviewWithHotelOrders(const std::optional<std::vector<std::shared_ptr<KXGroupOrderInfo>>>& orders,
                                        const std::optional<fnd::Error>& error);
    void connectMeituan();
    void callCustomnerService();
    void connectOnlineCustomnerService();
    void didConnectCustomerServiceWithTpye(int32_t type) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Has to match the card height that KXMeituanOrderListCell::build() lays out.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 187; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    // Removes the table and replaces any earlier message; touchable is passed on to the view that
    // shows the text.
    void showEmpty(const std::string& text, bool touchable);
    // Signed out: the list says so and its touch signs in; nothing is asked of the server.
    bool askForSignIn();
    void openDialSheet(const std::string& title, const std::string& number);
    // Set by askForSignIn(), cleared in relaodData() once the member is signed in.
    bool waitingForSignIn_ = false;
};
