#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "HttpKit/User/KXGetMessageRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

// "官方公告": the first page of the club's official notices, in the server's order.
class KXMessageViewController : public KXMallViewBaseController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
    FND_CREATE(KXMessageViewController)
public:
    ~KXMessageViewController() override;

    std::shared_ptr<ui::TableView> tableView;
    std::vector<KXMessageInfo> recommendList;
    int64_t page = 1;
    std::shared_ptr<KXGetMessageRequest> request;  // made on first use and kept
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;

    void getHomePageList();
    // An empty clear footer, so no separators show under the last row.
    void setExtraCellLineHidden(ui::TableView& table);

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(recommendList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
