/*
 * Drives the city picker through taps and typed text and checks its sections, its search, its
 * index strip and the city it hands back. Cities come from a stored file, and opening the picker
 * first asks the server for a newer list, then shows whatever the file holds. The fixture shows a
 * plain root page; open() pushes a picker with the recording delegate on top and returns once
 * loading has ended. A test that wants its own cities must call useCities() before open(), because
 * the opening reads both the file and the stored version.
 */
#include "HotelTestEnv.h"
#include "hotel/HotelFiles.h"
#include "hotel/search/KXHotelCitySelectViewController.h"
#include "kit/widgets/KXSectionIndexView.h"

namespace {

// Stays null until a row is chosen, which is what the tests wait on.
struct PickSeen : KXCitySelectDelegate {
    std::shared_ptr<KXHotelCityInfo> city;
    void didSelectCity(const std::shared_ptr<KXHotelCityInfo>& c) override { city = c; }
};

}  // namespace

class HotelCityPickerTest : public HotelTestEnv {
protected:
    std::shared_ptr<PickSeen> seen = std::make_shared<PickSeen>();
    std::shared_ptr<KXHotelCitySelectViewController> picker;

    void SetUp() override {
        HotelTestEnv::SetUp();
        show(ui::ViewController::create());
    }
    // A small city file the server's list does not replace (the stored version is current).
    void useCities(const char* json) {
        // An ASSERT in a void helper ends just the helper, so the calling test runs on after a
        // failure here.
        ASSERT_TRUE(hotelfiles::writeDocument("hotel_city.plist", *fnd::json::parse(json)));
        defaults().setInteger("hotelCityVersion", 20161201);
    }
    void open() {
        picker = KXHotelCitySelectViewController::create();
        picker->delegate = seen;
        nav->pushViewController(picker, false);
        // The sections must be read after this wait, as a refresh under way may still replace
        // them.
        ASSERT_TRUE(untilSettled([&] { return !picker->loading; }));
    }
    // A key without a section gives an empty list here, not a failure.
    std::vector<std::string> sectionOf(const std::string& key) {
        std::vector<std::string> names;
        for (auto& c : picker->cityList[key]) names.push_back(c->cityName);
        return names;
    }
};

TEST_F(HotelCityPickerTest, HotCitiesFirstByRankThenLettersWithHashFirst) {
    useCities(R"([{"cityList":[{"id":"1","name":"厦门","hot":"3","english_name":"xiamen"},
                               {"id":"2","name":"北京","hot":"9","english_name":"beijing"},
                               {"id":"3","name":"123","hot":"0"},
                               {"id":"4","name":"杭州","hot":"5"},
                               {"id":"5","name":"安庆","hot":"0","english_name":"anqing"}]}])");
    open();
    // 杭州 has no english_name and gets its H from the Chinese name; "123" has no letter and goes
    // under "#".
    EXPECT_EQ(picker->cityKeys, (std::vector<std::string>{"热门", "#", "A", "B", "H", "X"}));
    // Ranks 9, 5 and 3 give this order; 安庆 has rank 0 and stays out.
    EXPECT_EQ(sectionOf("热门"), (std::vector<std::string>{"北京", "杭州", "厦门"}));
    EXPECT_EQ(sectionOf("B"), (std::vector<std::string>{"北京"}));  // also in its letter's section
    EXPECT_EQ(picker->title(), "选择城市");
    EXPECT_EQ(driver().drawnTextFault("热门"), "");
    EXPECT_EQ(driver().drawnTextFault("厦门"), "");

    // With no city ranked above 0, the hot section and its key are gone altogether.
    useCities(R"([{"cityList":[{"id":"1","name":"厦门","hot":"0","english_name":"xiamen"}]}])");
    nav->popViewController(false);
    open();
    EXPECT_EQ(picker->cityKeys, (std::vector<std::string>{"X"}));
}

