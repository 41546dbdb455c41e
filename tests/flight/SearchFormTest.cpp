/*
 * Drives the flight search form by taps and direct delegate calls, then checks what it shows, what
 * it stores in the defaults and what it hands to the result list. Stored cities and scripted
 * replies are put in place before the form is created, because it takes them up while opening. The
 * form sits in a member that the helpers share, so they act on whichever form was made last. The
 * expected dates are fixed and rest on the test clock standing at 2026-01-01.
 */
#include "core/DVDateFormatrer.h"
#include "flight/FlightTestEnv.h"
#include "flight/KXFlightBuyTicketGetPrimeRateExplainView.h"
#include "flight/KXFlightCityViewController.h"
#include "flight/KXFlightDateViewController.h"
#include "flight/KXFlightListViewController.h"
#include "flight/KXFlightSearchViewController.h"
#include "flight/KXFlightSwitchView.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

// The search form: remembered cities, default dates, modes, class, the fare note and the search.
class SearchFormTest : public FlightTestEnv {
protected:
    std::shared_ptr<KXFlightSearchViewController> form;

    // Returns void because the ASSERT macros need it. The wait accepts either the end of loading
    // or a prompt to dismiss, since some replies to the fare note request may end in a prompt.
    void open() {
        form = KXFlightSearchViewController::create();
        show(form);
        ASSERT_TRUE(untilSettled([&] { return !form->loadingExplain && (loadingDone() || askedToDismiss()); }));
    }
    // Taps the middle of the left half for 0 (one way) and of the right half for anything else
    // (round trip). For a switch 200 wide that is x = 50 or 150, converted because the tap is
    // given in window coordinates.
    void switchTo(int half) {
        auto sw = form->switchView;
        auto f = sw->bounds();
        auto p = sw->convertPointToWindow({half == 0 ? f.width() / 4 : f.width() * 3 / 4, f.height() / 2});
        driver().tapAt(p);
        driver().wait(0.5);
    }
    // Takes the row of the picker, not the class code. The choice takes effect through the confirm
    // button, so the tap on it is part of picking.
    void pickClass(int row) {
        ASSERT_TRUE(tapId("cabin-class"));
        driver().wait(0.5);
        ASSERT_TRUE(form->pickerView);
        ASSERT_TRUE(driver().pickRow(*form->pickerView->pickerView(), row));
        ASSERT_TRUE(tapText("确定"));
        driver().wait(0.5);
    }
};

TEST_F(SearchFormTest, FirstUseHasNoCitiesATomorrowDepartureAndAnyClass) {
    open();
    EXPECT_EQ(form->title(), "机票查询");
    EXPECT_FALSE(form->orgCity);
    EXPECT_FALSE(form->dstCity);
    EXPECT_EQ(labelText("start-date"), "2026-01-02");
    EXPECT_EQ(labelText("cabin-class"), "不限");
    EXPECT_TRUE(seen("出发城市"));
    EXPECT_TRUE(seen("搜 索"));
    // Both cities are missing here, yet the alert asks for the arrival: that end is checked before
    // the departure.
    ASSERT_TRUE(tapText("搜 索"));
    EXPECT_EQ(driver().alertText().find("温馨提示") != std::string::npos, true);
    EXPECT_EQ(alertMessage(), "请选择到达城市");
    ASSERT_TRUE(driver().answerAlert("知道了"));
}

