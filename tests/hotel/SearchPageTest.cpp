/*
 * Drives the hotel search page from locating the city to the list it opens, and checks that what
 * the member sees agrees with what the search sends. The state lies in three places: the page's
 * searchCondition, its searchNear flag and the stored defaults for city and dates. Tests change
 * one of them through taps, the calendar, the price sheet or the city picker, then compare the
 * rows shown with the fields of the request. Device position and stored dates must be set before
 * the step that reads them. The last two tests cover the bar's look across hotel screens and the
 * detail's date row.
 */
#include "HotelTestEnv.h"
#include "hotel/Screens.h"
#include "hotel/search/KXDateSettingViewController.h"
#include "hotel/search/KXHotelCitySelectViewController.h"
#include "hotel/search/KXHotelDetailDateInfoCell.h"
#include "hotel/search/KXHotelPriceConditionView.h"
#include "kit/KitImages.h"
#include "kit/ScreenRegistry.h"
#include "kit/widgets/KXCalendarScrollView.h"
#include "kit/widgets/RWCalendarDayView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"

// Finds the page's rows by their test ids and wraps the taps that several tests share.
class HotelSearchPageTest : public HotelTestEnv {
protected:
    std::string cityRow() { return labelText("hotel.city"); }
    std::string nights() { return labelText("hotel.nights"); }
    // Null when no view has this id or the view is not a text field.
    std::shared_ptr<ui::TextField> field(const char* id) {
        return std::dynamic_pointer_cast<ui::TextField>(driver().findByTestId(id));
    }
    // Ends once the push has had time to run, not when the list has loaded; callers that read the
    // request wait for that themselves.
    void search() {
        ASSERT_TRUE(tapId("hotel.search"));
        driver().wait(0.5);
    }
    // Brings the day into view and taps it. The answer is false when the calendar has no cell for
    // the date; the date settings screen must be on top.
    bool tapDay(const std::string& date) {
        auto cell = std::dynamic_pointer_cast<RWCalendarDayView>(driver().findByTestId("hotelday." + date));
        if (!cell) return false;
        auto screen = top<KXDateSettingViewController>();
        gfx::Rect r = cell->convertRectTo(cell->bounds(), screen->calendarView->scrollView.get());
        // Leaves 100 points above the day: one at 850 scrolls to 750, while one at 60 would give
        // -40 and stays at 0.
        screen->calendarView->scrollView->setContentOffset({0, std::max(0.0, r.y() - 100)});
        // Lets the new offset take effect, so that the tap meets the cell where it now stands.
        driver().runLoop();
        return driver().tap(*cell);
    }
};

TEST_F(HotelSearchPageTest, TheLocatedCityFillsTheRowAndTheCondition) {
    auto page = openSearchPage();
    EXPECT_EQ(cityRow(), "深圳");
    EXPECT_EQ(page->searchCondition->cityInfo()->cityId, kShenzhenId);
    // Being located in a city is not a nearby search; the flag stays off until "我的位置" is tapped.
    EXPECT_FALSE(page->searchNear);
    EXPECT_EQ(page->title(), "酒店");
    EXPECT_EQ(page->navbarTheme, 2u);
    EXPECT_EQ(driver().drawnTextFault("* 酒店数据由携程、艺龙联合提供"), "");
    // The newer city list comes with the page.
    EXPECT_TRUE(until([&] { return KXHotelCityInfo::getWithCityName("拉萨") != nullptr; }));
    // A city known from the newer list shows that the list has arrived, and one request was enough
    // for it.
    EXPECT_EQ(requestCount(kCityListPath), 1u);

    // Opened again, the cached address answers at once, without locating.
    nav.reset();
    auto again = KXHotelMainViewController::create();
    show(again);
    EXPECT_EQ(again->cityCellDisplay, "深圳");
}

