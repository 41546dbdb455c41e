/*
 * Declares a paged flower table fed by one of two sources, which the opener picks by what it sets
 * before the view loads. The list, the page number and the two flags form the paging state shared
 * by loading, scrolling and the answer handler. The table has one row for each flower loaded so
 * far.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXActivityGoodsRequest.h"
#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "flower/KXFolwerViewBaseController.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

class KXNullView;
class KXTableViewFooterView;

// The flowers of one category, or of one promotional activity, ten a page in the server's order.
class KXFlowerSubListViewController : public KXFolwerViewBaseController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    FND_CREATE(KXFlowerSubListViewController)
public:
    KXFlowerSubListViewController();
    ~KXFlowerSubListViewController() override;

    // The id is used for the search and the name only for the title; both are read from
    // viewDidLoad on, so set them before the view loads.
    std::optional<std::string> categoryID, categoryName;
    // When set, this request is the source and categoryID is not used.
    std::shared_ptr<KXActivityGoodsRequest> getActiveDataReq;
    // The next page to ask for, not the last one shown.
    int64_t pageNumber = 1;
    // Starts true so that the first page may be asked for.
    bool hasMore = true;
    bool isLoading = false;
    std::shared_ptr<KXMallSearchGoodsRequest> categoryRequest;
    std::vector<std::shared_ptr<KXProductListSummary>> flowersList;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXNullView> nullView;

    void loadView() override;
    void viewDidLoad() override;

    void loadFlowerList();
    void reloadMoreData();
    void updateViewWithData(const std::optional<std::vector<std::shared_ptr<KXProductListSummary>>>& data,
                            const std::optional<fnd::Error>& error);

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(flowersList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 120; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
};
