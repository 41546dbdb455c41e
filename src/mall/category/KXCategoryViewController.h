/*
 * Holds the state of a two-column category page and the callbacks shared by both its tables.
 * Replies write categoryArray and the nodes in it, and the tables read them back. The chosen row
 * is not stored here but read from cateTable. updateViewWithData and updateSubcategory end the two
 * kinds of load, and both clear isLoading.
 */
#pragma once
#include <memory>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "kit/TabContainer.h"
#include "mall/category/KXCategorySubCell.h"
#include "mall/order/KXBuyCarViewDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"

class KXGoodCategoryRequest;
class KXMallCategoryInfo;
class KXNullView;

// The category tree in two columns: the top categories on the left; on the right the chosen one's
// banner and, per second-level category, a band with the grid of its children. A grid item opens
// its products. The list reloads once a day.
class KXCategoryViewController : public KXMallViewBaseController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public KXCategorySubCellDelegate,
                                 public KXBuyCarViewDelegate {
    FND_CREATE(KXCategoryViewController)
public:
    // Stores the time, in seconds since 1970, at which the last daily reload was started; removed
    // when a load leaves the page without a list.
    static constexpr const char* kUpdateTimeKey = "BrandDataUpdateTime";
    static constexpr const char* kNetworkText = "由于网络原因加载失败，请点击重新加载";
    static constexpr const char* kNoDataText = "暂无数据，敬请期待";
    // The right table starts where this width ends.
    static constexpr double kLeftWidth = 80;

    KXCategoryViewController();
    ~KXCategoryViewController() override;

    // The latest request of either kind; each load replaces it.
    std::shared_ptr<KXGoodCategoryRequest> categoryReqeust;
    std::shared_ptr<std::vector<std::shared_ptr<KXMallCategoryInfo>>> categoryArray;  // absent until a reply
    // While true, both load methods return without sending.
    bool isLoading = false;
    // Null until a load first leaves nothing to show.
    std::shared_ptr<KXNullView> nullView;
    // Null before viewDidLoad, which checkNeedUpdateData and selectedCategory allow for.
    std::shared_ptr<ui::TableView> cateTable, subTable;
    std::weak_ptr<TabContainer> baseViewController;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void loadCategoryList();
    // Fetches the children of one top category into its node; a null category is ignored.
    void loadCategorySublist(const std::shared_ptr<KXMallCategoryInfo>& category);
    void updateViewWithData(const std::shared_ptr<KXMallCategoryInfo>& root, const std::optional<fnd::Error>& error);
    void updateSubcategory(const std::shared_ptr<KXMallCategoryInfo>& category);
    void checkNeedUpdateData();
    std::shared_ptr<KXMallCategoryInfo> categoryForPath(const ui::IndexPath& ip) const;
    // Null when no row is selected or the selected row has no entry in the list.
    std::shared_ptr<KXMallCategoryInfo> selectedCategory() const;
    void didSelectSubCategoryAtIndex(const std::shared_ptr<KXMallCategoryInfo>& category, int64_t index) override;
    void didClickUpdateEvent(ui::Control& sender);
    void didCheckBuyCarList() override;

    int numberOfSectionsInTableView(ui::TableView& t) override;
    int numberOfRowsInSection(ui::TableView& t, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double heightForHeaderInSection(ui::TableView& t, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& t, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;

private:
    const std::shared_ptr<KXNullView>& nullViewMade();
    void categoryChosen(const std::shared_ptr<KXMallCategoryInfo>& category);
    void scrollSubTableToTop();
};
