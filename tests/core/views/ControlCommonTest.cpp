/*
 * Checks the free functions that dress buttons, labels, table cells and search bars by comparing
 * the resulting frames, colours and layers with worked-out numbers. Each test starts a
 * testing::App before it builds views. The two table tests share the Rows data source, which sets
 * the row count, and lineFrames, which reads the separators back out of a cell's background. Cells
 * are 320 by 44 points and lines are 0.5 thick, so a bottom line sits at y 43.5.
 */
#include <gtest/gtest.h>

#include "core/TextSizing.h"
#include "core/views/ControlCommon.h"
#include "core/views/TableViewCommon.h"
#include "platform/ca/ShapeLayer.h"
#include "platform/testing/App.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {
// The tests set rows before reloadData, because a row's place in its section decides which lines
// or corners its cell gets.
struct Rows : ui::TableViewDataSource {
    int rows = 5;
    int numberOfRowsInSection(ui::TableView&, int) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCell::create();
    }
};

// The line layers of a cell's background: (x, y, width) of each.
std::vector<gfx::Rect> lineFrames(ui::TableViewCell& cell) {
    std::vector<gfx::Rect> out;
    auto bg = cell.backgroundView();
    // The lines hang under the first sublayer of the background, so a cell with no background
    // view, no sublayers or a first sublayer of another kind gives an empty list.
    if (!bg || bg->layer()->sublayers().empty()) return out;
    auto shape = std::dynamic_pointer_cast<ca::ShapeLayer>(bg->layer()->sublayers()[0]);
    if (!shape) return out;
    for (auto& l : shape->sublayers()) out.push_back(l->frame());
    return out;
}
}  // namespace

TEST(ControlCommon, TitleButtonsAreTwentyWiderThanTheirTitle) {
    testing::App app;
    auto b = buttonWithTitle_ForNav("完成");
    // The expected width is measured with the 16 point system font inside 320 by 30; the button
    // adds 20 to it and is 30 high.
    double w = getWidthWithFontConstrainedToSize("完成", gfx::Font::system(16), {320, 30});
    EXPECT_EQ(b->frame(), gfx::Rect(0, 0, w + 20, 30));
    EXPECT_EQ(b->titleColorForState(ui::ControlStateBit::Normal), kNavTextGreen);
    EXPECT_EQ(b->titleColorForState(ui::ControlStateBit::Highlighted), gfx::Color::lightText());
    EXPECT_EQ(b->currentTitle(), "完成");
}

TEST(ControlCommon, LongStringHeightIsCappedOnlyByAPositiveMaximum) {
    testing::App app;
    auto label = ui::Label::create(gfx::Rect{10, 20, 100, 10});
    std::string text = "一段需要好几行才能放下的很长很长很长很长的说明文字";
    double measured = getHeightWithFontConstrainedToSize(text, label->font(), {100, 1e9});
    // The text must need more than 40 points, or the cap in the next call would not take effect
    // and the test would prove nothing.
    ASSERT_GT(measured, 40);
    setLongStringWithFitWidthMaxHeight(*label, text, 100, 40);
    EXPECT_EQ(label->frame(), gfx::Rect(10, 20, 100, 40));
    // A maximum of 0 means no cap: the height grows from 40 to the measured one, while the origin
    // 10, 20 stays.
    setLongStringWithFitWidthMaxHeight(*label, text, 100, 0);
    EXPECT_EQ(label->frame(), gfx::Rect(10, 20, 100, measured));
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->text(), text);
}

