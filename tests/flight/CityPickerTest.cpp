/*
 * Runs the city picker against the sandbox server and checks when it downloads the city list, what
 * it keeps and what it shows. In city mode an opening first asks for the list's version; the
 * reply, the stored version and the stored file together decide whether the list is fetched. Those
 * two stores outlive a picker, so tests open and close several pickers in a row to see the effect
 * of the earlier one. Request counts run on through a test, which is why many checks compare with
 * a count taken just before.
 */
#include <fstream>

#include "flight/FlightTestEnv.h"
#include "flight/KXFlightBaseViewController.h"
#include "flight/KXFlightCityViewController.h"
#include "kit/widgets/KXSectionIndexView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace {
// Records the cities handed over. respondsToDidSelectCity plays the part of an optional delegate
// method: with answers false the picker is told that nobody takes the choice.
struct PickedCities : KXFlightCityViewControllerDelegate {
    std::vector<std::shared_ptr<KXCountryInfo>> picked;
    bool answers = true;
    void didSelectCity(const std::shared_ptr<KXCountryInfo>& city) override { picked.push_back(city); }
    bool respondsToDidSelectCity() const override { return answers; }
};
}  // namespace

// The city picker: the versioned list, its sections and search, and the choice.
class CityPickerTest : public FlightTestEnv {
protected:
    // One delegate is shared by all openings of a test, so its picks add up.
    std::shared_ptr<PickedCities> delegate = std::make_shared<PickedCities>();
    std::shared_ptr<KXFlightCityViewController> picker;

    // Mode 1 lists cities and mode 2 countries. The base controller is shown once, as the root
    // below the picker, so that the picker can be popped and close() has somewhere to return to.
    // Delegate and mode are set before the push, because the push starts the loading.
    void open(int32_t mode = 1) {
        if (!nav) show(KXFlightBaseViewController::create());
        picker = KXFlightCityViewController::create();
        picker->delegate = delegate;
        picker->dataSoucreType = mode;
        nav->pushViewController(picker, false);
        // The version reply can lead to a list download, so the wait needs both flags clear and
        // not just the first.
        ASSERT_TRUE(untilSettled([&] { return !picker->loadingVersion && !picker->loadingList && loadingDone(); }));
    }
    // Pops the picker and drops the fixture's reference, so the next open() works with a new one
    // that has to load again. Stored version and file are left as they are.
    void close() {
        nav->popToRootViewController(false);
        picker.reset();
        driver().wait(0.5);
    }
    // Returns up to count city names of a section, in order. An unknown title gives an empty list,
    // and find() is used so that asking does not add the title to the picker's map.
    std::vector<std::string> section(const std::string& title, size_t count) {
        std::vector<std::string> names;
        auto it = picker->cityList.find(title);
        if (it == picker->cityList.end()) return names;
        for (size_t i = 0; i < it->second.size() && i < count; ++i)
            names.push_back(it->second[i]->countryName.value_or(""));
        return names;
    }
    double storedVersion() { return defaults().number(KXFlightCityViewController::kVersionKey); }
};

TEST_F(CityPickerTest, FirstOpeningDownloadsStoresAndListsHotCitiesFirst) {
    open();
    EXPECT_EQ(requestCount(kCityList), 1u);
    // The version is recorded once the download has succeeded; the failure tests below show it
    // staying at its fallback.
    EXPECT_EQ(storedVersion(), 20261201);
    ASSERT_TRUE(KXFlightCity::getAllCityflight());
    EXPECT_EQ(picker->title(), "选择城市");
    ASSERT_FALSE(picker->cityKeys.empty());
    EXPECT_EQ(picker->cityKeys[0], "热门");
    // Four names are compared, so the hot section may hold more.
    EXPECT_EQ(section("热门", 4), (std::vector<std::string>{"北京", "上海", "深圳", "广州"}));
    // A hot city also stands under its letter.
    auto b = section("B", 10);
    EXPECT_NE(std::find(b.begin(), b.end(), "北京"), b.end());
    EXPECT_TRUE(seen("热门"));
    EXPECT_TRUE(seen("北京"));
    close();

    // The same version again: the file's cities, no download.
    open();
    // Still 1 since the start of the test, so the second opening fetched nothing.
    EXPECT_EQ(requestCount(kCityList), 1u);
    EXPECT_EQ(picker->cityKeys[0], "热门");
    // Indexed by id, a hot city counts once although it stands in two sections.
    EXPECT_EQ(picker->cityIdDic.size(), sandboxCities().size());
}

