/*
 * Holds the state and table callbacks of a read-only screen for one billiards order that is
 * already settled. The order handed in sits in billiardsOrderInfo, while the detail, titles and
 * drinks each have their own fields, and the table reads its shape from goodsList.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/BilliardsOrderInfo.h"
#include "HttpKit/Local/BuyDrinksRequest.h"
#include "HttpKit/Local/GNBilliardsOrderInfo.h"
#include "HttpKit/Local/GNBuyModelListInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

// "历史订单详情": one paid table order as the billiards host tells it again: its total and pay type,
// the table block and the drinks with their total.
class KXHistoryOrderViewController : public KXMallViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    FND_CREATE(KXHistoryOrderViewController)
public:
    KXHistoryOrderViewController();
    ~KXHistoryOrderViewController() override;

    std::shared_ptr<BilliardsOrderInfo> billiardsOrderInfo;
    std::shared_ptr<ui::TableView> hsTableView;
    std::vector<std::string> headArr, headImgArr;
    std::vector<std::string> billiardTitles{"台名：",     "开台时间：", "收台时间：",
                                            "租台单价：", "陪练费用：", "租台费用："};
    // These values belong to the six entries of billiardTitles by position, so a change to one
    // list's order needs the same change in the other.
    std::vector<std::string> billiardDetails;
    std::shared_ptr<GNBilliardsOrderInfo> myOrderInfo;
    std::shared_ptr<BuyDrinksRequest> orderListRequest;
    std::vector<std::shared_ptr<GNBuyModelListInfo>> goodsList;

    // Stores the pointer only; it neither asks for the order nor redraws the table.
    void setBilliardsOrderInfo(std::shared_ptr<BilliardsOrderInfo> info) { billiardsOrderInfo = std::move(info); }
    void viewDidLoad() override;
    void loadData();
    void bindData();
    // The order's total as the row shows it ("￥80 + 20现金券"); "￥0" when both are zero.
    std::string totalText() const;

    // The drinks section exists only while goodsList has entries: 2 sections without drinks, 3
    // with them. Reload the table after changing goodsList, or its section count goes stale.
    int numberOfSectionsInTableView(ui::TableView&) override { return goodsList.empty() ? 2 : 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 44; }
    // UIKit-style grouped tables take a zero height as a request for the default footer, so a tiny
    // positive height closes the gap.
    double heightForFooterInSection(ui::TableView&, int) override { return 0.000001; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
};
