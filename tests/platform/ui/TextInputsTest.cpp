/*
 * Drives a text view, a search bar and a long-press menu through the test app's driver and checks
 * what reaches their delegates and handlers. Each test puts its control in the app's window, acts
 * on it as a user would, then compares the text, the recorded calls or the menu's state. The test
 * holds the delegates in local shared pointers, so their records can still be read at the end.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Text.h"
#include "platform/testing/App.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextView.h"

namespace ui {

namespace {
// Keeps comments to 10 units and counts changes.
class CommentRules : public TextViewDelegate {
public:
    int changes = 0;
    bool textViewShouldChangeTextInRange(TextView& v, TextRange r, const std::string& s) override {
        // The length the text would have after the edit: what is there, less the range replaced,
        // plus what is put in. At 9 units one more gives 10 and passes; at 10 it gives 11 and is
        // refused.
        return fnd::u16len(v.text()) - r.length + fnd::u16len(s) <= 10;
    }
    void textViewDidChange(TextView&) override { ++changes; }
};

class Searcher : public SearchBarDelegate {
public:
    std::vector<std::string> seen;
    void searchBarTextDidChange(SearchBar&, const std::string& t) override { seen.push_back("change " + t); }
    void searchBarSearchButtonClicked(SearchBar& b) override { seen.push_back("search " + b.text()); }
    void searchBarCancelButtonClicked(SearchBar&) override { seen.push_back("cancel"); }
};
}  // namespace

TEST(TextView, TypesLinesThroughTheDelegateAndGrowsItsContent) {
    testing::App app;
    auto tv = TextView::create(gfx::Rect{10, 100, 300, 60});
    auto rules = std::make_shared<CommentRules>();
    tv->setDelegate(rules);
    app.window().addSubview(tv);
    app.driver().tap(*tv);
    ASSERT_TRUE(tv->isEditing());
    double before = tv->contentSize().height;
    app.driver().typeText("质量很好");
    app.driver().pressReturn();
    app.driver().typeText("物流很快，下次还来");
    // Four characters, the line end and five more fill the 10 units, so the last four, 下次还来, are
    // refused. Each accepted character is a change of its own, hence 10 changes.
    EXPECT_EQ(tv->text(), "质量很好\n物流很快，");
    EXPECT_EQ(rules->changes, 10);
    EXPECT_GT(tv->contentSize().height, before);
}

TEST(SearchBar, ReportsChangesSearchAndCancel) {
    testing::App app;
    auto bar = SearchBar::create(gfx::Rect{0, 20, 320, 44});
    bar->setPlaceholder("搜索商品");
    bar->setShowsCancelButton(true);
    auto searcher = std::make_shared<Searcher>();
    bar->delegate = searcher;
    app.window().addSubview(bar);
    auto& d = app.driver();
    d.tap("搜索商品");
    d.typeText("茶");
    d.pressReturn();
    d.tap("取消");
    // Return reports a search without another change, and cancelling reports no change either.
    EXPECT_EQ(searcher->seen, (std::vector<std::string>{"change 茶", "search 茶", "cancel"}));
}

TEST(MenuController, LongPressMenuRunsTheChosenItem) {
    testing::App app;
    auto label = Label::create(gfx::Rect{20, 200, 200, 30});
    label->setText("订单号 20260101");
    label->userInteractionEnabled = true;
    app.window().addSubview(label);
    std::vector<std::string> chosen;
    auto press = LongPressGestureRecognizer::create([&](GestureRecognizer& g) {
        // The handler can run again as the press goes on; acting on Began alone sets the menu up
        // once per press.
        if (g.state() != GestureState::Began) return;
        auto& menu = MenuController::shared();
        menu.setMenuItems({{"复制", [&] { chosen.push_back("复制"); }}, {"删除", [&] { chosen.push_back("删除"); }}});
        menu.setTargetRect(label->bounds(), label);
        menu.setMenuVisible(true);
    });
    label->addGestureRecognizer(press);
    auto& d = app.driver();
    d.longPress(*label);
    ASSERT_TRUE(MenuController::shared().isMenuVisible());
    // A null view means window coordinates, where the label's top is at 200.
    EXPECT_LT(d.findByText("复制")->convertPointTo({0, 0}, nullptr).y, 200) << "above the target";
    d.tap("删除");
    EXPECT_EQ(chosen, std::vector<std::string>{"删除"});
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
    d.longPress(*label);
    // Outside the label, which covers x 20 to 220 and y 200 to 230.
    d.tapAt({300, 500});
    EXPECT_FALSE(MenuController::shared().isMenuVisible()) << "a tap elsewhere closes it";
    EXPECT_EQ(chosen.size(), 1u);
}

}  // namespace ui
