/*
 * Declares the screen of a table in use, which acts as data source and delegate of its own table.
 * A caller supplies an order or a table record before the screen appears, and the ids for the
 * later requests are copied from it. Data from the order query is kept in myOrderInfo, goodsList
 * and the header arrays, which the table callbacks read together.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/BilliardsOrderInfo.h"
#include "HttpKit/Local/BilliardsTableInfo.h"
#include "HttpKit/Local/BuyDrinksRequest.h"
#include "HttpKit/Local/CloseTableRequest.h"
#include "HttpKit/Local/GNBilliardsOrderInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

// Posted when a close answer arrives after the table screen has gone.
inline constexpr const char* kNotificationWithBilliardsCloseTable = "kNotificationWithBilliardsCloseTable";

// "购买&结单": a table in use. Shows the running order with its drinks, buys drinks ("购买酒水")
// and closes the table ("关灯买单") on the way to its payment.
class KXBuyDrinksViewController : public KXMallViewBaseController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    FND_CREATE(KXBuyDrinksViewController)
public:
    KXBuyDrinksViewController();
    ~KXBuyDrinksViewController() override;

    // One of this and billiardsTableInfo should be set by the opener; this one takes precedence.
    std::shared_ptr<BilliardsOrderInfo> orderInfo;
    // Chooses the way back, one screen or the root, and is passed on to the payment screen.
    bool backRefresh = false;
    std::shared_ptr<BilliardsTableInfo> billiardsTableInfo;
    std::shared_ptr<ui::TableView> bdTableView;
    std::shared_ptr<ui::Button> waitBut, startBut;
    // Parallel arrays with one entry per section; a change to one needs the same change in the
    // other.
    std::vector<std::string> headArr, headImgArr;
    // Gives the first section its row count and titles. cellForRowAtIndexPath picks the values by
    // row number, so a new or moved title needs a matching value there.
    std::vector<std::string> billiardTitles{"台名：", "开台时间：", "租台单价："};
    // When not empty, the last element is the total and not a drink.
    std::vector<std::shared_ptr<GNBuyModelListInfo>> goodsList;
    std::shared_ptr<BuyDrinksRequest> orderListRequest;
    // Null until the first successful answer.
    std::shared_ptr<GNBilliardsOrderInfo> myOrderInfo;
    // Kept as a member so that confirmCloseTable can see whether a close is still in flight.
    std::shared_ptr<CloseTableRequest> closeTableRequest;
    std::string merID, btId, orderID;
    bool isGoPay = false;

    void setOrderInfo(std::shared_ptr<BilliardsOrderInfo> info) { orderInfo = std::move(info); }
    void setBilliardsTableInfo(std::shared_ptr<BilliardsTableInfo> info) { billiardsTableInfo = std::move(info); }
    void setBackRefresh(bool b) { backRefresh = b; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadData();
    void bdPendingClick();
    void bdCheckOutClick();
    void confirmCloseTable();
    void backToRootViewController() override;
    // Adds the new button to view(), so it is called from viewDidLoad, once the view is there.
    std::shared_ptr<ui::Button> button(const std::string& title, const std::string& image,
                                       void (KXBuyDrinksViewController::*action)());

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 44; }
    // Almost no footer, so the next section's header follows directly on the rows.
    double heightForFooterInSection(ui::TableView&, int) override { return 0.01; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
};