TEST_F(HotelSearchPageTest, AFailedLocationFallsBackToShenzhenAndOffersThePicker) {
    // Planted before the page opens, because opening it starts the locating.
    sdk::DevicePosition::shared().failure = fnd::Error{"定位失败", 1};
    auto page = openSearchPage();
    EXPECT_EQ(cityRow(), "深圳");
    EXPECT_EQ(alertMessage(), KXHotelMainViewController::kLocateFailed);
    // The fallback must reach the condition as well as the row, or a search would go out without a
    // city.
    EXPECT_EQ(page->searchCondition->cityInfo()->cityId, kShenzhenId);
    ASSERT_TRUE(driver().answerAlert("取消"));
    driver().wait(0.5);
    EXPECT_EQ(top<KXHotelMainViewController>(), page);

    // Called directly, without a city, this raises the alert a second time on the same page, so
    // that its other answer can be tried: 取消 stayed here, 选择城市 opens the picker.
    page->initCityInfo(100, nullptr);
    ASSERT_TRUE(driver().answerAlert("选择城市"));
    EXPECT_TRUE(untilSettled([&] { return top<KXHotelCitySelectViewController>() != nullptr; }));
}

TEST_F(HotelSearchPageTest, MyPositionWaitsThenSearchesNearby) {
    auto page = openSearchPage();
    // The device has moved on; the next answer comes from a fresh location.
    sdk::DevicePosition::shared().coordinate = {23.129110, 113.264385};
    // "我的位置" while a keyword is still being typed drops the keyword too.
    fill("关键字/位置/品牌/酒店名", "君悦");
    // From here until the new position arrives the page is between two cities; the checks up to
    // the alert must run before that answer comes in.
    ASSERT_TRUE(tapId("hotel.locate"));
    EXPECT_EQ(field("hotel.keyword")->text(), "");
    EXPECT_FALSE(page->searchCondition->keyword.has_value());
    EXPECT_TRUE(page->searchNear);
    EXPECT_EQ(page->cityCellDisplay, "定位中...");
    // The old city is dropped at once, so that a search made now cannot go out with it.
    EXPECT_EQ(page->searchCondition->cityInfo(), nullptr);
    // A search while the position is still awaited must raise the alert and open no list.
    page->searchHotelWithNear(true);
    EXPECT_EQ(alertMessage(), KXHotelMainViewController::kWaitLocate);
    EXPECT_EQ(top<KXHotelMainViewController>(), page);
    ASSERT_TRUE(driver().answerAlert("取消"));
    ASSERT_TRUE(until([&] { return page->searchCondition->cityInfo() != nullptr; }));
    driver().wait(0.5);
    // The row shows the whole address found, while the condition holds the id of its city,
    // Guangzhou.
    EXPECT_EQ(cityRow(), "广东省广州市天河区天河路208号");
    EXPECT_EQ(page->searchCondition->cityInfo()->cityId, kGuangzhouId);
    search();
    ASSERT_TRUE(untilSettled([&] {
        auto l = top<KXHotelListViewController>();
        return l && !l->loading;
    }));
    EXPECT_TRUE(top<KXHotelListViewController>()->searchNear);
    auto ex = expandedSent();
    EXPECT_EQ(ex["cityId"], kGuangzhouId);
    EXPECT_EQ(ex["distance"], "2.000000");
    // Compares the first four characters, so the digits after "23.1" may differ from the 23.129110
    // the device gave.
    EXPECT_EQ(ex["latitude"].get<std::string>().substr(0, 4), "23.1");
    EXPECT_FALSE(sentHas(kSearchPath, "keyword")) << sent(kSearchPath, "keyword");
}

// Starts from a finished nearby search, so the flag is truly on before the pick has to turn it
// off.
TEST_F(HotelSearchPageTest, APickedCityEndsTheNearbySearch) {
    auto page = openSearchPage();
    ASSERT_TRUE(tapId("hotel.locate"));
    ASSERT_TRUE(until([&] { return page->searchCondition->cityInfo() != nullptr; }));
    driver().wait(0.5);
    EXPECT_TRUE(page->searchNear);
    ASSERT_TRUE(tapId("hotel.city"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelCitySelectViewController>() != nullptr; }));
    // The picker may be on top before its cities are listed, so the tap waits for the name as
    // well.
    ASSERT_TRUE(untilSettled([&] { return driver().findByText("广州") != nullptr; }));
    ASSERT_TRUE(tapText("广州"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelMainViewController>() != nullptr; }));
    EXPECT_EQ(cityRow(), "广州");
    EXPECT_FALSE(page->searchNear);
    // The picked city is also stored as the default city.
    EXPECT_EQ(defaults().string("kHotelDefCity"), "广州");
    search();
    ASSERT_TRUE(untilSettled([&] {
        auto l = top<KXHotelListViewController>();
        return l && !l->loading;
    }));
    EXPECT_FALSE(top<KXHotelListViewController>()->searchNear);
    EXPECT_EQ(expandedSent()["cityId"], kGuangzhouId);
    // A leftover distance would still limit the search to the surroundings, so the field must be
    // gone and not merely zero.
    EXPECT_FALSE(expandedSent().contains("distance"));
}

