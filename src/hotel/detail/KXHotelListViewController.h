/*
 * Declares the result list screen and the state its loading and scrolling share. The screen acts
 * as its table's data source and delegate and as the delegate of the filter, price and sort views,
 * whose callbacks lead to a new search. The conditions, dates and searchNear are read when a
 * request is sent, and the first one goes out in viewDidLoad, so they have to be set before the
 * view loads.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelListSummary.h"
#include "hotel/KXHotelViewBaseController.h"
#include "hotel/detail/KXHotelSortView.h"
#include "hotel/search/KXConditionSettingDelegate.h"
#include "hotel/search/KXHotelConditionChangeDelegate.h"
#include "hotel/search/KXHotelFilterViewController.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"

class KXHotelCondition;
class KXHotelSearchReuqest;
class KXNullView;
class KXTableViewFooterView;
class RWSegmentControl;

// The hotels found for the search page's condition, 20 a page as the member scrolls, with a
// bottom bar for the filter screen, the price and star sheet and the sort sheet. Any change of
// the conditions or the sort loads the list again from its first page.
class KXHotelListViewController : public KXHotelViewBaseController,
                                  public KXHotelFilterViewControllerDelegate,
                                  public KXHotelConditionChangeDelegate,
                                  public KXConditionSettingDelegate,
                                  public KXHotelSortDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    FND_CREATE(KXHotelListViewController)
public:
    // Compared with the error's domain to recognise a network failure; the member sees
    // kNetworkText instead.
    static constexpr const char* kNetworkFailure = "网络请求出现异常";
    static constexpr const char* kNetworkText = "由于网络原因加载失败，请点击重新加载";
    static constexpr const char* kNoHotels = "暂无酒店数据，请稍后再试";

    KXHotelListViewController();
    ~KXHotelListViewController() override;

    std::shared_ptr<ui::TableView> tableView;
    // Copied into the condition at each send, so it overrides the value held there.
    bool searchNear = false;
    std::string searchCheckInDate, searchCheckOutDate;
    std::shared_ptr<KXHotelCondition> condition;
    std::vector<std::shared_ptr<KXHotelListSummary>> hotelList;
    // The last page that brought records or, while a request runs, the page being asked for. It is
    // raised before the send and lowered again if the page brings nothing.
    int64_t pageNumber = 1;
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<RWSegmentControl> segmentBar;
    std::shared_ptr<KXTableViewFooterView> footer;
    std::shared_ptr<KXHotelSearchReuqest> request;
    bool loading = false;
    // Whether scrolling to the bottom may ask for another page; false until a page has brought
    // records.
    bool more = false;
    int32_t orderType = 1;
    double previousOffset = 0;
    bool toolBarShown = true;

    void loadView() override;
    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;
    void backToRootViewController() override;

    void loadDataSource();
    void sendHoletSearchRequest();
    // An absent list means failure and an empty one means no more records. Both leave existing
    // rows in place.
    void searchResultUpdate(const std::optional<std::vector<std::shared_ptr<KXHotelListSummary>>>& list,
                            const std::optional<fnd::Error>& error);
    void reloadMoreData();
    void setToolBarIsShow(bool show);
    void didchangeSelectValue(RWSegmentControl& bar);

    void hotelConditionChanged(KXHotelCondition& condition) override;
    void didSelectCondition(KXHotelCondition& condition, int64_t type) override;
    void searchConditionDidChange() override;
    void hotelSortViewDidSelectIndex(int64_t index) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(hotelList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // Fixed, because the cell's three text lines are placed at set distances and reach down to 71
    // at this height.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 75; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewDidEndDragging(ui::ScrollView& scroll, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scroll) override;

private:
    void buildViews();
    void showNull(const std::string& text, bool touchable);
    void nullTouched(ui::Control& control);
    // Raised at each send. Callbacks keep the number they were made with and do nothing to the
    // list once it differs.
    uint64_t generation_ = 0;
};