TEST_F(HotelCityPickerTest, ARefreshShowsTheNewerListAtOnce) {
    // The bundled list is older than the server's: the new city shows in the same opening.
    open();
    EXPECT_EQ(sent(kCityListPath, "version"), "20150910");
    EXPECT_EQ(sectionOf("L"), (std::vector<std::string>{"拉萨"}));
    EXPECT_EQ(defaults().string("hotelCityVersion"), "20161201");
    EXPECT_EQ(sectionOf("热门").front(), "北京");  // rank 10
}

TEST_F(HotelCityPickerTest, AFailedRefreshShowsTheFileAsItIs) {
    server->script(kCityListPath, sandbox::Scripted::http(500), 1);
    open();
    EXPECT_TRUE(sectionOf("L").empty());
    // Cities keep the file's order within a letter: 三亚 (sanya) comes after 深圳 (shenzhen).
    EXPECT_EQ(sectionOf("S"), (std::vector<std::string>{"上海", "深圳", "三亚", "苏州"}));
    EXPECT_FALSE(hubShowing());
}

TEST_F(HotelCityPickerTest, SearchingByNameOrPinyin) {
    open();
    auto bar = picker->searchBar;
    ASSERT_TRUE(driver().tap(*bar->textField()));
    // "gz" matches the initials of the two syllables guang and zhou. The text passes through "g"
    // on the way, and again when deleting.
    ASSERT_TRUE(driver().typeText("gz"));
    driver().wait(0.5);
    ASSERT_EQ(picker->searchResults.size(), 1u);
    EXPECT_EQ(picker->searchResults[0]->cityName, "广州");
    EXPECT_FALSE(picker->resultsTableView->isHidden());

    // An emptied text keeps the last results (those of "g").
    ASSERT_TRUE(driver().deleteBackward(2));
    driver().wait(0.5);
    EXPECT_EQ(picker->searchResults.size(), 2u);
    EXPECT_TRUE(picker->resultsTableView->isHidden());

    // A Chinese character is matched against the name itself, and the results table comes back
    // into view.
    ASSERT_TRUE(driver().typeText("深"));
    driver().wait(0.5);
    ASSERT_EQ(picker->searchResults.size(), 1u);
    ASSERT_TRUE(driver().tap(*picker->resultsTableView->visibleCells().front()));
    ASSERT_TRUE(untilSettled([&] { return seen->city != nullptr; }));
    EXPECT_EQ(seen->city->cityName, "深圳");
    EXPECT_EQ(seen->city->cityId, kShenzhenId);
    // Both counts include the leading "不限" entry: 5 districts and 6 areas of its own.
    EXPECT_EQ(seen->city->districtList.size(), 6u);
    EXPECT_EQ(seen->city->commercialList.size(), 7u);
    EXPECT_EQ(top<KXHotelCitySelectViewController>(), nullptr);
}

TEST_F(HotelCityPickerTest, TheIndexJumpsToItsSection) {
    open();
    ASSERT_TRUE(tapId("hotelcity.index.X"));
    driver().runLoop();
    EXPECT_EQ(picker->indexView->text(), "X");
    // The letter goes once the touch ended; the strip stands clear of the rows' arrows.
    ASSERT_TRUE(driver().waitIdle()) << driver().busyReason();
    EXPECT_FALSE(picker->indexView->superview());
    auto strip = driver().findByTestId("hotelcity.index.X")->superview();
    // Both frames are converted to window coordinates first, since the strip and the table need
    // not share a parent.
    EXPECT_GE(strip->convertRectTo(strip->bounds(), nullptr).x(),
              picker->tableView->convertRectTo(picker->tableView->bounds(), nullptr).maxX());
    EXPECT_TRUE(driver().findByText("西安") || driver().findByText("厦门"));
    ASSERT_TRUE(tapText("西安"));
    ASSERT_TRUE(untilSettled([&] { return seen->city != nullptr; }));
    EXPECT_EQ(seen->city->cityName, "西安");
    // 西安 has no districts in the file, so the "不限" entry stands alone.
    EXPECT_EQ(seen->city->districtList.size(), 1u);
}
