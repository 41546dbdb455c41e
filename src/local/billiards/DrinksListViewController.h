/*
 * Holds the state and table callbacks of a drinks picker that loads a hall's goods in pages and
 * sells the chosen quantities to one open order. The order screen creates it, hands over merId and
 * orderId, and then pushes it. The table's row count comes straight from dataSource, so that list
 * and the table's reloads have to move together. The running total is kept in two parts, money and
 * coupons, next to the requests and the footer that work on the same screen.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/BuyGoodsRequest.h"
#include "HttpKit/Local/DrinksListRequest.h"
#include "HttpKit/Local/GNDrinksListInfo.h"
#include "HttpKit/Local/goodsInfo.h"
#include "core/Money.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/TableView.h"

// The list's header: the running total over the column titles.
class DrinksListHeaderView : public ui::View {
    FND_CREATE(DrinksListHeaderView)
public:
    explicit DrinksListHeaderView(const gfx::Rect& frame);
    std::shared_ptr<ui::Label> totalPriceTitle, totalPrice, CommodityName, OriginalPrice, VTRPrice, count;
    std::shared_ptr<ui::Label> couponWord;
    void layoutSubviews() override;
};

// The drinks table; no behaviour of its own.
class DrinksListView : public ui::TableView {
public:
    using ui::TableView::TableView;
};

// "酒水列表": the hall's drinks 20 a page; the member picks quantities and buys them for the open
// table order with "确 认".
class DrinksListViewController : public KXMallViewBaseController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    FND_CREATE(DrinksListViewController)
public:
    DrinksListViewController();
    ~DrinksListViewController() override;

    // Rows asked for per page. A hall with 45 drinks fills pages of 20, 20 and 5.
    static constexpr int64_t kPageSize = 20;

    std::string merId;
    std::string orderId;
    std::shared_ptr<DrinksListHeaderView> myHeaderView;
    Money cash;  // money of the running total
    // Coupons are whole numbers and are counted apart from cash, so the two are never added into
    // one figure.
    int64_t coupon = 0;
    std::shared_ptr<DrinksListView> drinks;
    std::vector<std::shared_ptr<GNDrinksListInfo>> dataSourceRequest;
    std::vector<std::shared_ptr<goodsInfo>> dataSource;
    int64_t index = 1;
    std::shared_ptr<ui::Button> buyBtn;
    std::vector<std::shared_ptr<goodsInfo>> goodsInfos;
    std::shared_ptr<DrinksListRequest> orderListRequest;
    std::shared_ptr<BuyGoodsRequest> buyGoodsListRequest;
    std::shared_ptr<ui::RefreshFooter> loadMoreFooter;

    // Both ids are set between create() and the push, so they are already in place when the screen
    // appears.
    void setMerId(std::string id) { merId = std::move(id); }
    void setOrderId(std::string id) { orderId = std::move(id); }

    void viewDidLoad() override;
    void loadData();
    void confirmButtonDidClick();
    void buyGoodsList();
    // The quantity handler of a row.
    void quantityChanged(const ui::IndexPath& path, double quantity);
    // "￥25.00+6" of the chosen rows.
    std::string totalText() const;

    // Read at each reload. A change to dataSource without a reload leaves the table with an
    // outdated row count.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(dataSource.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    // Twice the height of a 44-point row, which gives the header space for the total above the
    // column titles.
    double heightForHeaderInSection(ui::TableView&, int) override { return 88; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;

private:
    void recount();
};
