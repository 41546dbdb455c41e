#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "kit/TabContainer.h"
#include "mall/order/KXBuyCarViewDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"

class KXMallHomeItem;
class KXMallStoreListRequest;
class KXNullView;
class KXTableViewFooterView;

// Asked to load the first page when the list has none yet.
class KXBrandLoadDataDelegate {
public:
    virtual ~KXBrandLoadDataDelegate() = default;
    virtual void startLoadData() = 0;
};

// The flagship stores ("旗舰店") as banner pictures, ten a page; a signed-in member's tap opens
// the store's products. The list reloads from its first page once a day.
class KXBrandViewController : public KXMallViewBaseController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public KXBrandLoadDataDelegate,
                              public KXBuyCarViewDelegate {
    FND_CREATE(KXBrandViewController)
public:
    static constexpr const char* kUpdateTimeKey = "StoreDataUpdateTime";
    static constexpr const char* kNetworkText = "由于网络原因加载失败，请点击重新加载";
    static constexpr const char* kEmptyText = "暂无旗舰店，";

    KXBrandViewController();
    ~KXBrandViewController() override;

    std::shared_ptr<std::vector<std::shared_ptr<KXMallHomeItem>>> storeList;  // made on the first stores
    int64_t pageNumber = 1;
    bool isLoading = false;
    bool hasMore = true;
    double prevContentOffsetY = 0;
    std::shared_ptr<KXMallStoreListRequest> storeRequest;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::weak_ptr<TabContainer> baseViewController;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void startLoadData() override;
    void loadStoreList();
    void reloadMoreData();
    void checkNeedUpdateData();
    void updateViewWithData(const std::optional<std::vector<std::shared_ptr<KXMallHomeItem>>>& stores,
                            const std::optional<fnd::Error>& error);
    void didClickUpdateEvent(ui::Control& sender);
    void didCheckBuyCarList() override;
    // The tab bar's first tab (the mall home), not the navigation root the home item goes back to.
    void showHomeTab(ui::Control& sender);

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    void scrollViewDidScroll(ui::ScrollView& sv) override;
    void scrollViewWillBeginDragging(ui::ScrollView& sv) override;
    void scrollViewDidEndDragging(ui::ScrollView& sv, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& sv) override;

private:
    const std::shared_ptr<KXNullView>& nullViewMade();
    bool dragging_ = false;
};