TEST(ControlCommon, PlainCellSeparatorsBySectionPosition) {
    testing::App app;
    auto rows = std::make_shared<Rows>();
    auto table = ui::TableView::create(gfx::Rect{0, 0, 320, 400});
    table->setDataSource(rows);
    auto full = [](double y) { return gfx::Rect(0, y, 320, 0.5); };
    // Starts at the left space of 15 and runs to the right edge: 320 - 15 = 305.
    auto indented = gfx::Rect(15, 43.5, 305, 0.5);
    struct Case {
        int rows, row;
        bool sectionLines;
        std::vector<gfx::Rect> lines;
    } cases[] = {
        {5, 0, true, {full(0), indented}},   {5, 2, true, {indented}},  {5, 4, true, {full(43.5)}},
        {5, 0, false, {indented}},           {5, 3, false, {indented}}, {5, 4, false, {}},
        {1, 0, true, {full(0), full(43.5)}}, {1, 0, false, {}},
    };
    // With section lines on, the first row gets a full top line and the last a full bottom line;
    // rows that are not last get the indented line in either mode. A lone row is first and last at
    // once, so it has two full lines or none.
    for (auto& c : cases) {
        rows->rows = c.rows;
        table->reloadData();
        auto cell = ui::TableViewCell::create();
        cell->setFrame({0, 0, 320, 44});
        addLineforPlainCellForRowAtIndexPathWithLeftSpaceHasSectionLine(*table, *cell, ui::IndexPath{0, c.row}, 15,
                                                                        c.sectionLines);
        // Even the last row without section lines, which expects an empty list, must have a
        // background view.
        ASSERT_NE(cell->backgroundView(), nullptr);
        EXPECT_EQ(lineFrames(*cell), c.lines) << c.rows << " rows, row " << c.row;
    }
}

TEST(ControlCommon, SearchBarBackgroundReachesUnderTheStatusBar) {
    testing::App app;
    auto bar = ui::SearchBar::create(gfx::Rect{0, 64, 320, 44});
    insertBGColor(*bar, gfx::Color::red());
    auto bg = bar->viewWithTag(999);
    ASSERT_NE(bg, nullptr);
    // In the bar's own coordinates: 20 points above its top plus its 44 points of height make 64.
    EXPECT_EQ(bg->frame(), gfx::Rect(0, -20, 320, 64));
    insertBGColor(*bar, std::nullopt);
    EXPECT_EQ(bar->viewWithTag(999), nullptr);
}

TEST(ControlCommon, GroupCellsGetRoundedEndsAndInnerSeparators) {
    testing::App app;
    auto rows = std::make_shared<Rows>();
    rows->rows = 3;
    auto table = ui::TableView::create(gfx::Rect{0, 0, 320, 400});
    table->setDataSource(rows);
    table->reloadData();
    struct Case {
        int row;
        gfx::CornerRadii corners;
        bool separator;
    } cases[] = {{0, {5, 5, 0, 0}, true}, {1, {0}, true}, {2, {0, 0, 5, 5}, false}};
    // Row 0 of 3 has its top corners rounded by 5 and row 2 its bottom ones; the last row has no
    // separator below it.
    for (auto& c : cases) {
        auto cell = ui::TableViewCell::create();
        cell->setFrame({0, 0, 320, 44});
        cell->setBackgroundColor(gfx::Color::yellow());
        addRadiusforCellForRowAtIndexPath(*table, *cell, ui::IndexPath{0, c.row});
        // The cell's colour moves to the shape's fill and the cell itself turns clear, since a
        // coloured cell would show behind the cut corners.
        EXPECT_EQ(cell->backgroundColor(), gfx::Color::clear());
        auto shape = std::dynamic_pointer_cast<ca::ShapeLayer>(cell->backgroundView()->layer()->sublayers()[0]);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->fillColor, gfx::Color::yellow());
        EXPECT_EQ(shape->path, gfx::Path::roundedRect({0, 0, 320, 44}, c.corners)) << c.row;
        EXPECT_EQ(lineFrames(*cell).size(), c.separator ? 1u : 0u) << c.row;
        if (c.separator) {
            // Inset by 2 on the left only: 320 - 2 = 318.
            EXPECT_EQ(lineFrames(*cell)[0], gfx::Rect(2, 43.5, 318, 0.5));
        }
    }
}
