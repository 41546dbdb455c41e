/*
 * Follows the keyword screen from the search page, through its two place lists and back. The
 * search page, the keyword screen and the list share one condition object, so a typed keyword or a
 * chosen place is checked on that object as well as on the screen. Tests that don't need the
 * search page push the keyword screen or the list directly over a plain base screen.
 */
#include "HotelTestEnv.h"
#include "hotel/search/KXKeywordListViewController.h"
#include "hotel/search/KXKeywordSettingViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/SearchBar.h"

class HotelKeywordScreenTest : public HotelTestEnv {
protected:
    // Null when the field is not on screen or is no text field, so callers assert it first.
    std::shared_ptr<ui::TextField> searchField() {
        return std::dynamic_pointer_cast<ui::TextField>(driver().findByTestId("hotel.keyword.search"));
    }
    // The keyword screen on its own, over a screen to go back to.
    std::shared_ptr<KXKeywordSettingViewController> openKeywordScreen(std::shared_ptr<KXHotelCondition> condition) {
        show(KXHotelViewBaseController::create());
        auto screen = KXKeywordSettingViewController::create();
        // Set before the push, so the screen has its condition by the time it loads.
        screen->condition = std::move(condition);
        nav->pushViewController(screen, true);
        driver().wait(0.5);
        return screen;
    }
    // Reads the texts from the list's data, one for each row the table reports, so rows scrolled
    // out of view count too. Without a list screen on top the result is empty, the same as for a
    // list without rows.
    std::vector<std::string> listRows() {
        std::vector<std::string> out;
        auto list = top<KXKeywordListViewController>();
        if (!list) return out;
        for (int i = 0; i < list->tableView->numberOfRowsInSection(0); ++i)
            out.push_back(KXKeywordListViewController::entryText(list->dataSoucre[static_cast<size_t>(i)]));
        return out;
    }
};

TEST_F(HotelKeywordScreenTest, TheSearchPageOpensItAndTheTypedKeywordComesBack) {
    auto page = openSearchPage();
    ASSERT_TRUE(tapId("hotel.keyword"));
    ASSERT_TRUE(driver().typeText("东门"));
    ASSERT_TRUE(tapId("hotel.keyword.area"));
    ASSERT_TRUE(untilSettled([&] { return top<KXKeywordSettingViewController>() != nullptr; }));
    auto screen = top<KXKeywordSettingViewController>();
    // Compares pointers: the screen works on the search page's own condition, which is why typing
    // shows there without any hand-over.
    EXPECT_EQ(screen->condition, page->searchCondition);
    EXPECT_EQ(screen->title(), "关键字");
    EXPECT_EQ(screen->searchBar->text(), "东门");
    EXPECT_EQ(driver().drawnTextFault("商业区"), "");
    EXPECT_EQ(driver().drawnTextFault("行政区"), "");

    // Every change is the keyword at once; an empty text keeps the screen on the search button.
    auto field = searchField();
    // The field needs focus before its text is deleted character by character.
    ASSERT_TRUE(field && driver().tap(*field)) << driver().dumpTree();
    while (field->hasText()) field->deleteBackward();
    // A cleared keyword is an empty text, not an absent value.
    EXPECT_EQ(page->searchCondition->keyword, std::optional<std::string>(""));
    ASSERT_TRUE(driver().pressReturn());
    driver().wait(0.5);
    EXPECT_TRUE(top<KXKeywordSettingViewController>());

    ASSERT_TRUE(driver().tap(*field));
    ASSERT_TRUE(driver().typeText("喜来登"));
    EXPECT_EQ(page->searchCondition->keyword, std::optional<std::string>("喜来登"));
    // With a text in the field the same key goes back to the search page.
    ASSERT_TRUE(driver().pressReturn());
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelMainViewController>() != nullptr; }));
    auto keyword = std::dynamic_pointer_cast<ui::TextField>(driver().findByTestId("hotel.keyword"));
    ASSERT_TRUE(keyword);
    EXPECT_EQ(keyword->text(), "喜来登");
}

TEST_F(HotelKeywordScreenTest, EitherRowListsTheCitysPlacesAndAChoiceBecomesTheCondition) {
    auto condition = conditionIn("深圳");
    condition->keyword = "酒店";
    auto screen = openKeywordScreen(condition);
    // Expected names come from the city's data, at the same index as the row tapped later: 1 for
    // the area, 2 for the district.
    const std::string area = condition->cityInfo()->commercialList.at(1)->name;
    const std::string district = condition->cityInfo()->districtList.at(2)->name;
    for (const auto& [title, chosenIndex, chosenName] :
         {std::tuple<const char*, int, std::string>{"商业区", 1, area}, {"行政区", 2, district}}) {
        ASSERT_TRUE(tapText(title));
        ASSERT_TRUE(untilSettled([&] { return top<KXKeywordListViewController>() != nullptr; })) << title;
        auto list = top<KXKeywordListViewController>();
        EXPECT_EQ(list->condition, condition);
        auto rows = listRows();
        // The loop reads rows up to index 2, so at least three must exist.
        ASSERT_GT(rows.size(), 2u) << title;
        EXPECT_EQ(rows.front(), "不限");
        EXPECT_EQ(list->title(), "");
        EXPECT_EQ(driver().drawnTextFault(rows[static_cast<size_t>(chosenIndex)]), "");
        ASSERT_TRUE(tapText(rows[static_cast<size_t>(chosenIndex)]));
        ASSERT_TRUE(untilSettled([&] { return top<KXKeywordSettingViewController>() != nullptr; })) << title;
        // Back on the keyword screen, the chosen place must be drawn there.
        EXPECT_EQ(driver().drawnTextFault(chosenName), "") << title;
    }
    // The later choice replaces the earlier one.
    EXPECT_EQ(condition->districtIndex, 2);
    // Choosing the district has put the area back to 0, the position of the "不限" row, so only one
    // of the two limits the search.
    EXPECT_EQ(condition->commercialIndex, 0);
    EXPECT_EQ(condition->districtInfo()->name, district);
    shot("hotel-keyword.png");
}

// The condition has no city and therefore no places to list. One alert appears, and after it is
// answered the keyword screen is still on top, with no list pushed.
TEST_F(HotelKeywordScreenTest, WithoutACityARowOnlyTellsTheMemberToChooseOne) {
    openKeywordScreen(KXHotelCondition::create());
    ASSERT_TRUE(tapText("行政区"));
    driver().wait(0.5);
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back()->title, "提示");
    EXPECT_EQ(alerts.back()->message, "请先选择城市");
    ASSERT_TRUE(driver().answerAlert("确定"));
    driver().wait(0.5);
    EXPECT_TRUE(top<KXKeywordSettingViewController>());
}

TEST_F(HotelKeywordScreenTest, AListGivenNoEntriesShowsNoRows) {
    show(KXHotelViewBaseController::create());
    auto list = KXKeywordListViewController::create();
    // The condition does have a city, but the rows come from the entries handed to the list, and
    // none were.
    list->condition = conditionIn("深圳");
    nav->pushViewController(list, true);
    driver().wait(0.5);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 0);
    // Texts and distances show themselves.
    EXPECT_EQ(KXKeywordListViewController::entryText(std::string("华强北")), "华强北");
    // An entry may be a plain text or a distance object; the one at index 6 reads as within 10 km.
    EXPECT_EQ(KXKeywordListViewController::entryText(KXHotelDistance::hotelDistanceWithIndex(6)), "10公里内");
}