TEST_F(CityPickerTest, VersionsDecideTheDownloadExactly) {
    struct Case {
        const char* name;
        // No value means the key is removed, so the picker meets the registered fallback.
        std::optional<double> stored;
        const char* served;
        bool downloads;
        double storedAfter;
    };
    // A download needs a served version above the stored one: 5 against 3 fetches nothing and
    // keeps 5. The exception is -100, which downloads although both sides are equal. 16777217 is
    // the first whole number a 32-bit float cannot hold; rounded to 16777216 it would equal the
    // stored version and the download would be skipped.
    const Case cases[] = {
        {"nothing stored yet", std::nullopt, "1", true, 1},
        {"the same version", 1, "1", false, 1},
        {"an older one", 5, "3", false, 5},
        {"-100 always downloads", -100, "-100", true, -100},
        {"one past single precision", 16777216, "16777217", true, 16777217},
        {"and stays exact", 16777217, "16777217", false, 16777217},
    };
    // The city file must exist, since a missing file forces a download by itself and would hide
    // what the versions decide.
    storeSandboxCities();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            defaults().setNumber(KXFlightCityViewController::kVersionKey, *c.stored);
        else
            defaults().remove(KXFlightCityViewController::kVersionKey);
        server->script(kVersion, versionReply(c.served), 1);
        size_t before = requestCount(kCityList);
        open();
        EXPECT_EQ(requestCount(kCityList) - before, c.downloads ? 1u : 0u);
        EXPECT_EQ(storedVersion(), c.storedAfter);
        // Holds for the cases without a download too, where the cities come from the stored file.
        EXPECT_FALSE(picker->cityKeys.empty());
        close();
    }
}

TEST_F(CityPickerTest, AFailedDownloadKeepsTheOldVersionAndIsTriedAgain) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
    };
    // The second reply arrives normally and has valid JSON; its status alone makes it a failure.
    const Case cases[] = {
        {"server error", sandbox::Scripted::http(500)},
        {"status 0 is not 200", sandbox::Scripted::withJson({{"status", 0}, {"data", fnd::Value::array()}})},
        {"dropped", sandbox::Scripted::drop()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the list is scripted to fail. The version request is answered as usual, so the
        // picker does get as far as the download.
        server->script(kCityList, c.reply, 1);
        open();
        EXPECT_EQ(alertMessage(), "获取城市列表失败");
        closeAlert();
        EXPECT_EQ(storedVersion(), -1);  // the registered fallback: nothing stored
        EXPECT_TRUE(picker->cityKeys.empty());
        EXPECT_FALSE(KXFlightCity::getAllCityflight());
        close();
    }
    // The next opening downloads again.
    size_t before = requestCount(kCityList);
    open();
    EXPECT_EQ(requestCount(kCityList) - before, 1u);
    EXPECT_EQ(storedVersion(), 20261201);
    EXPECT_FALSE(picker->cityKeys.empty());
}

TEST_F(CityPickerTest, AListThatCannotBeStoredIsShownAndFetchedAgain) {
    // A folder where the file goes: the list cannot be written.
    std::filesystem::create_directories(fnd::AppFolders::documents() / "flight_city.plist" / "in-the-way");
    open();
    EXPECT_FALSE(picker->cityKeys.empty());
    // The version is not recorded without a stored list, although the list was received and shown.
    EXPECT_EQ(storedVersion(), -1);
    close();
    size_t before = requestCount(kCityList);
    open();
    EXPECT_EQ(requestCount(kCityList) - before, 1u);
}

TEST_F(CityPickerTest, ALostFileIsFetchedAgainWhateverTheVersion) {
    open();
    close();
    // The version stays stored and still matches the served one, so the missing file is the sole
    // reason to download.
    std::filesystem::remove(fnd::AppFolders::documents() / "flight_city.plist");
    size_t before = requestCount(kCityList);
    open();
    EXPECT_EQ(requestCount(kCityList) - before, 1u);
    EXPECT_FALSE(picker->cityKeys.empty());
}

TEST_F(CityPickerTest, VersionRefusalsLeaveThePickerEmptyAndIdle) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* seamCall;  // "" when the app handles nothing centrally
    };
    // The first two statuses are passed to the app's central handling, which the recording seam
    // notes as a call. The other two end quietly, without the alert that a failed list download
    // shows.
    const Case cases[] = {
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), "loginOther:YES"},
        {"not a paid member", sandbox::Scripted::reply("918", ""), "showUpGrade"},
        {"refused", sandbox::Scripted::reply("300", "服务繁忙"), ""},
        {"transport failure", sandbox::Scripted::drop(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A call left from an earlier case could otherwise satisfy the search below.
        seam->calls.clear();
        server->script(kVersion, c.reply, 1);
        open();
        EXPECT_FALSE(picker->loadingVersion);
        EXPECT_TRUE(picker->cityKeys.empty());
        EXPECT_FALSE(alertShown());
        // The total for the whole test: no case gets past the version request.
        EXPECT_EQ(requestCount(kCityList), 0u);
        if (*c.seamCall) {
            EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), c.seamCall), seam->calls.end());
        }
        EXPECT_FALSE(hubShowing());
        close();
    }
}

