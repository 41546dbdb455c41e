#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Flight/KXCabins.h"
#include "HttpKit/Flight/KXFlightCity.h"
#include "HttpKit/Flight/KXFlightListSummary.h"
#include "HttpKit/Flight/KXFlightSearchRequest.h"
#include "flight/KXFlightBaseViewController.h"
#include "flight/KXFlightDateUpdateView.h"
#include "flight/KXFlightListCell.h"
#include "platform/ui/TableView.h"

class RWSegmentControl;
class KXTableViewFooterView;

// The flights of one day between two cities, sorted by departure or by price, with the previous
// and the next day. A day's later pages load as the list is scrolled (or all of them before a
// sort), so a sort covers the whole day.
class KXFlightListViewController : public KXFlightBaseViewController,
                                   public KXFlightDateUpdateViewDeleage,
                                   public KXFlightListCellDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
    FND_CREATE(KXFlightListViewController)
public:
    KXFlightListViewController();
    ~KXFlightListViewController() override;

    std::shared_ptr<KXFlightCity> orgCity, dstCity;
    std::shared_ptr<KXCabins> cabin;
    std::optional<std::string> startDate, backDate;
    bool singleWay = false;

    std::vector<std::shared_ptr<KXFlightListSummary>> flightList;
    std::shared_ptr<KXFlightSearchRequest> searchRequest;
    bool timeAscendSort = true;
    bool priceAscendSort = false;
    bool priceSortUsed = false;
    int selectedSort = 0;  // 0 "起飞", 1 "价格"
    double lastOffsetY = 0;
    bool isLoading = false;
    int64_t loadedPages = 0;
    std::optional<int64_t> totalCount;
    bool loadAllPages = false;

    std::shared_ptr<KXFlightDateUpdateView> dateView;
    std::shared_ptr<RWSegmentControl> sortView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> footerView;

    void loadView() override;
    void viewDidLoad() override;

    void searchflight();
    void loadNextPage();
    bool hasMorePages() const;
    void sortFlights();
    void didchangeSelectValue(RWSegmentControl& control);
    void searchLastDayFlight() override;
    void searchNextDayFlight() override;
    // What a tap on a flight does; the return list refuses it.
    virtual void didSelectFlight(const std::shared_ptr<KXFlightListSummary>& flight);

    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(flightList.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;

protected:
    // The cabin classes asked for: "1" and "2" for first or business, else the class alone.
    fnd::Value cabinTypeArray() const;

private:
    void showResult(const std::optional<std::vector<std::shared_ptr<KXProductListSummary>>>& list,
                    const std::optional<fnd::Error>& error, bool firstPage);
    void moveDay(double seconds);
    void showSortBar(bool shown);
    void updateFooter();
};

// The return flights of a round trip: the same list for the reversed cities on the return day;
// a round trip cannot be booked in one order.
class KXFlightBackListViewController : public KXFlightListViewController {
    FND_CREATE(KXFlightBackListViewController)
public:
    std::shared_ptr<KXCabins> orgCabin;
    void didSelectFlight(const std::shared_ptr<KXFlightListSummary>& flight) override;
};
