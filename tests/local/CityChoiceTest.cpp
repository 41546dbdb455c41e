/*
 * Drives the city picker through taps and typing, then compares what the user sees with the
 * picker's own lists and the stored defaults. Each test opens the picker through the fixture,
 * which waits for the city request to settle, and picks are gathered from the callback. Several
 * tests open it more than once, since a choice decides which recent city the next opening offers.
 * The remaining tests check button geometry, scripted server replies and the shared holder of the
 * chosen city.
 */
#include <algorithm>

#include "MerchantTestEnv.h"
#include "local/merchant/HotCityCell.h"
#include "local/merchant/LocalCityManager.h"
#include "local/merchant/SelectCityViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace {

class CityChoiceTest : public MerchantTestEnv {
protected:
    std::shared_ptr<SelectCityViewController> picker;
    // Grows across every open() in a test, so tests that choose more than once look at back()
    // instead of the whole list.
    std::vector<std::string> chosen;

    // A failed ASSERT leaves only this helper, and the calling test carries on with whatever the
    // picker holds. Passing std::nullopt opens the picker with no current city, which differs from
    // omitting the argument.
    void open(const std::optional<std::string>& current = std::string("深圳")) {
        // The root is shown only while there is no navigation controller, so later calls push a
        // new picker onto the same stack.
        if (!nav) show(KXMallViewBaseController::create());
        picker = SelectCityViewController::create();
        picker->currentCity = current;
        picker->callback = [this](const std::string& name) { chosen.push_back(name); };
        nav->pushViewController(picker, true);
        ASSERT_TRUE(untilSettled([&] { return !picker->request->inFlight() && loadingDone(); }));
    }
    std::vector<std::string> headers() {
        std::vector<std::string> out;
        for (int s = 0; s < picker->tableView->numberOfSections(); ++s) {
            auto v = picker->viewForHeaderInSection(*picker->tableView, s);
            auto label = v ? std::dynamic_pointer_cast<ui::Label>(v->subviews().front()) : nullptr;
            out.push_back(label ? label->text() : "<none>");
        }
        return out;
    }
    // Searches from the top and skips the hot section, whose cities are buttons and not rows of
    // their own. A recent row comes before the letters, so it wins when both hold the name.
    void chooseRow(const std::string& name) {
        for (int s = 0; s < picker->tableView->numberOfSections(); ++s)
            for (int r = 0; r < picker->tableView->numberOfRowsInSection(s); ++r)
                if (picker->citys[static_cast<size_t>(s)][static_cast<size_t>(r)] == name &&
                    s != picker->hotSection()) {
                    // The row may lie off screen, so it is brought into view before its cell is
                    // asked for and tapped.
                    picker->tableView->scrollToRowAtIndexPath({s, r}, ui::TableViewScrollPosition::Top, false);
                    driver().wait(0.1);
                    auto cell = picker->tableView->cellForRowAtIndexPath({s, r});
                    ASSERT_TRUE(cell);
                    ASSERT_TRUE(driver().tap(*cell));
                    driver().wait(0.6);
                    return;
                }
        FAIL() << name;
    }
};

TEST_F(CityChoiceTest, TheFirstOpeningShowsHotCitiesThenTheLetters) {
    open();
    EXPECT_EQ(picker->title(), "选择城市");
    EXPECT_EQ(sent(kCitiesPath, "data"), "");
    ASSERT_FALSE(picker->cityKeys.empty());
    EXPECT_EQ(picker->cityKeys[0], "热");
    EXPECT_EQ(picker->cityKeys[1], "B");
    auto h = headers();
    EXPECT_EQ(h[0], "热门城市");
    EXPECT_EQ(h[1], "B");
    EXPECT_EQ(picker->hotCitys, (std::vector<std::string>{"深圳", "广州", "上海", "北京", "杭州", "成都", "南京"}));
    EXPECT_EQ(picker->citys[1], (std::vector<std::string>{"北京"}));
    EXPECT_TRUE(seen("热门城市"));
    EXPECT_TRUE(seen("南京"));
    EXPECT_FALSE(hubShowing());
}

