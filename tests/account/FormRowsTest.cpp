/*
 * Checks the sign-in form's radio row and its two choice rows, first as bare objects and then laid
 * out or tapped. The radio row turns a sex code into a selected side and reports taps as the same
 * codes. The choice rows are checked for the cell style they settle on and for where their arrow
 * and title end up.
 */
#include <any>

#include "SignInTestEnv.h"

#include "account/KXChildLoginV2TextCell.h"
#include "account/KXLoginV2RadioCell.h"
#include "account/KXLoginV2SelectCell.h"
#include "core/ZXObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class FormRowsTest : public SignInTestEnv {};

TEST_F(FormRowsTest, RadioRowSelectsBySexAndReportsEveryTap) {
    auto row = KXLoginV2RadioCell::create("radio");
    struct Case {
        int64_t sex;
        bool left, right;
    };
    // Only 1 and 0 select a side. The 2 comes after the 0, so there is a selection for it to
    // clear.
    for (const Case& c : {Case{1, true, false}, Case{0, false, true}, Case{2, false, false}, Case{-1, false, false}}) {
        row->setSex(c.sex);
        EXPECT_EQ(row->left->isSelected(), c.left) << c.sex;
        EXPECT_EQ(row->right->isSelected(), c.right) << c.sex;
    }
    std::vector<int64_t> reported;
    // The cast throws unless the reported value is exactly an int64_t; a plain int would not do.
    handlerDefaultEventWithBlock(*row, [&](const std::any& v) { reported.push_back(std::any_cast<int64_t>(v)); });
    auto holder = ui::View::create(gfx::Rect{0, 0, 320, 60});
    // The taps below act on the row on screen, so it gets a size and a place in the window first.
    row->setFrame({0, 0, 320, 60});
    holder->addSubview(row);
    app->window().addSubview(holder);
    driver().wait(0.1);
    ASSERT_TRUE(driver().tap(*row->left));
    // Tapping the side already selected is reported again, which gives the second 1.
    ASSERT_TRUE(driver().tap(*row->left));
    ASSERT_TRUE(driver().tap(*row->right));
    EXPECT_EQ(reported, (std::vector<int64_t>{1, 1, 0}));
    EXPECT_TRUE(row->right->isSelected());
    EXPECT_FALSE(row->left->isSelected());
}

TEST_F(FormRowsTest, ChoiceRowsKeepTheTitleLeftDetailRightStyle) {
    // The styles asked for, Subtitle and Default, are both overridden by the rows.
    auto select = std::make_shared<KXLoginV2SelectCell>(ui::TableViewCellStyle::Subtitle, "select");
    auto child = std::make_shared<KXChildLoginV2TextCell>(ui::TableViewCellStyle::Default, "child");
    EXPECT_EQ(select->style(), ui::TableViewCellStyle::Value1);
    EXPECT_EQ(child->style(), ui::TableViewCellStyle::Value1);
    for (auto& row : {std::static_pointer_cast<KXLoginV2SelectCell>(select),
                      std::static_pointer_cast<KXLoginV2SelectCell>(child)}) {
        row->setFrame({0, 0, 320, 48});
        // Frames are read only after layout has run. The arrow then ends at 310, 10 short of the
        // 320 width.
        row->layoutIfNeeded();
        auto arrow = row->rightArrow->frame();
        EXPECT_DOUBLE_EQ(arrow.x() + arrow.width(), 310);
    }
    EXPECT_DOUBLE_EQ(child->textLabel()->frame().x(), select->textLabel()->frame().x() + 6);
}
