#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "mall/order/KXBuyCarViewDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"

class KXActivityCategory;
class KXGetActivityListRequest;
class KXNullView;
class KXProductListSummary;

// An activity's template page: one tall row per category of the activity, picture and name panel
// side by side, the sides swapping row by row.
class KXActivityTemplateViewController : public KXMallViewBaseController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public KXBuyCarViewDelegate {
    FND_CREATE(KXActivityTemplateViewController)
public:
    static constexpr const char* kEmptyText = "暂无鲜花信息";
    static constexpr const char* kNetworkText = "由于网络原因加载失败，请点击重新加载";

    ~KXActivityTemplateViewController() override;

    std::shared_ptr<KXGetActivityListRequest> getDataReq;
    std::vector<std::shared_ptr<KXProductListSummary>> dataSource;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXNullView> nullView;  // made on first use
    int64_t pageNumber = 1;
    bool isLoading = false;

    void setGetDataReq(const std::shared_ptr<KXGetActivityListRequest>& req) { getDataReq = req; }
    void viewDidLoad() override;

    void loadActivityList();
    void updateViewWithActivityData(const std::vector<std::shared_ptr<KXActivityCategory>>& data,
                                    const std::optional<fnd::Error>& error,
                                    const std::optional<std::string>& title = std::nullopt);
    void didClickUpdateEvent(ui::Control&);
    void didCheckBuyCarList() override;

    // A row's record: the category's name, picture and id in the places a product row reads.
    static std::shared_ptr<KXProductListSummary> rowOf(const KXActivityCategory& category);

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 160; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;

private:
    const std::shared_ptr<KXNullView>& ensureNullView();
};
