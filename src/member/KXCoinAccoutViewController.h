#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Share/KXShareInfoReq.h"
#include "HttpKit/User/KXCoinAccountRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"

class KXKXMallOrderListFilterView;
class KXNullView;
class KXTableViewFooterView;

// "现金券账单": the cash coupons' movements, twenty a page, grouped by month ("本月", "N月",
// "Y年M月") in the order the months first appear; a filter bar chooses all, expenses or income.
class KXCoinAccoutViewController : public KXMallViewBaseController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    FND_CREATE(KXCoinAccoutViewController)
public:
    ~KXCoinAccoutViewController() override;

    std::shared_ptr<KXKXMallOrderListFilterView> filterView;
    std::shared_ptr<KXCoinAccountRequest> coinAccReq;
    int64_t pageNumber = 1;
    bool hasMore = true;
    bool isLoading = false;
    bool isShare = false;
    int32_t filterType = 0;  // 0 "全部", 1 "支出", 2 "收入"
    std::shared_ptr<ui::TableView> tableView;
    std::map<std::string, std::vector<std::shared_ptr<KXCoinAccount>>> sortDataList;
    std::vector<std::string> keysArray;
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXShareInfoReq> shareRequest;

    // The month key of a record: "本月", "%d月" within this year, else "%d年%d月" ("0年0月" without a date).
    static std::string monthKey(const std::optional<fnd::Date>& date);

    void loadView() override;
    void viewDidLoad() override;

    void reloadOrderData();
    void loadOrderData();
    void updateViewWithData(const std::optional<std::vector<std::shared_ptr<KXCoinAccount>>>& data,
                            const std::optional<fnd::Error>& error);
    void sortDataWithData(const std::vector<std::shared_ptr<KXCoinAccount>>& data);
    void reloadMoreData();
    void filterOrder(ui::Control& sender);
    void shareAction();

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    std::shared_ptr<KXCoinAccount> recordAt(const ui::IndexPath& ip) const;
};
