/*
 * Tests the sheet that picks one price range and any number of star levels. open builds a sheet
 * from the test's condition, and taps change only the sheet's buttons at first. The condition is
 * written and the delegate called when the choice is confirmed; closing the sheet by its dimmed
 * part does neither. Since the condition outlives a sheet, a second open starts from what was
 * confirmed before.
 */
#include "HotelTestEnv.h"
#include "hotel/search/KXHotelPriceConditionView.h"

namespace {

// Counting the calls tells a confirmed sheet, with one call, from a dismissed one, with none.
struct ChangeSeen : KXHotelConditionChangeDelegate {
    int calls = 0;
    void hotelConditionChanged(KXHotelCondition&) override { ++calls; }
};

}  // namespace

class HotelPriceSheetTest : public HotelTestEnv {
protected:
    std::shared_ptr<ChangeSeen> seen = std::make_shared<ChangeSeen>();
    std::shared_ptr<KXHotelCondition> condition = KXHotelCondition::create();
    std::shared_ptr<KXHotelPriceConditionView> sheet;

    void SetUp() override {
        HotelTestEnv::SetUp();
        show(ui::ViewController::create());
    }
    void open() {
        sheet = KXHotelPriceConditionView::createWithFrame({0, 0, 320, 330});
        // Condition and delegate are set before the sheet is shown, so it appears with the stored
        // choice already selected.
        sheet->setCondition(condition);
        sheet->delegate = seen;
        sheet->showWithAnimation(true);
        driver().wait(0.5);
    }
    // The titles of the selected buttons, prices first.
    std::vector<std::string> selected() {
        std::vector<std::string> out;
        for (auto* group : {&sheet->priceBtn, &sheet->levelBtn})
            for (auto& b : *group)
                if (b->isSelected()) out.push_back(b->titleForState(ui::ControlStateBit::Normal).value_or(""));
        return out;
    }
    // Index 0 is "不限" and the real levels follow, up to "五星/豪华" at 4. A failed tap ends this
    // helper but not the test.
    void tapStar(size_t i) { ASSERT_TRUE(driver().tap(*sheet->levelBtn[i])); }
};

TEST_F(HotelPriceSheetTest, OpensWithTheConditionsChoice) {
    open();
    EXPECT_EQ(selected(), (std::vector<std::string>{"不限", "不限"}));
    for (const char* text : {"价格(单选)", "星级(复选)", "¥1000以上", "二星及以下/经济", "五星/豪华", "确定"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    // Removed at once, before the next open puts up a new sheet for the changed condition.
    sheet->dismissWithAnimation(false);

    condition->hotelPrice = KXHotelPrice::hotelPriceWithPriceLevel(3);
    condition->hotelStars = {KXHotelStar::hotelStarWithIndex(3), KXHotelStar::hotelStarWithIndex(4)};
    open();
    EXPECT_EQ(selected(), (std::vector<std::string>{"¥301-¥450", "四星/高档", "五星/豪华"}));
}

TEST_F(HotelPriceSheetTest, StarChoicesAndConfirming) {
    open();
    tapStar(2);
    tapStar(0);  // "不限" clears the real stars
    EXPECT_EQ(selected(), (std::vector<std::string>{"不限", "不限"}));
    tapStar(4);
    tapStar(1);
    tapStar(4);  // ticked twice: off again
    EXPECT_EQ(selected(), (std::vector<std::string>{"不限", "二星及以下/经济"}));
    tapStar(3);
    // Prices are a single choice, so this tap also takes the selection off "不限".
    ASSERT_TRUE(driver().tap(*sheet->priceBtn[6]));
    ASSERT_TRUE(tapText("确定"));
    driver().wait(0.5);
    EXPECT_EQ(seen->calls, 1);
    ASSERT_EQ(condition->hotelPrice->priceLevel(), 6);
    ASSERT_EQ(condition->hotelStars.size(), 2u);
    // The button at index 1 stands for star 2 and the one at index 3 for star 4.
    EXPECT_EQ(condition->hotelStars[0]->star, 2);
    EXPECT_EQ(condition->hotelStars[1]->star, 4);
    EXPECT_FALSE(driver().find<KXHotelPriceConditionView>());

    open();
    // The sheet opened with these two levels ticked from the last confirmation, so the taps turn
    // them off.
    tapStar(1);
    tapStar(3);  // both off: no star left, the same as "不限"
    EXPECT_EQ(selected(), (std::vector<std::string>{"¥1000以上"}));
    ASSERT_TRUE(driver().tap(*sheet->priceBtn[0]));
    ASSERT_TRUE(tapText("确定"));
    driver().wait(0.5);
    ASSERT_TRUE(condition->hotelPrice);
    EXPECT_EQ(condition->hotelPrice->priceLevel(), 0);  // "不限" is a price of level 0
    EXPECT_TRUE(condition->hotelStars.empty());
}

TEST_F(HotelPriceSheetTest, TheDimmedScreenClosesWithoutWriting) {
    condition->hotelPrice = KXHotelPrice::hotelPriceWithPriceLevel(2);
    open();
    // Both choices differ from the stored price level 2 and the empty stars, so writing either
    // would show below.
    ASSERT_TRUE(driver().tap(*sheet->priceBtn[5]));
    tapStar(2);
    // A point near the top of the screen, outside the sheet.
    driver().tapAt({160, 40});
    driver().wait(0.5);
    EXPECT_FALSE(driver().find<KXHotelPriceConditionView>());
    EXPECT_EQ(seen->calls, 0);
    EXPECT_EQ(condition->hotelPrice->priceLevel(), 2);
    EXPECT_TRUE(condition->hotelStars.empty());
}
