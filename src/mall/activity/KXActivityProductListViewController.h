/*
 * Holds the paging state of an activity's product list and serves as its table's data source and
 * delegate. setGetDataReq has to come before the view loads, because viewDidLoad sends the first
 * request. After that, scrolling and the retry touch both lead back to fetchGoodsFromNet.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "mall/order/KXBuyCarViewDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"

class KXActivityGoodsRequest;
class KXNullView;
class KXProductListSummary;
class KXTableViewFooterView;

// An activity's products ten at a time, paged as the member scrolls; a tap opens the product.
class KXActivityProductListViewController : public KXMallViewBaseController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public KXBuyCarViewDelegate {
    FND_CREATE(KXActivityProductListViewController)
public:
    // Shown when there are no rows and no error came, so also for an activity without products.
    static constexpr const char* kFailedText = "商品列表获取失败，请稍后再试";

    ~KXActivityProductListViewController() override;

    // One request object serves every page; only its pageNo changes between sends.
    std::shared_ptr<KXActivityGoodsRequest> getDataReq;
    // The products of all loaded pages in order of arrival; a row's index is its index here.
    std::vector<std::shared_ptr<KXProductListSummary>> goodsArray;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<KXTableViewFooterView> footer;
    // The page to ask for next, counted from 1, not the last one shown.
    int64_t pageNumber = 1;
    // Starts true so that paging can begin; each reply sets it anew, true only if it brought
    // products.
    bool hasMore = true;
    bool isLoading = false;

    void setGetDataReq(const std::shared_ptr<KXActivityGoodsRequest>& req) { getDataReq = req; }
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void fetchGoodsFromNet();
    void updateViewWithActivityData(const std::vector<std::shared_ptr<KXProductListSummary>>& goods,
                                    const std::optional<fnd::Error>& error);
    void reloadMoreData();
    void didCheckBuyCarList() override;
    void retryFirstPage(ui::Control&);

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    // Fixed for every row; the cell's lines have to fit into it.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 120; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& sv) override;
};