TEST_F(CityChoiceTest, TheIndexJumpsToItsLetterAndARowChoosesItsCity) {
    open();
    // The position in cityKeys is also the section number, used below for both the table and
    // citys.
    const auto s = std::find(picker->cityKeys.begin(), picker->cityKeys.end(), "S") - picker->cityKeys.begin();
    ASSERT_TRUE(tapId("localcity.index.S"));
    driver().wait(0.5);
    EXPECT_DOUBLE_EQ(picker->tableView->contentOffset().y, picker->tableView->rectForSection(static_cast<int>(s)).y());
    EXPECT_EQ(picker->citys[static_cast<size_t>(s)], (std::vector<std::string>{"上海", "厦门", "沈阳", "深圳", "苏州"}))
        << "厦门 takes the first reading of its first character";
    chooseRow("沈阳");
    EXPECT_EQ(chosen, std::vector<std::string>{"沈阳"});
    EXPECT_NE(top<SelectCityViewController>(), picker) << "the picker closed";
    // RecentlyCityKey takes the city just picked, while city2 takes the one that was current when
    // the picker opened.
    EXPECT_EQ(defaults().string("RecentlyCityKey").value_or(""), "沈阳");
    EXPECT_EQ(defaults().string("city2").value_or(""), "深圳");
}

// Follows city2 through a chain of openings. Leaving 深圳 for 广州 makes 深圳 the recent city of the
// next opening.
TEST_F(CityChoiceTest, TheCityLeftLastIsOfferedOnTop) {
    open("深圳");
    chooseRow("广州");
    open("广州");
    ASSERT_EQ(picker->cityKeys.size() > 2, true);
    EXPECT_EQ(picker->cityKeys[0], "近");
    EXPECT_EQ(picker->cityKeys[1], "热");
    EXPECT_EQ(headers()[0], "最近访问城市");
    EXPECT_EQ(picker->citys[0], std::vector<std::string>{"深圳"});
    EXPECT_TRUE(seen("最近访问城市"));
    // Choosing the recent row chooses that city.
    auto cell = picker->tableView->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell);
    ASSERT_TRUE(driver().tap(*cell));
    driver().wait(0.6);
    EXPECT_EQ(chosen.back(), "深圳");

    // Choosing the city already shown offers that city next time.
    open("深圳");
    // The previous pick left 广州 for 深圳. Picking 深圳 while it is current replaces 广州 as the recent
    // city.
    ASSERT_TRUE(tapId("localcity.hot.深圳"));
    driver().wait(0.6);
    EXPECT_EQ(chosen.back(), "深圳");
    open("深圳");
    EXPECT_EQ(picker->citys[0], std::vector<std::string>{"深圳"});
    // A choice made without a current city leaves no recent section.
    chooseRow("南京");
    open(std::nullopt);
    chooseRow("南京");
    EXPECT_FALSE(defaults().string("city2"));
    open();
    EXPECT_EQ(picker->cityKeys[0], "热");
}

TEST_F(CityChoiceTest, HotCityButtonsAreLaidOutInRowsOfThree) {
    // Seven cities on a 375-point screen: three rows 10 points apart, buttons 105 wide.
    EXPECT_DOUBLE_EQ(HotCityCell::heightFor(7), 132);
    // Each started row adds 44 points: 3 cities need one row, 7 need three, which gives 132, and
    // none gives 0.
    EXPECT_DOUBLE_EQ(HotCityCell::heightFor(0), 0);
    EXPECT_DOUBLE_EQ(HotCityCell::heightFor(3), 44);
    const double xs[] = {10, 125, 240};
    for (size_t i = 0; i < 7; ++i) {
        auto f = HotCityCell::buttonFrame(i, 7, 375);
        EXPECT_DOUBLE_EQ(f.x(), xs[i % 3]) << i;
        // Integer division gives the row. Button 6 is in row 2, so y is 10 + 80 = 90, and its
        // bottom at 120 fits within the 132 points.
        EXPECT_DOUBLE_EQ(f.y(), 10 + 40.0 * static_cast<double>(i / 3)) << i;
        EXPECT_DOUBLE_EQ(f.width(), 105);
        EXPECT_DOUBLE_EQ(f.height(), 30);
    }
}

