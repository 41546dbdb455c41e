/*
 * Declares the hotel search page, which is data source and delegate of its own table and also
 * receives what is chosen on the screens and sheet it opens. The public fields are the page's
 * state, and the cells are filled from them on each reload, so a change becomes visible only after
 * one. The private helpers open those screens and measure the price row.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "hotel/KXHotelViewBaseController.h"
#include "hotel/search/KXCitySelectDelegate.h"
#include "hotel/search/KXConditionSettingDelegate.h"
#include "hotel/search/KXHotelConditionChangeDelegate.h"
#include "hotel/search/KXHotelLocationCell.h"
#include "hotel/search/KXHotelMainKeywordCell.h"
#include "hotel/search/RWDateSettingViewControllerDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXHotelCondition;
class KXLocateResultInfo;

// The hotel search page, the entry of the hotel business: the city (located, or picked), the
// stay, a keyword and the price and star summary; the search opens the result list with the
// page's one condition object. Its opener sets navbarTheme 2.
class KXHotelMainViewController : public KXHotelViewBaseController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::TextFieldDelegate,
                                  public ui::AlertViewDelegate,
                                  public KXCitySelectDelegate,
                                  public RWDateSettingViewControllerDelegate,
                                  public KXHotelConditionChangeDelegate,
                                  public KXHotelLocationCellV2Protocol,
                                  public KXConditionSettingDelegate {
    FND_CREATE(KXHotelMainViewController)
public:
    // Stands in the city row from the start of a location request until initCityInfo or a picked
    // city replaces it.
    static constexpr const char* kLocating = "定位中...";
    static constexpr const char* kDefaultCity = "深圳";
    static constexpr const char* kLocateFailed =
        "定位失败，您可以通过在设置中开启定位服务，开启WiFi，以提高定位成功率，或者选择城市查询";
    static constexpr const char* kWaitLocate = "定位中请稍后，您也可以选择城市查询";

    KXHotelMainViewController();

    // Null before loadView and again after a memory warning has dropped the view, hence the tests
    // before a reload.
    std::shared_ptr<ui::TableView> tableView;
    // Created in viewDidLoad and then kept. Its city is null while a location is awaited, so
    // cityInfo() has to be tested before use.
    std::shared_ptr<KXHotelCondition> searchCondition;
    // The text of the first row only. It can be a street address or the locating text, so the
    // searched city has to be taken from the condition.
    std::string cityCellDisplay = kDefaultCity;
    // Set by the locate button, and reset by a picked city or a failed location.
    bool searchNear = false;
    // Kept in the form dateFromString parses and the user defaults store; getDateDisplay makes the
    // shown form from it.
    std::string searchCheckInDate, searchCheckOutDate;
    std::string checkInWeedDay, checkOutWeedDay;
    // Nights between the two dates, or 0 when one of them cannot be parsed. It must be set
    // together with the dates and weekdays.
    int64_t checkDays = 0;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    void initDefDateInfo();
    static std::string getDateDisplay(const std::string& text);
    void initDefCondition();
    // A state of 200 or more counts as located, and a lower one as failed. Needs searchCondition
    // to be set.
    void initCityInfo(int state, const std::shared_ptr<KXLocateResultInfo>& info);
    void searchHotel(ui::Button& button);
    void searchHotelWithNear(bool near);

    void hotelLocationCellDidClickCityBtn() override;
    void hotelLocationCellDidClickLocateBtn() override;
    void didSelectCity(const std::shared_ptr<KXHotelCityInfo>& city) override;
    void didSelectCheckInDate(const std::string& checkIn, const std::string& checkInWeek, const std::string& checkOut,
                              const std::string& checkOutWeek) override;
    void hotelConditionChanged(KXHotelCondition& condition) override;
    void didSelectCondition(KXHotelCondition& condition, int64_t type) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Must agree with the row numbers used for cells, heights and taps.
    int numberOfRowsInSection(ui::TableView&, int) override { return 5; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;

private:
    std::shared_ptr<KXHotelMainKeywordCell> makePriceCell();
    void fillPriceCell(KXHotelMainKeywordCell& cell);
    // The price and star row is as high as its summary's lines.
    double priceRowHeight(double width);
    // A cell used only for measuring, made at the first summary that is not empty.
    std::shared_ptr<KXHotelMainKeywordCell> priceProbe;
    void openDateScreen();
    void openPriceSheet();
    void askLocation();
    void openKeywordScreen();
};