TEST_F(HotelSearchPageTest, TheRememberedStayIsUsedWhileItLiesAhead) {
    // The first two dates are what was stored; the rest is what the page must then show.
    struct Row {
        const char *in, *out;
        const char *shownIn, *shownOut, *nights;
    };
    // Today is 2026-01-01 (a Thursday).
    for (const Row& row : {Row{"2026-01-02", "2026-01-03", "01月02日", "01月03日", "共1晚"},
                           Row{"2026-01-10", "2026-01-13", "01月10日", "01月13日", "共3晚"},
                           Row{"2026-01-01", "2026-01-05", "01月01日", "01月02日", "共1晚"},
                           Row{"2025-12-20", "2025-12-22", "01月01日", "01月02日", "共1晚"}}) {
        // Stored before the page is opened anew, since it takes up the dates on opening.
        defaults().setString("HotelCheckInDate", row.in);
        defaults().setString("HotelCheckOutDate", row.out);
        nav.reset();
        openSearchPage();
        SCOPED_TRACE(row.in);
        EXPECT_TRUE(driver().findByText(row.shownIn));
        EXPECT_TRUE(driver().findByText(row.shownOut));
        // The first two stays begin after today and are kept: the 10th to the 13th makes 3 nights.
        // One that begins today or lies in the past gives way to today and tomorrow, hence one
        // night in both.
        EXPECT_EQ(nights(), row.nights);
        EXPECT_EQ(defaults().string("HotelCheckInDate"), row.in);  // never rewritten by the default
    }
    // The page of the last row is still open and shows the default stay, Thursday the 1st to
    // Friday the 2nd.
    EXPECT_TRUE(driver().findByText("周四"));
    EXPECT_TRUE(driver().findByText("周五"));
    EXPECT_EQ(KXHotelMainViewController::getDateDisplay("2015-09-03"), "09月03日");
    // A date in another form is handed back unchanged.
    EXPECT_EQ(KXHotelMainViewController::getDateDisplay("2015/09/03"), "2015/09/03");
}

TEST_F(HotelSearchPageTest, PickingAStayOnTheCalendar) {
    openSearchPage();
    ASSERT_TRUE(tapText("入住时间"));
    ASSERT_TRUE(untilSettled([&] { return top<KXDateSettingViewController>() != nullptr; }));
    EXPECT_EQ(top<KXDateSettingViewController>()->title(), "选择入住时间");
    // The days are tapped in reverse, the 12th and then the 10th. The earlier one becomes the
    // arrival, so the stay runs from the 10th to the 12th and counts 2 nights.
    ASSERT_TRUE(tapDay("2026-01-12"));
    ASSERT_TRUE(tapDay("2026-01-12"));  // the same day again: still open
    EXPECT_TRUE(top<KXDateSettingViewController>());
    ASSERT_TRUE(tapDay("2026-01-10"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelMainViewController>() != nullptr; }));
    EXPECT_TRUE(driver().findByText("01月10日"));
    EXPECT_TRUE(driver().findByText("01月12日"));
    EXPECT_EQ(nights(), "共2晚");
    // The pick is stored under the same two keys from which the page restores a remembered stay.
    EXPECT_EQ(defaults().string("HotelCheckInDate"), "2026-01-10");
    EXPECT_EQ(defaults().string("HotelCheckOutDate"), "2026-01-12");
    search();
    ASSERT_TRUE(untilSettled([&] {
        auto l = top<KXHotelListViewController>();
        return l && !l->loading;
    }));
    EXPECT_EQ(expandedSent()["startDate"], "2026-01-10");
    EXPECT_EQ(expandedSent()["endDate"], "2026-01-12");
}