TEST_F(CityPickerTest, SearchFindsByNamePinyinAndInitialsAndHandsTheCityOver) {
    open();
    auto field = picker->searchBar->textField();
    // Tapping the placeholder text must focus the field, which the typing below depends on.
    ASSERT_TRUE(tapText("输入城市名或拼音"));
    ASSERT_TRUE(field->isFirstResponder());
    struct Case {
        const char* typed;
        const char* first;
    };
    // Covers initials, full pinyin, a Chinese character and longer initials.
    const Case cases[] = {{"bj", "北京"}, {"chengdu", "成都"}, {"厦", "厦门"}, {"wlmq", "乌鲁木齐"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        while (field->hasText()) field->deleteBackward();
        ASSERT_TRUE(driver().typeText(c.typed));
        ASSERT_FALSE(picker->searchResults.empty());
        EXPECT_EQ(picker->searchResults[0]->countryName.value_or(""), c.first);
        EXPECT_FALSE(picker->resultsTableView->isHidden());
    }
    while (field->hasText()) field->deleteBackward();
    // The match is not fixed here; whatever city comes first is read from its row and compared
    // with the city handed over.
    ASSERT_TRUE(driver().typeText("xia"));
    auto cell = picker->resultsTableView->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    // Read before the tap, because choosing closes the picker.
    std::string name = cell->textLabel()->text();
    ASSERT_TRUE(driver().tap(*cell));
    ASSERT_TRUE(untilSettled([&] { return !delegate->picked.empty(); }));
    // The delegate receives the base type; in city mode the object must be a KXFlightCity.
    auto city = std::dynamic_pointer_cast<KXFlightCity>(delegate->picked[0]);
    ASSERT_TRUE(city);
    EXPECT_EQ(city->cityName.value_or(""), name);
    EXPECT_EQ(top<KXFlightCityViewController>(), nullptr);  // the picker closed
}

TEST_F(CityPickerTest, ADelegateThatTakesNoChoiceLeavesThePickerOpen) {
    delegate->answers = false;
    open();
    auto cell = picker->tableView->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver().tap(*cell));
    // A refused choice gives no event to wait for, so a fixed time lets a picker that wrongly
    // closes do so before the checks.
    driver().wait(1);
    EXPECT_TRUE(delegate->picked.empty());
    EXPECT_EQ(top<KXFlightCityViewController>(), picker);
}

TEST_F(CityPickerTest, CountriesHaveNoHotSection) {
    open(2);
    // Countries are listed without asking for a version.
    EXPECT_EQ(requestCount(kVersion), 0u);
    ASSERT_FALSE(picker->cityKeys.empty());
    EXPECT_EQ(std::find(picker->cityKeys.begin(), picker->cityKeys.end(), "热门"), picker->cityKeys.end());
    // With no hot section in front, the letters are in order from the first key on.
    EXPECT_TRUE(std::is_sorted(picker->cityKeys.begin(), picker->cityKeys.end()));
    auto z = section("Z", 5);
    EXPECT_NE(std::find(z.begin(), z.end(), "中国"), z.end());
}

// The big letter shows while the strip is touched and goes when the touch ends; the strip has its
// own column, so no row's arrow lies under it.
TEST_F(CityPickerTest, TheIndexLetterGoesWithTheTouchAndTheStripClearsTheArrows) {
    open();
    auto letter = driver().findByTestId("city-index-S");
    ASSERT_TRUE(letter);
    // The touch needs window coordinates, so the letter's centre is converted from its own space
    // first.
    auto touch = driver().touchDown(letter->convertRectTo(letter->bounds(), nullptr).center());
    driver().runLoop();
    EXPECT_EQ(picker->indexView->text(), "S");
    EXPECT_TRUE(picker->indexView->superview());
    driver().touchUp(touch);
    // Waits until the removal of the big letter has finished; the reason is printed if the app
    // stays busy.
    ASSERT_TRUE(driver().waitIdle()) << driver().busyReason();
    EXPECT_FALSE(picker->indexView->superview());
    // The touch on S also moved the list to that section.
    EXPECT_TRUE(seen("深圳"));
    auto strip = driver().findByTestId("city-index");
    ASSERT_TRUE(strip);
    // Strip, table and cells are compared in window coordinates, since their frames may belong to
    // different parents.
    const double rowsEnd = picker->tableView->convertRectTo(picker->tableView->bounds(), nullptr).maxX();
    EXPECT_GE(strip->convertRectTo(strip->bounds(), nullptr).x(), rowsEnd);
    for (const auto& cell : picker->tableView->visibleCells())
        EXPECT_LE(cell->convertRectTo(cell->bounds(), nullptr).maxX(), rowsEnd);
}
