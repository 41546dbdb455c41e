/*
 * Declares a table screen that is its own data source, table delegate and cell delegate, so row
 * counts, row views, heights, taps and the cells' return requests arrive at one object. The table
 * draws from dataList, one row per order item, while fullDataList holds child orders. Because the
 * row count is read from dataList at the moment of the call, a change to that list has to be
 * followed by a reload of the table.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/AfterSale/KXApplyAfterSaleServiceListReq.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/aftersale/KXApplyAfterSaleListCell.h"
#include "platform/ui/TableView.h"

// "申请售后": the lines of the first child order of a mall order that can enter after-sale, each
// with a button that opens the application form.
class KXApplyAfterServiceListViewController : public KXMallViewBaseController,
                                              public ui::TableViewDataSource,
                                              public ui::TableViewDelegate,
                                              public KXApplyAfterSaleListCellDelegate {
    FND_CREATE(KXApplyAfterServiceListViewController)
public:
    ~KXApplyAfterServiceListViewController() override;

    std::optional<std::string> orderCode;
    std::shared_ptr<KXAddressInfo> addressInfo;
    std::shared_ptr<ui::TableView> tableView;
    std::vector<std::shared_ptr<KXMallOrderItem>> dataList;
    std::vector<std::shared_ptr<KXMallChildOrder>> fullDataList;
    int pageNo = 1, pageSize = 20;
    std::shared_ptr<KXApplyAfterSaleServiceListReq> request;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;

    void getListData();
    void updateViewWithData(const std::vector<std::shared_ptr<KXMallChildOrder>>& orders);
    void didRequestReturnGoods(const std::shared_ptr<KXMallOrderItem>& line, const std::string& code) override;

    // The cast narrows size_t to the int the table asks for; an empty list gives no rows.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(dataList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // A tap on the row itself only drops its highlight.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override {
        table.deselectRowAtIndexPath(ip, true);
    }
};