TEST_F(HotelSearchPageTest, ThePriceFieldOpensTheSheetAndItsClearEmptiesBoth) {
    auto page = openSearchPage();
    auto price = field("hotel.priceStar");
    ASSERT_TRUE(price);
    ASSERT_TRUE(driver().tap(*price));
    driver().wait(0.5);
    // The field only looks like an input here: a tap opens the sheet and must leave it without
    // focus.
    EXPECT_FALSE(price->isFirstResponder());
    auto sheet = driver().find<KXHotelPriceConditionView>();
    ASSERT_TRUE(sheet);
    // Button 2 is the band ¥150-¥300 and button 3 the four-star level; the summary joins both with
    // "、".
    ASSERT_TRUE(driver().tap(*sheet->priceBtn[2]));
    ASSERT_TRUE(driver().tap(*sheet->levelBtn[3]));
    ASSERT_TRUE(tapText("确定"));
    driver().wait(0.5);
    EXPECT_EQ(price->text(), "¥150-¥300、四星级/高档");

    ASSERT_TRUE(price->clearButton());
    ASSERT_TRUE(driver().tap(*price->clearButton()));
    driver().wait(0.5);
    EXPECT_EQ(price->text(), "");
    // Emptying the text is not enough: price and stars must leave the condition too, or the next
    // search would still filter by them.
    EXPECT_EQ(page->searchCondition->hotelPrice, nullptr);
    EXPECT_TRUE(page->searchCondition->hotelStars.empty());
}

// The widest price band with every star level is longer than the row: the row grows for the lines
// the summary takes and reads it whole on both screens; cleared, it is one line again.
TEST_F(HotelSearchPageTest, TheLongestPriceAndStarSummaryIsReadWholeOverTheLinesItTakes) {
    const std::string summary = "¥601-¥1000、二星以及以下/经济、三星级/舒适、四星级/高档、五星/豪华";
    // Runs the whole course on each screen size, as the room for the text, and with it the number
    // of lines, depends on the width.
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        auto page = openSearchPage();
        auto price = field("hotel.priceStar");
        ASSERT_TRUE(price);
        ASSERT_TRUE(driver().tap(*price));
        driver().wait(0.5);
        auto sheet = driver().find<KXHotelPriceConditionView>();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(driver().tap(*sheet->priceBtn[5]));
        // Levels 1 to 4 are chosen together, which gives the summary its four star parts; button 0
        // is left alone.
        for (size_t star = 1; star <= 4; ++star) ASSERT_TRUE(driver().tap(*sheet->levelBtn[star]));
        ASSERT_TRUE(tapText("确定"));
        driver().wait(0.5);
        EXPECT_EQ(price->text(), summary);
        EXPECT_EQ(driver().drawnTextFault(summary), "");
        EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
        // Row 3 of section 0 is the price and star row. It is 44 high with one line, as checked
        // after clearing, so more than 60 means that it has grown.
        auto row = page->tableView->cellForRowAtIndexPath({0, 3});
        ASSERT_TRUE(row);
        EXPECT_GT(row->frame().height(), 60) << "the summary takes more than one line";
        EXPECT_EQ(driver().drawnTextFault("搜索"), "") << "the search button moves down with the row";

        ASSERT_TRUE(driver().tap(*price->clearButton()));
        driver().wait(0.5);
        // The cell is fetched again, because the one held above may no longer be the one shown
        // after the row changes its height.
        EXPECT_EQ(page->tableView->cellForRowAtIndexPath({0, 3})->frame().height(), 44);
        EXPECT_EQ(driver().drawnTextFault("价格/星级"), "");
    }
}

TEST_F(HotelSearchPageTest, AKeywordStillBeingTypedIsSearched) {
    openSearchPage();
    fill("关键字/位置/品牌/酒店名", "君悦");
    ASSERT_TRUE(tapId("hotel.search"));
    // The result is left unchecked: whether the button can still be hit during the push does not
    // matter, as long as no second list follows.
    tapId("hotel.search");  // a second tap during the push opens nothing more
    driver().wait(0.5);
    // Two screens are the search page and a single list; a second push would make three.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    ASSERT_TRUE(untilSettled([&] {
        auto l = top<KXHotelListViewController>();
        return l && !l->loading;
    }));
    EXPECT_EQ(sent(kSearchPath, "keyword"), "君悦");
    EXPECT_TRUE(driver().findByTextContaining("君悦"));
}