TEST_F(CityChoiceTest, AnEmptyHotListKeepsItsHeaderWithAnEmptyRow) {
    // The reply must be scripted before open(), which waits for the request to finish.
    server->script(kCitiesPath,
                   sandbox::Scripted::withJson({{"code", 0},
                                                {"msg", "成功"},
                                                {"data",
                                                 {{"Cities", {{{"OrzId", 440300}, {"Name", "深圳"}}}},
                                                  {"HotCities", nlohmann::ordered_json::array()}}}}),
                   1);
    open();
    EXPECT_EQ(picker->cityKeys, (std::vector<std::string>{"热", "S"}));
    // The hot section still has a row at index 0, but it takes no height.
    EXPECT_DOUBLE_EQ(picker->tableView->rectForRowAtIndexPath({0, 0}).height(), 0);
    EXPECT_TRUE(seen("热门城市"));
    EXPECT_TRUE(seen("深圳"));
}

TEST_F(CityChoiceTest, ASearchFindsCitiesOrSaysThereIsNone) {
    open();
    ASSERT_TRUE(driver().tap(*picker->mySearchBar->textField()));
    driver().typeText("州");
    driver().wait(0.5);
    // The match is not limited to the start of a name, as 州 comes last in all five. The results do
    // not follow the letter order of the index either.
    EXPECT_EQ(picker->searchResults, (std::vector<std::string>{"广州", "杭州", "苏州", "郑州", "福州"}));
    EXPECT_TRUE(picker->imageV->isHidden());
    EXPECT_TRUE(picker->emptyResultLabel->isHidden());
    // The text is added to what is there, so the search becomes 州x; deleting one character later
    // brings back the five matches.
    driver().typeText("x");
    driver().wait(0.5);
    EXPECT_TRUE(picker->searchResults.empty());
    EXPECT_TRUE(seen("暂无该城市，请重新输入城市"));
    EXPECT_FALSE(picker->imageV->isHidden());
    shot("city-choice-search.png");
    driver().deleteBackward();
    driver().wait(0.5);
    EXPECT_FALSE(driver().findByText("暂无该城市，请重新输入城市"));
    // Row 1 is the second result, 杭州.
    auto first = picker->searchResultsTableView->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(first);
    ASSERT_TRUE(driver().tap(*first));
    driver().wait(0.6);
    EXPECT_EQ(chosen, std::vector<std::string>{"杭州"});
}

TEST_F(CityChoiceTest, AFailedListToastsAndLeavesTheTableEmpty) {
    struct Case {
        const char* name;
        sandbox::Scripted fault;
        const char* toast;
    };
    const Case cases[] = {
        {"no reply", sandbox::Scripted::http(500), "无法连接服务器"},
        {"an array", sandbox::Scripted::withJson({1, 2}), "无法连接服务器"},
        {"refused", sandbox::Scripted::withJson({{"code", 5}, {"msg", "签名错误"}}), "获取信息失败"},
        {"-1", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the toast of the previous case, which could otherwise be read as the result of
        // this one.
        ui::Hud::hideAll();
        server->script(kCitiesPath, c.fault, 1);
        open();
        EXPECT_EQ(toast(), c.toast);
        // Even the hot section is missing here, unlike after a successful reply with an empty hot
        // list.
        EXPECT_EQ(picker->tableView->numberOfSections(), 0);
        EXPECT_FALSE(hubShowing());
    }
}

TEST_F(CityChoiceTest, TheChosenCityLastsForTheRun) {
    // The manager is shared by the whole process, so the test clears it first and again at the end
    // to keep 杭州 from reaching other tests.
    LocalCityManager::sharedManager().setCity(std::nullopt);
    EXPECT_FALSE(LocalCityManager::sharedManager().city());
    LocalCityManager::sharedManager().setCity("杭州");
    EXPECT_EQ(LocalCityManager::sharedManager().city().value_or(""), "杭州");
    LocalCityManager::sharedManager().setCity(std::nullopt);
}

}  // namespace