TEST_F(SearchFormTest, RemembersTheCitiesChosenBefore) {
    // The remembered values are only names; the form needs the city list to turn them into cities.
    storeSandboxCities();
    struct Case {
        const char* name;
        std::optional<std::string> lastStart, lastCome;
        const char* from;
        const char* to;
        const char* message;  // of a search
    };
    // std::nullopt means the key is absent, while "" is stored as an empty string. An empty
    // message means both ends were found, so the loop runs no search for that case.
    const Case cases[] = {
        {"the current city stands in for the departure", std::nullopt, std::nullopt, "深圳", "", "请选择到达城市"},
        {"an empty last departure counts as none", "", "北京", "深圳", "北京", ""},
        {"both remembered", "上海", "成都", "上海", "成都", ""},
        {"a name no city begins with", "纽约", "北京", "", "北京", "请选择出发城市"},
    };
    // A registered default lies beneath stored values and is set once for the whole loop. In the
    // last case it does not step in: a stored name that matches no city leaves the departure
    // empty.
    defaults().registerDefaults({{"CurrentCity", "深圳"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An absent value has to be removed explicitly, or the one stored by the case before would
        // still be read.
        for (auto [key, value] : {std::pair{"LastStartCity", c.lastStart}, std::pair{"LastComeCity", c.lastCome}}) {
            if (value)
                defaults().setString(key, *value);
            else
                defaults().remove(key);
        }
        open();
        EXPECT_EQ(labelText("start-city"), c.from);
        EXPECT_EQ(labelText("arr-city"), c.to);
        if (*c.message) {
            ASSERT_TRUE(tapText("搜 索"));
            EXPECT_EQ(alertMessage(), c.message);
            ASSERT_TRUE(driver().answerAlert("知道了"));
        }
        nav.reset();
        form.reset();
    }
}

TEST_F(SearchFormTest, DatesFollowTheModeAndTheChoices) {
    open();
    switchTo(1);
    EXPECT_FALSE(form->isSingleWay);
    // Changing the mode leaves the departure as it was; only the return date is added.
    EXPECT_EQ(labelText("start-date"), "2026-01-02");
    EXPECT_EQ(labelText("back-date"), "2026-01-04");  // three days after today, not after the departure
    EXPECT_TRUE(seen("到达日期"));
    switchTo(1);  // the chosen half again: nothing changes
    EXPECT_FALSE(form->isSingleWay);
    switchTo(0);
    EXPECT_TRUE(form->isSingleWay);
    EXPECT_FALSE(driver().findByTestId("back-date"));

    // A one-way choice moves the return three days after it.
    form->didSelectStartDateWeek("2026-01-10", "周六");
    EXPECT_EQ(labelText("start-date"), "2026-01-10");
    // The return label exists only in round-trip mode, so the moved date can be read only after
    // switching: 10 January plus three days is 13 January.
    switchTo(1);
    EXPECT_EQ(labelText("back-date"), "2026-01-13");
    form->didSelectStartDateSWeekBackDateBWeek("2026-01-05", "周一", "2026-01-08", "周四");
    EXPECT_EQ(labelText("start-date"), "2026-01-05");
    EXPECT_EQ(labelText("back-date"), "2026-01-08");
}

TEST_F(SearchFormTest, DateHalvesOpenTheCalendarTitledByMode) {
    open();
    ASSERT_TRUE(tapId("start-date-button"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightDateViewController>() != nullptr; }));
    auto cal = top<KXFlightDateViewController>();
    EXPECT_EQ(cal->title(), "选择出发日期");
    EXPECT_TRUE(cal->singleWay);
    EXPECT_EQ(timeDescription(*cal->startDate), "2026-01-02");
    // Without going back, the next wait for a calendar would be met at once by this first one.
    nav->popViewController(false);
    driver().wait(0.5);
    switchTo(1);
    ASSERT_TRUE(tapId("back-date-button"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightDateViewController>() != nullptr; }));
    cal = top<KXFlightDateViewController>();
    EXPECT_EQ(cal->title(), "选择往返日期");
    EXPECT_FALSE(cal->singleWay);
    EXPECT_EQ(timeDescription(*cal->endDate), "2026-01-04");
}

TEST_F(SearchFormTest, ClassPickerMapsRowsToClassCodes) {
    open();
    struct Case {
        int row;
        const char* shown;
        int32_t type;
    };
    // Rows and codes run in different orders: row 1 gives 3 and row 2 gives 1. Row 0 comes last
    // because it is also the initial state, so picking it now proves a real change back.
    for (const Case& c : {Case{1, "经济舱", 3}, Case{2, "头等舱/商务舱", 1}, Case{0, "不限", 0}}) {
        SCOPED_TRACE(c.shown);
        pickClass(c.row);
        EXPECT_EQ(labelText("cabin-class"), c.shown);
        EXPECT_EQ(form->cabin->type, c.type);
    }
}

