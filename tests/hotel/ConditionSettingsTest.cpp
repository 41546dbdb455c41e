/*
 * Checks the two-column condition screen and the four-row filter screen by tapping their rows. The
 * condition screen is given a shared condition object: the left column picks the kind, the right
 * column lists its options with the current one ticked, and tapping an option writes into that
 * object, tells the delegate and closes the screen. As the tests hold the same object, they read
 * the result from it directly and can reopen the screen on it to see the tick.
 */
#include "HotelTestEnv.h"
#include "hotel/search/KXConditionSettingViewController.h"
#include "hotel/search/KXHotelFilterViewController.h"

namespace {

// Serves both screens at once; the types are kept in call order, so their number also tells how
// often a choice was made.
struct SettingSeen : KXConditionSettingDelegate, KXHotelFilterViewControllerDelegate {
    std::vector<int64_t> types;
    int filterDone = 0;
    void didSelectCondition(KXHotelCondition&, int64_t type) override { types.push_back(type); }
    void searchConditionDidChange() override { ++filterDone; }
};

}  // namespace

class HotelConditionSettingsTest : public HotelTestEnv {
protected:
    std::shared_ptr<SettingSeen> seen = std::make_shared<SettingSeen>();
    std::shared_ptr<KXConditionSettingViewController> screen;

    void SetUp() override {
        HotelTestEnv::SetUp();
        show(ui::ViewController::create());
    }
    void open(const std::shared_ptr<KXHotelCondition>& c) {
        // The condition is set before the push, so the columns have it when the page loads.
        screen = KXConditionSettingViewController::create();
        screen->condition = c;
        screen->delegate = seen;
        nav->pushViewController(screen, false);
        driver().wait(0.5);
    }
    std::vector<std::string> rightRows() {
        std::vector<std::string> out;
        for (auto& o : screen->rDataSource) out.push_back(KXConditionSettingViewController::displayForObject(o));
        return out;
    }
    // Looks through the visible cells alone, so a ticked option scrolled out of view counts as
    // none.
    std::string ticked() {
        for (auto& cell : screen->rTableView->visibleCells())
            if (auto c = std::dynamic_pointer_cast<KXHotelConditionRightCell>(cell); c && c->check)
                return c->textLabel()->text();
        return "<none>";
    }
};

TEST_F(HotelConditionSettingsTest, ColumnsShowTheConditionsChoice) {
    auto c = conditionIn("西安");  // no areas, no districts
    open(c);
    EXPECT_EQ(screen->lDataSource, (std::vector<std::string>{"商业区", "行政区", "距离"}));
    EXPECT_EQ(rightRows(), (std::vector<std::string>{"不限"}));
    EXPECT_EQ(ticked(), "不限");
    EXPECT_EQ(screen->title(), "筛选");
    ASSERT_TRUE(tapText("距离"));
    driver().wait(0.5);
    // The new condition stands at index 3 of these seven, which reads "2公里内".
    EXPECT_EQ(rightRows().size(), 7u);
    EXPECT_EQ(ticked(), "2公里内");
    EXPECT_EQ(driver().drawnTextFault("10公里内"), "");

    nav->popViewController(false);
    // Without a city even the "不限" entry is missing, for areas and districts alike.
    open(KXHotelCondition::create());  // searching nearby: no city
    EXPECT_TRUE(rightRows().empty());
    ASSERT_TRUE(tapText("行政区"));
    EXPECT_TRUE(rightRows().empty());
}

TEST_F(HotelConditionSettingsTest, ChoosingAnOptionWritesItAndCloses) {
    auto c = conditionIn("深圳");
    open(c);
    ASSERT_TRUE(tapText("会展中心"));
    ASSERT_TRUE(untilSettled([&] { return top<KXConditionSettingViewController>() == nullptr; }));
    // The delegate gets 19, the code for all three columns together, not the one of the column
    // tapped.
    EXPECT_EQ(seen->types, (std::vector<int64_t>{19}));
    EXPECT_EQ(c->commercialInfo()->name, "会展中心");

    open(c);
    EXPECT_EQ(ticked(), "会展中心");
    ASSERT_TRUE(tapText("行政区"));
    // "不限" under districts also resets the area chosen before, as the two exclude each other.
    ASSERT_TRUE(tapText("不限"));
    ASSERT_TRUE(untilSettled([&] { return top<KXConditionSettingViewController>() == nullptr; }));
    EXPECT_EQ(c->districtIndex, 0);
    EXPECT_EQ(c->commercialIndex, 0);

    // Leaving by the back item changes nothing.
    open(c);
    ASSERT_TRUE(tapText("距离"));
    screen->backToRootViewController();
    driver().wait(0.5);
    // Still the two choices made above: switching the left column alone reports nothing.
    EXPECT_EQ(seen->types.size(), 2u);
    EXPECT_EQ(c->distance()->index(), 3);
}

TEST_F(HotelConditionSettingsTest, TheFourRowFilterScreenTellsItsDelegate) {
    auto filter = KXHotelFilterViewController::create();
    filter->delegate = seen;
    nav->pushViewController(filter, false);
    driver().wait(0.5);
    EXPECT_EQ(filter->title(), "筛选");
    EXPECT_EQ(filter->tableView->visibleCells().size(), 4u);
    ASSERT_TRUE(tapText("确定"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelFilterViewController>() == nullptr; }));
    EXPECT_EQ(seen->filterDone, 1);
}
