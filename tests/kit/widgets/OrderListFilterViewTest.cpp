#include <memory>
#include <string>
#include <vector>

#include "WidgetTestEnv.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "platform/ui/Label.h"

// The shared tab bar: four tabs 80 points wide on a 320-point bar.
class OrderListFilterViewTest : public WidgetTest {
protected:
    std::shared_ptr<KXKXMallOrderListFilterView> bar;
    int events = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        bar = KXKXMallOrderListFilterView::create(gfx::Rect{0, 100, 320, 40});
        bar->setConditions({"全部", "待付款", "待发货", "待收货"});
        window().addSubview(bar);
        bar->addAction(ui::ControlEvent::ValueChanged, [this](ui::Control&) { ++events; });
        driver().wait(0.5);
    }
    // A finger down over one tab and up over another (tab centres), in window points.
    void stroke(int downTab, int upTab) {
        auto t = driver().touchDown({40.0 + 80 * downTab, 120});
        if (upTab != downTab) driver().touchMove(t, {40.0 + 80 * upTab, 120});
        driver().touchUp(t);
        driver().wait(0.5);
    }
    // The tab drawn in the chosen colour, -1 when none is.
    int drawnChosen() const {
        int chosen = -1;
        for (size_t i = 0; i < bar->titleLabels().size(); ++i)
            if (bar->titleLabels()[i]->textColor() == gfx::Color::rgb255(161, 0, 0)) chosen = static_cast<int>(i);
        return chosen;
    }
    double lineX() const { return bar->lineView()->frame().x(); }
};

TEST_F(OrderListFilterViewTest, ATouchOnAnotherTabChoosesItAndSlidesTheUnderline) {
    EXPECT_EQ(bar->currentIndex, 0);
    EXPECT_EQ(drawnChosen(), 0);
    EXPECT_DOUBLE_EQ(lineX(), 21);  // (80 - 38) / 2
    EXPECT_EQ(bar->lineView()->frame().y(), 37);
    for (const char* title : {"全部", "待付款", "待发货", "待收货"}) EXPECT_EQ(driver().drawnTextFault(title), "");

    stroke(2, 2);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(bar->currentIndex, 2);
    EXPECT_EQ(drawnChosen(), 2);
    EXPECT_DOUBLE_EQ(lineX(), 21 + 160);

    // The chosen tab again: no event, nothing moves.
    stroke(2, 2);
    EXPECT_EQ(events, 1);
    EXPECT_DOUBLE_EQ(lineX(), 21 + 160);

    // Set by the owner: no event, the underline follows.
    bar->setCurrentIndex(1);
    driver().wait(0.5);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(drawnChosen(), 1);
    EXPECT_DOUBLE_EQ(lineX(), 21 + 80);
}

TEST_F(OrderListFilterViewTest, ATouchLiftedOverAnotherTabOrCancelledChoosesNothing) {
    // Down on tab 2, up on tab 3: no event and the drawing unchanged, though the index reads 2.
    stroke(2, 3);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(bar->currentIndex, 2);
    EXPECT_EQ(drawnChosen(), 0);
    EXPECT_DOUBLE_EQ(lineX(), 21);
    // Tab 2 now counts as chosen: a touch on it sends nothing; another tab works as usual.
    stroke(2, 2);
    EXPECT_EQ(events, 0);
    stroke(1, 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(drawnChosen(), 1);

    // A cancelled touch: -1 until the next choice, the underline where it was.
    auto t = driver().touchDown({40 + 80 * 3, 120});
    driver().touchCancel(t);
    driver().wait(0.5);
    EXPECT_EQ(bar->currentIndex, -1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(drawnChosen(), 1);
    EXPECT_DOUBLE_EQ(lineX(), 21 + 80);
    stroke(0, 0);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(bar->currentIndex, 0);
}

TEST_F(OrderListFilterViewTest, NewTitlesPutTheUnderlineUnderTheFirstTabAndKeepTheChosenTitle) {
    stroke(3, 3);
    ASSERT_EQ(bar->currentIndex, 3);
    bar->setConditions({"图文详情", "店铺推荐", "规格参数", "售后保障"});
    driver().wait(0.5);
    EXPECT_DOUBLE_EQ(lineX(), 21);
    EXPECT_EQ(drawnChosen(), 3);
    EXPECT_EQ(driver().drawnTextFault("售后保障"), "");
}
