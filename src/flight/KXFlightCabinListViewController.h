/*
 * Declares the screen that lists a flight's cabins and leads on to booking. Whoever opens it fills
 * in the summary, date and type before the view loads, since loading reads them for the header and
 * the request. The class is its own table data source and delegate, and also receives the rules
 * popup's book tap.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "HttpKit/Flight/KXFlightListSummary.h"
#include "HttpKit/Flight/KXGetFlightDetailReq.h"
#include "flight/KXFightCabinRTRulesView.h"
#include "flight/KXFlightBaseViewController.h"
#include "flight/KXFlightListCell.h"
#include "platform/ui/TableView.h"

// A forward declaration is enough for the shared pointer below; the full type is needed only where
// the view is created and filled.
class KXFlightSummaryView;

// "航班仓位选择": one flight with its bookable cabins; a cabin opens its rules, whose book button
// opens the order form.
class KXFlightCabinListViewController : public KXFlightBaseViewController,
                                        public KXFlightListCellDelegate,
                                        public KXFightCabinRTRulesViewDelegate,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
    FND_CREATE(KXFlightCabinListViewController)
public:
    KXFlightCabinListViewController();
    ~KXFlightCabinListViewController() override;

    std::shared_ptr<KXFlightListSummary> flightSummary;
    std::optional<std::string> startDate;
    int32_t type = 0;
    // Null until the request succeeds. A value set before the view loads suppresses the request.
    std::shared_ptr<KXFlightDetailInfo> flightDetail;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXFlightSummaryView> summaryView;
    // Kept so that a new fetch or the destructor can cancel it.
    std::shared_ptr<KXGetFlightDetailReq> detailRequest;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;

    void getFlightDetailInfo();
    void updateFlightDetailWidthSummary();
    void updateCabinPriceFinished();
    void rulesViewDidClickBuyWithCabins(const std::shared_ptr<KXFlightSKU>& cabin) override;

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Leaves room for the cell's lowest label, which ends 56 points down when cash back is shown.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 60; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};