TEST_F(SearchFormTest, PickedCitiesAreRememberedAndAnExchangeIsNot) {
    storeSandboxCities();
    open();
    ASSERT_TRUE(tapId("start-city-button"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightCityViewController>() != nullptr; }));
    auto picker = top<KXFlightCityViewController>();
    // The picker may appear before its cities have loaded, and row {0, 0} needs a first section to
    // exist.
    ASSERT_TRUE(untilSettled([&] { return !picker->cityKeys.empty(); }));
    picker->didSelectRowAtIndexPath(*picker->tableView, {0, 0});  // "热门": 北京
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightSearchViewController>() != nullptr; }));
    EXPECT_EQ(labelText("start-city"), "北京");
    EXPECT_EQ(defaults().string("LastStartCity").value_or(""), "北京");
    // This flag decides which end the next chosen city fills. Clearing it and calling the delegate
    // picks the arrival without opening the picker again.
    form->setOrgCity = false;
    form->didSelectCity(city("深圳"));
    EXPECT_EQ(labelText("arr-city"), "深圳");
    EXPECT_EQ(defaults().string("LastComeCity").value_or(""), "深圳");

    ASSERT_TRUE(tapId("exchange-cities"));
    driver().wait(1);
    ASSERT_TRUE(form->orgCity);
    EXPECT_EQ(form->orgCity->cityName.value_or(""), "深圳");
    // The departure is shown on the left whichever label holds it.
    auto left = driver().findByText("深圳");
    auto right = driver().findByText("北京");
    ASSERT_TRUE(left && right);
    EXPECT_LT(left->frame().x(), right->frame().x());
    // The form now departs from 深圳, but the stored departure is still the city that was picked.
    EXPECT_EQ(defaults().string("LastStartCity").value_or(""), "北京");

    ASSERT_TRUE(tapText("搜 索"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightListViewController>() != nullptr; }));
    auto list = top<KXFlightListViewController>();
    // The search takes the cities as exchanged, not as remembered.
    EXPECT_EQ(list->orgCity->cityName.value_or(""), "深圳");
    EXPECT_EQ(list->dstCity->cityName.value_or(""), "北京");
    EXPECT_EQ(list->startDate.value_or(""), "2026-01-02");
    EXPECT_TRUE(list->singleWay);
}

TEST_F(SearchFormTest, TheBannerOpensTheFareNoteOnceItHasArrived) {
    // The delay leaves a span in which the form is on screen without its note. The last argument
    // limits the script to one request.
    server->script(kCopy, sandbox::Scripted::delayed(std::chrono::milliseconds(600)), 1);
    // open() would not do here, as it waits until the note request has ended.
    form = KXFlightSearchViewController::create();
    show(form);
    ASSERT_TRUE(tapId("fare-banner"));  // not there yet: nothing opens
    EXPECT_FALSE(driver().find<KXFlightBuyTicketGetPrimeRateExplainView>());
    ASSERT_TRUE(untilSettled([&] { return !form->loadingExplain && loadingDone(); }));
    EXPECT_EQ(sent(kCopy, "copywriting_key"), "air_tips");
    ASSERT_TRUE(tapId("fare-banner"));
    driver().wait(0.5);
    auto popup = driver().find<KXFlightBuyTicketGetPrimeRateExplainView>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->frame().height(), MainScreen::bounds().height());
    EXPECT_NE(form->air_tips.value_or("").find("机票价格说明"), std::string::npos);
    ASSERT_TRUE(tapId("fare-note-close"));
    driver().wait(0.5);
    EXPECT_FALSE(driver().find<KXFlightBuyTicketGetPrimeRateExplainView>());
}

TEST_F(SearchFormTest, AFailedFareNoteOnlyEndsTheLoading) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
    };
    const Case cases[] = {
        {"refused", sandbox::Scripted::reply("300", "服务繁忙")},
        {"not a paid member", sandbox::Scripted::reply("918", "")},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "")},
        {"not JSON", sandbox::Scripted::raw("<html>")},
        {"server error", sandbox::Scripted::http(500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted before open(), because the form asks for the note as it opens.
        server->script(kCopy, c.reply, 1);
        open();
        EXPECT_FALSE(form->loadingExplain);
        // A reply may leave a prompt on screen instead of simply ending the loading; then the
        // prompt must be dismissible, otherwise the loading display must be gone.
        if (askedToDismiss())
            EXPECT_TRUE(centralDismissed());
        else
            EXPECT_FALSE(hubShowing());
        EXPECT_FALSE(form->air_tips);
        ASSERT_TRUE(tapId("fare-banner"));
        EXPECT_FALSE(driver().find<KXFlightBuyTicketGetPrimeRateExplainView>());
        // Leftover alerts are cleared so that the next case sees only its own.
        ui::AlertView::removeAll();
        nav.reset();
        form.reset();
    }
}
