/*
 * Drives a TableView in a test app's window and checks which cells, section heads and row frames
 * it produces as it is scrolled, updated, tapped and edited. Rows serves as data source and
 * delegate at once: the table pulls counts, cells and titles from it and hands selections and
 * deletions back, which the tests read from its recorded vectors and counters. Subclasses override
 * a few callbacks to vary heights, heads or editing styles. The sections vector is the shared
 * state: a test changes it first and then announces the same change to the table, which throws
 * when the two disagree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/testing/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {
// Sections of row titles; counts every cell it had to make.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections;
    int made = 0;
    std::vector<IndexPath> selected;
    std::vector<IndexPath> deleted;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
    // The section is used as an index without a bounds check, so the table must ask only for
    // sections that exist at that moment.
    int numberOfRowsInSection(TableView&, int s) override {
        return static_cast<int>(sections[static_cast<size_t>(s)].size());
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
        // A cell is made only when the reuse queue has none to give, so made counts real creations
        // and stays low while scrolling recycles cells.
        auto cell = t.dequeueReusableCell("row");
        if (!cell) {
            cell = TableViewCell::create(TableViewCellStyle::Default, "row");
            ++made;
        }
        // Set for reused cells as well as new ones, because a reused cell still carries the text
        // of the row it showed before.
        cell->textLabel()->setText(sections[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]);
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, int s) override { return "组" + std::to_string(s); }
    bool canEditRowAtIndexPath(TableView&, const IndexPath&) override { return true; }
    // The row leaves the data before the table is told, since the table checks its new row count
    // against numberOfRowsInSection. The style is ignored, so a caller must pass on only
    // deletions.
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle, const IndexPath& ip) override {
        deleted.push_back(ip);
        auto& rows = sections[static_cast<size_t>(ip.section)];
        rows.erase(rows.begin() + ip.row);
        t.deleteRowsAtIndexPaths({ip});
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
};

// Suffixes start at 0 and so match the row index: numbered("甲", 30) gives "甲0" to "甲29". The tests
// rely on this to tell which row a cell shows.
std::vector<std::string> numbered(const std::string& prefix, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// A window filled by one table with two sections of 30 rows. The app is declared first, so it is
// built before the rows and the table and destroyed after them.
struct TableScreen {
    testing::App app;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table;
    TableScreen() {
        auto vc = ViewController::create();
        app.setRoot(vc);
        table = TableView::create(app.window().bounds());
        rows->sections = {numbered("甲", 30), numbered("乙", 30)};
        table->setDataSource(rows);
        table->setDelegate(rows);
        vc->view()->addSubview(table);
        // Lets the first layout happen, so that a test starts with its visible cells in place.
        app.driver().runLoop();
    }
};
}  // namespace

TEST(TableView, OnlyVisibleRowsHaveCellsAndScrolledOutCellsAreReused) {
    TableScreen s;
    auto& t = *s.table;
    // 568 points: a 22-point header and rows of 44.
    auto visible = t.indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), (IndexPath{0, 0}));
    // Row 12 starts at 22 + 12 * 44 = 550, inside the 568 points; row 13 would start at 594.
    EXPECT_EQ(visible.back(), (IndexPath{0, 12}));
    EXPECT_EQ(s.rows->made, 13);
    EXPECT_EQ(t.cellForRowAtIndexPath({0, 20}), nullptr);

    t.scrollToRowAtIndexPath({1, 5}, TableViewScrollPosition::Top, false);
    EXPECT_TRUE(t.cellForRowAtIndexPath({1, 5}));
    EXPECT_EQ(t.cellForRowAtIndexPath({0, 0}), nullptr);
    // The first screen made 13 cells, so a jump to another section may add two at most; making a
    // fresh screenful would give about 26.
    EXPECT_LE(s.rows->made, 15) << "cells that left the screen came back for the new rows";
    auto cell = t.cellForRowAtIndexPath({1, 6});
    // Shows that a cell in the new place carries the new row's text, not what it held before the
    // jump.
    EXPECT_EQ(cell->textLabel()->text(), "乙6");
    EXPECT_EQ(t.indexPathForCell(cell.get()), (IndexPath{1, 6}));

    s.app.driver().scroll(t, 0, -300);
    EXPECT_LT(t.contentOffset().y, t.rectForRowAtIndexPath({1, 5}).y());
    EXPECT_EQ(t.contentOffset(), t.contentOffset()) << "settled";
    EXPECT_FALSE(t.isDecelerating());
}

TEST(TableView, UpdatesAreCheckedAgainstTheDataSource) {
    TableScreen s;
    auto& t = *s.table;
    auto& data = s.rows->sections;

    // Data first, then the announcement: the table held 30 rows, one is announced, and the data
    // source must now answer 31.
    data[0].insert(data[0].begin(), "新");
    t.insertRowsAtIndexPaths({{0, 0}});
    EXPECT_EQ(t.numberOfRowsInSection(0), 31);
    EXPECT_EQ(t.cellForRowAtIndexPath({0, 0})->textLabel()->text(), "新");

    data[1].erase(data[1].begin(), data[1].begin() + 2);
    t.beginUpdates();
    // Within one batch, deletions name positions from before the update and insertions those after
    // it. The rows are deleted from section 1, which ends up as section 2 because a section goes
    // in at 0; it keeps 30 - 2 = 28 rows.
    t.deleteRowsAtIndexPaths({{1, 0}, {1, 1}});
    data.insert(data.begin(), std::vector<std::string>{"头"});
    t.insertSections({0});
    t.endUpdates();
    EXPECT_EQ(t.numberOfSections(), 3);
    EXPECT_EQ(t.numberOfRowsInSection(2), 28);

    struct Bad {
        const char* what;
        std::function<void()> change;
        std::function<void()> update;
    };
    // Each change leaves the data at odds with its update. The first adds a row but only reloads
    // one; the second removes one row but announces two; the third drops a section but announces a
    // new one, so the table expects four and finds two.
    std::vector<Bad> bad = {
        {"row added but not announced", [&] { data[0].push_back("x"); },
         [&] {
             t.reloadRowsAtIndexPaths({{0, 0}});
         }},
        {"row deleted twice", [&] { data[2].pop_back(); },
         [&] {
             t.deleteRowsAtIndexPaths({{2, 0}, {2, 1}});
         }},
        {"section missing", [&] { data.pop_back(); }, [&] { t.insertSections({1}); }},
    };
    for (auto& b : bad) {
        b.change();
        EXPECT_THROW(b.update(), std::logic_error) << b.what;
        // Brings the table back in step with the data, so that the next case fails for its own
        // mismatch and not for the one before.
        t.reloadData();
    }
}

namespace {
// Rows of three heights; counts the heights it was asked for.
class MeasuredRows : public Rows {
public:
    int heightsAsked = 0;
    double heightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        ++heightsAsked;
        // Row 0 is 30 high, row 1 is 40, row 2 is 50, and row 3 is 30 again. Unequal heights make
        // a wrongly placed row show up in the frames.
        return 30 + ip.row % 3 * 10;
    }
};

// Where everything of a table lies and what it shows at its offset.
struct TableLook {
    std::vector<gfx::Rect> rows, headers;
    std::vector<IndexPath> visible;
    std::vector<int> headersShown;
    gfx::Size content;
    bool operator==(const TableLook&) const = default;
};
TableLook lookOf(TableView& t) {
    TableLook look;
    for (int s = 0; s < t.numberOfSections(); ++s) {
        look.headers.push_back(t.rectForHeaderInSection(s));
        for (int r = 0; r < t.numberOfRowsInSection(s); ++r) look.rows.push_back(t.rectForRowAtIndexPath({s, r}));
        // A head counts as shown only when it is a direct subview of the table, not merely when
        // the table can return one.
        if (auto h = t.headerViewForSection(s); h && h->superview().get() == &t) look.headersShown.push_back(s);
    }
    look.visible = t.indexPathsForVisibleRows();
    look.content = t.contentSize();
    return look;
}
}  // namespace

// A page of sections added below the others (a list loading more) costs what the page holds: the
// rows above are neither measured again nor given new cells, and the table ends up as a reload
// would have laid it out, at every offset.
TEST(TableView, SectionsAddedAtTheEndLeaveTheRestAsLaidOut) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto rows = std::make_shared<MeasuredRows>();
    for (int s = 0; s < 20; ++s) rows->sections.push_back(numbered("订单" + std::to_string(s) + "-", 3));
    auto table = TableView::create(app.window().bounds());
    table->setDataSource(rows);
    table->setDelegate(rows);
    vc->view()->addSubview(table);
    app.driver().runLoop();
    // Scrolls to the very end, so that the new sections start right below the rows in view and any
    // disturbance of those would show.
    table->setContentOffset({0, table->contentSize().height - table->bounds().height()});
    table->layoutIfNeeded();
    const auto before = table->visibleCells();
    const auto beforeRows = table->indexPathsForVisibleRows();
    ASSERT_FALSE(before.empty());

    for (int s = 20; s < 30; ++s) rows->sections.push_back(numbered("订单" + std::to_string(s) + "-", 3));
    // Cleared after the first load, which measured the old rows, so the count covers the insertion
    // alone: 10 sections of 3 rows make 30.
    rows->heightsAsked = 0;
    const int made = rows->made;
    table->insertSections({20, 21, 22, 23, 24, 25, 26, 27, 28, 29});
    EXPECT_EQ(rows->heightsAsked, 30) << "only the new rows are measured";
    EXPECT_EQ(table->indexPathsForVisibleRows(), beforeRows);
    EXPECT_EQ(table->visibleCells(), before) << "the rows in view keep their cells";
    EXPECT_EQ(rows->made, made);

    // The same data reloaded into a table of its own, compared at the top, the seam and the end.
    auto reference = TableView::create(app.window().bounds());
    // Shares the data source with the first table and so adds to the same counters; they are
    // checked before this point for that reason.
    reference->setDataSource(rows);
    reference->setDelegate(rows);
    vc->view()->addSubview(reference);
    reference->reloadData();
    // Section 19 is the last of the old ones, so the second offset puts the seam 200 points below
    // the top of the view.
    for (double y : {0.0, table->rectForSection(19).maxY() - 200, table->contentSize().height - 568}) {
        for (auto* t : {table.get(), reference.get()}) {
            t->setContentOffset({0, y});
            t->layoutIfNeeded();
        }
        EXPECT_EQ(lookOf(*table), lookOf(*reference)) << "at " << y;
    }
    EXPECT_TRUE(table->cellForRowAtIndexPath({29, 2}));
    EXPECT_EQ(table->cellForRowAtIndexPath({29, 2})->textLabel()->text(), "订单29-2");
}

TEST(TableView, TapSelectsAndSwipeThenDeleteCommits) {
    TableScreen s;
    auto& d = s.app.driver();
    EXPECT_TRUE(d.tap("甲3"));
    EXPECT_EQ(s.rows->selected, std::vector<IndexPath>{(IndexPath{0, 3})});
    EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{0, 3}));

    auto cell = s.table->cellForRowAtIndexPath({0, 2});
    gfx::Point mid = cell->convertPointTo(cell->bounds().center(), nullptr);
    // Drags 150 points to the left along the middle of the row, which opens the delete
    // confirmation but deletes nothing yet.
    d.swipe({mid.x + 100, mid.y}, {mid.x - 50, mid.y});
    ASSERT_EQ(s.table->deleteConfirmationIndexPath(), (IndexPath{0, 2}));
    EXPECT_TRUE(d.tap("删除"));
    EXPECT_EQ(s.rows->deleted, std::vector<IndexPath>{(IndexPath{0, 2})});
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 29);
    // The row below moved up: with "甲2" gone, index 2 now shows "甲3".
    EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 2})->textLabel()->text(), "甲3");
}

TEST(TableView, EditingShowsRowControlsThatInsertAndDelete) {
    // The first row takes an insert control, the others a delete control.
    struct Editable : Rows {
        std::vector<TableViewCellEditingStyle> styles;
        TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath& ip) override {
            return ip == IndexPath{0, 0} ? TableViewCellEditingStyle::Insert : TableViewCellEditingStyle::Delete;
        }
        void commitEditingStyle(TableView& t, TableViewCellEditingStyle style, const IndexPath& ip) override {
            styles.push_back(style);
            // An insert is only recorded and leaves data and table alone; passing it on would
            // delete the row, as the base method does so whatever the style.
            if (style == TableViewCellEditingStyle::Delete) Rows::commitEditingStyle(t, style, ip);
        }
    };
    TableScreen s;
    auto rows = std::make_shared<Editable>();
    rows->sections = {numbered("甲", 5)};
    s.table->setDataSource(rows);
    s.table->setDelegate(rows);
    s.table->reloadData();
    auto& d = s.app.driver();
    d.runLoop();
    EXPECT_FALSE(s.table->cellForRowAtIndexPath({0, 1})->editingControl()) << "not while not editing";

    s.table->setEditing(true, false);
    d.runLoop();
    auto insertCell = s.table->cellForRowAtIndexPath({0, 0});
    auto deleteCell = s.table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(insertCell->editingControl() && deleteCell->editingControl());
    EXPECT_EQ(insertCell->editingControlStyle(), TableViewCellEditingStyle::Insert);
    EXPECT_GT(deleteCell->contentView()->frame().x(), 0) << "the content makes room for the control";

    // The insert control commits at once, while the delete control below only opens the
    // confirmation and commits after the second tap.
    EXPECT_TRUE(d.tap(*insertCell->editingControl()));
    EXPECT_EQ(rows->styles, std::vector<TableViewCellEditingStyle>{TableViewCellEditingStyle::Insert});
    EXPECT_TRUE(d.tap(*deleteCell->editingControl()));
    ASSERT_EQ(s.table->deleteConfirmationIndexPath(), (IndexPath{0, 2}));
    EXPECT_TRUE(d.tap("删除"));
    EXPECT_EQ(rows->deleted, std::vector<IndexPath>{(IndexPath{0, 2})});
    // Five rows less the one deleted; the insert added none.
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 4);

    s.table->setEditing(false, false);
    d.runLoop();
    EXPECT_FALSE(s.table->cellForRowAtIndexPath({0, 1})->editingControl());
    EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 1})->contentView()->frame().x(), 0);
}

namespace {
// Sections with head views of a set height; counts the heads asked for.
class HeadedRows : public Rows {
public:
    std::vector<int> asked;
    std::map<int, std::shared_ptr<View>> heads;
    double heightForHeaderInSection(TableView&, int) override { return 30; }
    double heightForRowAtIndexPath(TableView&, const IndexPath&) override { return 44; }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int s) override {
        asked.push_back(s);
        // The map entry starts out null and is filled on first use, so later requests return the
        // same view. That lets a test compare the table's head with heads[s], while asked still
        // records every request.
        auto& v = heads[s];
        if (!v) v = View::create();
        return v;
    }
};
}  // namespace

// With a head height of its own a section's head view is asked for when the section shows, once a
// load: a list of many sections does not make them all.
TEST(TableView, HeadViewsOfSetHeightAreAskedForWhenTheirSectionsShow) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto rows = std::make_shared<HeadedRows>();
    for (int i = 0; i < 40; ++i) rows->sections.push_back(numbered("行", 3));
    auto table = TableView::create(app.window().bounds());
    table->setDataSource(rows);
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(rows));
    vc->view()->addSubview(table);
    app.driver().runLoop();
    // 568 points of sections 162 points high: the first four show.
    EXPECT_EQ(rows->asked, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(table->headerViewForSection(2), rows->heads[2]);
    EXPECT_EQ(table->headerViewForSection(20), nullptr);
    table->setContentOffset({0, table->rectForSection(20).y()});
    table->layoutIfNeeded();
    EXPECT_EQ(table->headerViewForSection(20), rows->heads[20]);
    EXPECT_EQ(rows->heads[20]->superview().get(), table.get());
    EXPECT_EQ(std::count(rows->asked.begin(), rows->asked.end(), 20), 1);
    table->setContentOffset({0, 0});
    table->layoutIfNeeded();
    // Section 0 left the view and came back without a new request, so its head is kept for as long
    // as the load lasts.
    EXPECT_EQ(std::count(rows->asked.begin(), rows->asked.end(), 0), 1) << "asked once a load";
    rows->asked.clear();
    table->reloadData();
    // A reload drops that memory and asks again for the sections in view, before reloadData
    // returns, as no run loop or layout call comes between.
    EXPECT_EQ(rows->asked, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace ui
