/*
 * Declares a screen controller that is at once data source and delegate for a table, and delegate
 * for a search bar, alerts and drop-down menus, so their callbacks all land on one object and meet
 * in its fields. Two merchant arrays are held side by side, and shown() picks between them by
 * isSearch. Filter values, page position, views and requests are public fields, so code holding
 * the controller can change them without passing through a method.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/BusinessListInfo.h"
#include "HttpKit/Local/CategoryRequest.h"
#include "HttpKit/Local/SearchMerchantRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/TabContainer.h"
#include "local/merchant/DownMenuView.h"
#include "local/merchant/MerchantFilterInfo.h"
#include "platform/foundation/Error.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/MapView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

namespace ui {
// Forward declarations are enough here because these types are held only through shared_ptr; a
// source file that calls their members has to include their headers.
class Button;
class ImageView;
class RefreshFooter;
class SegmentedControl;
}  // namespace ui

// The local merchants as a list: a name search in the navigation bar, the city button beside
// it, three drop-down filters (category, area, sort) over merchants 20 a page, and the pay-code
// button. Presented by the map tab inside a navigation stack of its own.
class BusinessRootCtrl : public KXMallViewBaseController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public ui::SearchBarDelegate,
                         public ui::AlertViewDelegate,
                         public DownMenuViewDelegate {
    FND_CREATE(BusinessRootCtrl)
public:
    BusinessRootCtrl();
    ~BusinessRootCtrl() override;

    static constexpr int kPageSize = 20;
    static constexpr int kSearchPageSize = 100;
    // The sort labels are plain char pointers, so compare them as std::string; == between two
    // const char* compares addresses, not text.
    static constexpr const char* kSortNearest = "离我最近";
    static constexpr const char* kSortNewest = "最新发布";

    // Both arrays hold shared pointers, so copying an entry from one to the other shares the
    // merchant, and a change to it shows through both.
    std::vector<std::shared_ptr<BusinessListInfo>> businessListArray;
    std::vector<std::shared_ptr<BusinessListInfo>> searchResultData;
    std::vector<std::shared_ptr<categoryInfo>> dataSource;
    std::vector<std::shared_ptr<cityInfo>> cityDataSource;
    // No value and an empty string are different states here, so test for presence before reading
    // the name.
    std::optional<std::string> cityName;
    std::optional<std::string> tmpCityName;
    // The member's position; none where the member was not located.
    std::optional<ui::MapCoordinate> coor;
    int64_t categoryId = 0;
    int64_t areaId = 0;
    int64_t sort = 0;
    // Counting starts at 1, not 0, so a restart from the first page has to put back 1.
    int64_t pageNumber = 1;
    bool isNext = false;
    // Decides which array shown() returns. Setting it swaps the rows at once but redraws nothing
    // by itself, so the table needs a reload along with it.
    bool isSearch = false;
    int segmentIndex = 0;
    bool isCateFresh = false;
    bool isCityFresh = false;
    std::shared_ptr<DownMenuView> categoryView, cityView, sortView;
    std::shared_ptr<DownMenuView> tmpDownView;
    std::shared_ptr<ui::SegmentedControl> mySegmentControl;
    std::shared_ptr<ui::SearchBar> mySearchBar;
    std::shared_ptr<ui::Button> cityBtn;
    std::shared_ptr<ui::TableView> baseTableView;
    std::shared_ptr<ui::RefreshFooter> loadMoreFooter;
    std::shared_ptr<ui::ImageView> codeImageView;
    std::shared_ptr<ui::AlertView> cityAlert;
    std::shared_ptr<SearchMerchantRequest> mercantListRequest, searchMerchantRequest;
    std::shared_ptr<CategoryRequest> categoryRequest, cityRequest;
    // Weak, so this controller doesn't keep the container alive; lock it and check the result at
    // each use, as it is empty once the container has gone.
    std::weak_ptr<TabContainer> baseViewController;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backToRootViewController() override;

    void setNavBar();
    std::shared_ptr<ui::BarButtonItem> cityItem();
    void createMyQRCode();
    void myCode();
    void loginEvent();
    void getLocalBusinessList();
    void loadDate();
    void loadCategoryData();
    void loadCityAreaData();
    void setcategorySearchView();
    void sendRequest();
    // An absent list can be told from an empty one here, unlike in updateSearchData, whose plain
    // vector leaves the error as the sole sign of failure.
    void updateBusinessListData(const std::optional<std::vector<std::shared_ptr<BusinessListInfo>>>& list,
                                const std::optional<fnd::Error>& error);
    void searchMerchant(const std::string& text);
    void updateSearchData(const std::vector<std::shared_ptr<BusinessListInfo>>& list,
                          const std::optional<fnd::Error>& error);
    void cancelRequest();
    void openList(int index);
    void cityBtnAction();
    void setWithCity(const std::optional<std::string>& city);

    // DownMenuViewDelegate
    void selectedRowWithIndx(int index) override;
    void selectedRowWithObj(const std::shared_ptr<DownMenuItem>& obj) override;
    void selectedRowWithObjIsAll(const std::shared_ptr<DownMenuItem>& obj, bool isAll) override;
    void selectedRowWithItem(const std::string& item) override;
    // table
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // search
    bool searchBarShouldChangeTextInRange(ui::SearchBar&, size_t, size_t, const std::string&) override { return true; }
    void searchBarSearchButtonClicked(ui::SearchBar&) override;
    void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override;
    // alert
    void alertViewClickedButtonAtIndex(ui::AlertView&, int index) override;

private:
    void restartList();
    void setLoadMore(bool on);
    void showListState();
    void resetFilterLabels();
    // Returns a reference to the live member, not a copy, so a row index holds only while isSearch
    // and that array stay unchanged. Row 25 of a 40-entry list is out of range once a 3-entry
    // search result takes its place. Check the index against the size on each use.
    const std::vector<std::shared_ptr<BusinessListInfo>>& shown() const {
        return isSearch ? searchResultData : businessListArray;
    }
    // Four separate counters, so moving one on leaves the other three as they were.
    uint64_t listGeneration_ = 0, searchGeneration_ = 0, chainGeneration_ = 0, locateGeneration_ = 0;
    bool loadMoreOn_ = false;
};
