#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "HttpKit/Mall/KXMallMoreGoodsRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "mall/order/KXShoppingCarView.h"
#include "mall/product/KXProductFilterViewController.h"
#include "mall/product/KXProductSortView.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/TableView.h"

class KXNullView;
class KXTableViewFooterView;
class KXMallCategoryInfo;
namespace ui {
class BarButtonItem;
}

// The mall's general product list: pages through one request (a search, an activity or a board)
// two tiles a row or one product a row, with a sort bar, the "越买越省" banner and, once a search
// reply offers categories or brands, the "筛选" side panel whose choices go into the search.
class KXMallProductListViewController : public KXMallViewBaseController,
                                        public KXProductSortViewDelegate,
                                        public KXProductFilterViewControllerDelegate,
                                        public KXMallProductListCellDelegate,
                                        public KXBuyCarViewDelegate,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public sdk::ShareServiceDelegate {
    FND_CREATE(KXMallProductListViewController)
public:
    static constexpr const char* kNetworkText = "由于网络原因加载失败，请点击重新加载";
    static constexpr const char* kNoDataText = "暂无数据，敬请期待";
    static constexpr const char* kBannerText = "越买越省，同款价更低!";

    ~KXMallProductListViewController() override;

    // Set by the opener; when several requests are set the search wins, then the activity.
    std::shared_ptr<KXMallSearchGoodsRequest> getSearchDataReq;
    std::shared_ptr<KXActivityGoodsRequest> getActiveDataReq;
    std::shared_ptr<KXMallMoreGoodsRequest> getMoreGoodsReq;
    bool showRecommendGoods = false;  // no sort bar
    int64_t style = 0;                // 0: two tiles a row; 1: one product a row
    std::optional<std::string> curSearchCategoryId;

    std::vector<std::shared_ptr<fnd::Object>> productList;
    int64_t pageNumber = 1;
    bool hasMore = true;
    // A page the app ended itself waits for the member's next drag, not the same drag's bounce.
    bool againOnNextDrag_ = false;
    bool isLoading = false;
    std::optional<std::string> orderby, order;
    std::shared_ptr<KXProductFilterDataManeger> filterData;
    std::shared_ptr<KXProductFilterViewController> filterViewController;
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<KXProductSortView> sortView;
    std::shared_ptr<ui::View> sheng;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<ui::BarButtonItem> filterItem;
    bool isShare = false;

    void reloadData();
    void reloadMoreData();
    void loadProductData();
    void updateViewWithData(const std::vector<std::shared_ptr<fnd::Object>>& entries,
                            const std::optional<fnd::Error>& error);
    void updateNavgationBarWithData(const KXMallSearchGoodResponse& reply);
    void filterProduct();
    void bannerClick();
    void closeSheng();
    void didClickUpdateEvent();
    void didSelectCategory(const std::shared_ptr<KXMallCategoryInfo>& category);
    void shareProduct();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void didSortWithType(int type, bool ascend) override;
    void didFilterSettingFinished(const std::shared_ptr<KXProductFilterDataManeger>& data) override;
    void didUpdateFilterCondition(const std::shared_ptr<KXProductFilterDataManeger>& data) override;
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override;
    void checkVideoWithURL(const std::string& url) override;
    void didCheckBuyCarList() override;
    void didCloseShareSheet() override;

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;

private:
    // Writes the panel's state into the search; finished is "确定" (the category is then kept when
    // the panel names none).
    void applyFilter(const KXProductFilterDataManeger& state, bool finished);
    void showNull(const std::string& text, bool touchable);
    std::shared_ptr<RWBaseRequest> currentRequest() const;
};