TEST_F(HotelSearchPageTest, ChangesMadeOnTheListShowWhenThePageReturns) {
    auto page = openSearchPage();
    search();
    ASSERT_TRUE(untilSettled([&] {
        auto l = top<KXHotelListViewController>();
        return l && !l->loading;
    }));
    // Changes the condition while the list covers the page, past the page's own controls. The new
    // text can therefore appear only if the page reads its condition again on return.
    page->searchCondition->hotelPrice = KXHotelPrice::hotelPriceWithPriceLevel(6);
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_EQ(field("hotel.priceStar")->text(), "¥1000以上");
}

TEST_F(HotelSearchPageTest, HotelScreensKeepTheBlueBarUnlessTheirCreatorChoseAnother) {
    // The bar as the member sees it: its background picture, read a few rows down.
    auto barLooksLike = [&](const char* picture) {
        // Compares the height and one pixel at the left edge, halfway down. That settles which
        // picture is drawn as long as the two differ there, which the ASSERT below makes sure of.
        const gfx::Image& drawn = nav->navigationBar()->backgroundImage();
        const gfx::Image expected = kitImage(picture);
        return !drawn.isNull() && drawn.pixelHeight() == expected.pixelHeight() &&
               drawn.pixel(0, drawn.pixelHeight() / 2) == expected.pixel(0, expected.pixelHeight() / 2);
    };
    ASSERT_FALSE(kitImage("navbar_bg_128_blue").pixel(0, 64) == kitImage("navbar_bg_128").pixel(0, 64));
    // Without a theme the list is left as created, so its own default shows. Condition and dates
    // are set before show(), which starts the loading awaited at the end.
    auto showList = [&](std::optional<uint64_t> theme) {
        auto list = KXHotelListViewController::create();
        if (theme) list->navbarTheme = *theme;
        list->condition = conditionIn("深圳");
        list->searchCheckInDate = "2026-01-05";
        list->searchCheckOutDate = "2026-01-06";
        nav.reset();
        show(list);
        EXPECT_TRUE(untilSettled([&] { return !list->loading; }));
    };
    showList(std::nullopt);
    EXPECT_TRUE(barLooksLike("navbar_bg_128_blue"));
    showList(1);  // a creator with the mall's look
    EXPECT_TRUE(barLooksLike("navbar_bg_128"));
    EXPECT_FALSE(barLooksLike("navbar_bg_128_blue"));

    // Other features open the search page by name, with their own theme or none.
    ScreenRegistry::shared().reset();
    registerHotelScreens();
    // A theme in the parameters must win, and empty parameters must leave the blue bar.
    for (auto [params, picture] : {std::pair{fnd::Value{{"navbarTheme", 1}}, "navbar_bg_128"},
                                   std::pair{fnd::Value::object(), "navbar_bg_128_blue"}}) {
        // The registry makes screens by name, so the cast also checks that the name leads to the
        // search page's type.
        auto made = std::dynamic_pointer_cast<KXHotelMainViewController>(
            ScreenRegistry::shared().make("KXHotelMainViewController", params));
        ASSERT_TRUE(made);
        nav.reset();
        show(made);
        // The page starts locating when shown; waiting for that to end keeps it from running on
        // into the next round.
        EXPECT_TRUE(untilSettled([&] { return made->cityCellDisplay != KXHotelMainViewController::kLocating; }));
        EXPECT_TRUE(barLooksLike(picture)) << picture;
    }
    // The registry is shared across tests, so the registrations made here are taken out again.
    ScreenRegistry::shared().reset();
}

// The refused values come after good ones, so that the labels show both things: a whole date is
// taken, and a partial or empty one leaves the last date standing.
TEST_F(HotelSearchPageTest, TheDetailsDateRowTakesOnlyWholeDates) {
    auto made = std::make_shared<KXHotelDetailDateInfoCell>(ui::TableViewCellStyle::Default, "date");
    auto& cell = *made;
    cell.setCheckInDate("2026-01-05");
    cell.setCheckOutDate("2026-01-07");
    cell.setCheckInDate("01-06");  // five characters: not a date
    cell.setCheckOutDate("");
    EXPECT_EQ(cell.checkInLabel->text(), "入住 2026-01-05");
    EXPECT_EQ(cell.checkOutLabel->text(), "离店 2026-01-07");
}
