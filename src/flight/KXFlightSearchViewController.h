/*
 * Holds the conditions of one flight search and receives changes to them from its cells, the city
 * and date screens and the class picker, for each of which it is the delegate. The fields are the
 * single source of what the rows show: a callback writes a field, and a table reload brings it to
 * the screen. Both cities share one callback, so setOrgCity has to be set before a picker opens.
 * The cabin object is created while the view loads and is null before that.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Flight/KXCabins.h"
#include "HttpKit/Flight/KXFlightBuyTicketPrimeRateExplainInfoRequest.h"
#include "HttpKit/Flight/KXFlightCity.h"
#include "flight/KXFlightBaseViewController.h"
#include "flight/KXFlightCitySettingCell.h"
#include "flight/KXFlightCityViewController.h"
#include "flight/KXFlightDateSettingCell.h"
#include "flight/KXFlightDateViewController.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/TableView.h"

// A forward declaration is enough here, since the header only keeps a shared pointer to it.
class KXFlightSwitchView;

// "机票查询": one way or round trip, the two cities, the dates, the cabin class, and the fare
// explanation behind the banner; the search opens the day's flights. Every user may search.
class KXFlightSearchViewController : public KXFlightBaseViewController,
                                     public KXFlightCitySettingCellDelegate,
                                     public KXFlightCityViewControllerDelegate,
                                     public KXPickerToolViewDelegate,
                                     public KXFlightDateSettingCellDelegate,
                                     public KXFlightDateViewControllerDelegate,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    FND_CREATE(KXFlightSearchViewController)
public:
    KXFlightSearchViewController();
    ~KXFlightSearchViewController() override;

    // Decides which default date is filled in, which date screen is asked for and which mode the
    // list receives.
    bool isSingleWay = true;
    bool setOrgCity = true;  // which city an open picker chooses
    // Null until restored from the saved names or picked; a search needs both.
    std::shared_ptr<KXFlightCity> orgCity, dstCity;
    // backTime can hold a value in one-way mode as well, so test isSingleWay and not its presence.
    std::optional<std::string> startTime, backTime;  // "yyyy-MM-dd"
    // Its type is 0, 3 or 1 when set through the picker; cabinClassText gives the matching texts.
    std::shared_ptr<KXCabins> cabin;
    // Null until the class row is first tapped, then kept for the life of the screen.
    std::shared_ptr<KXPickerToolView> pickerView;
    // Unset until the explanation request succeeds.
    std::optional<std::string> air_tips;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXFlightSwitchView> switchView;
    std::shared_ptr<KXFlightBuyTicketPrimeRateExplainInfoRequest> explainRequest;
    bool loadingExplain = false;

    void loadView() override;
    void viewDidLoad() override;

    void initData();
    // Never replaces a date that is already set, so it can be called again after every switch of
    // mode.
    void setDefDateInfo();
    void getBuyTicketPrimeRateExplainInfo();
    void searchflight();
    void switchflightSingle();
    void bannerDidClicked();

    // KXFlightCitySettingCellDelegate
    void setflightOrgCity() override;
    // Opens the city picker for the destination; the answer comes later through didSelectCity.
    void setflightDstCity() override;
    void transformflightCity() override;
    // KXFlightCityViewControllerDelegate
    void didSelectCity(const std::shared_ptr<KXCountryInfo>& city) override;
    // KXFlightDateSettingCellDelegate
    void startDateSetting() override;
    void backDateSetting() override;
    // KXFlightDateViewControllerDelegate
    void didSelectStartDateWeek(const std::string& date, const std::string& week) override;
    // Answer of the date screen for a round trip; the weekday texts are not used.
    void didSelectStartDateSWeekBackDateBWeek(const std::string& start, const std::string& sWeek,
                                              const std::string& back, const std::string& bWeek) override;
    // KXPickerToolViewDelegate
    void selectComplete(KXPickerToolView& sheet) override;

    // Row 0 holds the cities, row 1 the dates and row 2 the cabin class; drawing and selection
    // both depend on this order.
    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // The class row's text of a cabin class code ("不限", "经济舱", "头等舱/商务舱"), nothing for others.
    static std::optional<std::string> cabinClassText(int32_t type);

private:
    // Common path of both date callbacks; the mode and the dates come from the fields, so only the
    // title is passed.
    void pushDateScreen(const std::string& title);
};
