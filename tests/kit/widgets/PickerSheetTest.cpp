/*
 * Drives three picker sheets (one column, date, month) through simulated taps and wheel turns and
 * checks what they report. A test creates a sheet, shows it, moves a wheel or calls a setter, then
 * taps Done or Cancel and reads what RecordingPickerDelegate stored. The clock is set before a
 * date or month sheet is created, because the date limits and the starting month come from it.
 * Waits of 0.4 let a slide end before frames, the superview or later steps depend on it.
 */
#include <memory>
#include <vector>

#include "WidgetTestEnv.h"
#include "kit/widgets/KXDatePickerView.h"
#include "kit/widgets/KXMonthPickerView.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ca/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"

// One recorder serves the three delegate interfaces, so the order of mixed callbacks can be read
// from calls. Only the two date callbacks add to dates; "cancel" and "complete" leave no entry
// there, so positions in the two vectors need not match.
struct RecordingPickerDelegate : KXPickerToolViewDelegate, KXDatePickerViewDelegate, KXMonthPickerViewDelegate {
    std::vector<std::string> calls;
    std::vector<fnd::Date> dates;
    // -1 is no valid row, so a reported row 0 can be told from no report.
    int index = -1;
    int type = 0;
    void pickerCancel() override { calls.push_back("cancel"); }
    void selectComplete(KXPickerToolView& sheet) override {
        calls.push_back("complete");
        // Copied during the callback, so later changes to the sheet cannot alter what the test
        // compares.
        index = sheet.currentIndex;
        type = sheet.pType;
    }
    void didSelectDate(fnd::Date d) override { calls.push_back("date"), dates.push_back(d); }
    void datePickerViewDidSelectDate(KXDatePickerView&, fnd::Date d) override {
        calls.push_back("sheetDate"), dates.push_back(d);
    }
};

using PickerSheetTest = WidgetTest;

TEST_F(PickerSheetTest, OneColumnSheetSlidesUpAndHandsBackTheRowShown) {
    auto sheet = KXPickerToolView::create();
    auto delegate = std::make_shared<RecordingPickerDelegate>();
    sheet->delegate = delegate;
    sheet->setDataSouce({"男", "女"});
    sheet->setPType(7);
    sheet->setTitle(std::string("性别"));
    // Off screen until shown; the frame follows the screen, not the initialiser.
    EXPECT_EQ(sheet->frame(), gfx::Rect(0, 568, 320, 504));
    // The slide moves the top edge from 568 to 64, and 64 + 504 = 568, so the shown sheet ends at
    // the bottom of the screen.
    sheet->showWithAnimation(true);
    driver().wait(0.4);
    EXPECT_EQ(sheet->superview().get(), &window());
    EXPECT_EQ(sheet->frame(), gfx::Rect(0, 64, 320, 504));
    // The label is centred across the sheet: 100 + 120 / 2 = 160, half of 320.
    EXPECT_EQ(sheet->titleLabel()->frame(), gfx::Rect(100, 258, 120, 20));
    ASSERT_TRUE(driver().findByText("性别"));

    // Done without touching the wheel reports the row shown (0).
    ASSERT_TRUE(driver().tap(*sheet->doneButton()));
    driver().wait(0.4);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"complete"});
    EXPECT_EQ(delegate->index, 0);
    EXPECT_EQ(delegate->type, 7);
    EXPECT_FALSE(sheet->superview());

    // The same sheet is shown again after its dismissal, which checks that it can be reused. This
    // time the wheel is turned first, so Done has to report the wheel's row 1 and not the earlier
    // 0.
    sheet->showWithAnimation(false);
    ASSERT_TRUE(driver().pickRow(*sheet->pickerView(), 1));
    ASSERT_TRUE(driver().tap(*sheet->doneButton()));
    driver().wait(0.4);
    EXPECT_EQ(delegate->index, 1);

    sheet->showWithAnimation(false);
    ASSERT_TRUE(driver().tap(*sheet->cancelButton()));
    driver().wait(0.4);
    EXPECT_EQ(delegate->calls.back(), "cancel");
    // Still 1 from the Done before: cancelling goes through pickerCancel, which hands over no row.
    EXPECT_EQ(delegate->index, 1);
}

TEST_F(PickerSheetTest, ShowingTwiceSlidesOnceAndSetCurrentIndexMovesOnlyOnChange) {
    auto sheet = KXPickerToolView::create();
    sheet->showWithAnimation(true);
    driver().wait(0.1);
    // The presentation layer gives the position on screen during the animation, not the final one.
    // No time passes before the second call, so an equal y shows that it neither restarted the
    // slide nor jumped to its end.
    gfx::Point midway = sheet->layer()->presentation()->position();
    sheet->showWithAnimation(true);  // ignored: the slide in progress goes on
    EXPECT_EQ(sheet->layer()->presentation()->position().y, midway.y);
    driver().wait(0.4);

    sheet->setCurrentIndex(3);
    EXPECT_EQ(sheet->pickerView()->selectedRowInComponent(0), 3);
    // Turning the wheel leaves currentIndex at 3; in the test above it is Done that brings the
    // wheel's row to the delegate. That is why setting 3 again counts as no change.
    ASSERT_TRUE(driver().pickRow(*sheet->pickerView(), 5));
    sheet->setCurrentIndex(3);  // the index it holds: the wheel stays where the member put it
    EXPECT_EQ(sheet->pickerView()->selectedRowInComponent(0), 5);
    sheet->setCurrentIndex(-1);  // stored, moves nothing
    EXPECT_EQ(sheet->currentIndex, -1);
    EXPECT_EQ(sheet->pickerView()->selectedRowInComponent(0), 5);

    sheet->dismissWithAnimation(false);
    // The second call finds the sheet already gone and must leave the same state. Without
    // animation the removal is immediate, so no wait comes before the checks.
    sheet->dismissWithAnimation(false);
    EXPECT_FALSE(sheet->isShow);
    EXPECT_FALSE(sheet->superview());
}

TEST_F(PickerSheetTest, DateSheetReportsToBothDelegateMethodsWithinItsHundredYears) {
    setNow(2026, 6, 15);
    auto sheet = KXDatePickerView::create();
    auto delegate = std::make_shared<RecordingPickerDelegate>();
    sheet->delegate = delegate;
    EXPECT_EQ(sheet->maximumDate(), fnd::Date::now());
    // The lower limit lies a hundred years before the set clock: 2026 - 100 = 1926.
    EXPECT_EQ(fnd::Calendar::current().components(sheet->minimumDate()).year, 1926);

    sheet->setDate(localDate(1985, 3, 12));
    sheet->showWithAnimation(false);
    ASSERT_TRUE(driver().tap(*sheet->doneButton()));
    driver().wait(0.4);
    // One tap on Done gives two callbacks in this order, the general one first. The assert also
    // guards the dates[0] access below.
    ASSERT_EQ(delegate->calls, (std::vector<std::string>{"date", "sheetDate"}));
    // Compares the day only, so the time of day in the reported date does not matter.
    EXPECT_TRUE(fnd::Calendar::current().isSameDay(delegate->dates[0], localDate(1985, 3, 12)));

    // A day after the moment the sheet was made springs back to it; so does one before the hundred years.
    sheet->setDate(localDate(2027, 1, 1));
    EXPECT_EQ(sheet->date(), sheet->maximumDate());
    sheet->setDate(localDate(1900, 1, 1));
    EXPECT_EQ(sheet->date(), sheet->minimumDate());
    sheet->showWithAnimation(false);
    // Turning the month wheel of 2026 to December: past the limit, the wheel springs back.
    sheet->setDate(localDate(2026, 1, 10));
    auto& wheel = *sheet->pickerView()->pickerView();
    // Component 1 is the month. The row is counted from the selected one: January plus 11 is
    // December, and 10 December 2026 lies past the limit of 15 June 2026.
    driver().pickRow(wheel, wheel.selectedRowInComponent(1) + 11, 1);
    EXPECT_LE(sheet->date(), sheet->maximumDate());

    // Cancel tells nobody.
    delegate->calls.clear();
    ASSERT_TRUE(driver().tap(*sheet->cancelButton()));
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(PickerSheetTest, MonthSheetStartsAtTheCurrentMonthAndGivesTheFirstDay) {
    setNow(2026, 8, 20);
    auto sheet = KXMonthPickerView::create();
    auto delegate = std::make_shared<RecordingPickerDelegate>();
    sheet->delegate = delegate;
    auto& wheel = *sheet->pickerView();
    // Component 1 holds the years 1900 to 2100, both included: 2100 - 1900 + 1 = 201 rows.
    // Component 0 holds the months.
    EXPECT_EQ(wheel.numberOfRowsInComponent(1), 201);
    EXPECT_EQ(wheel.titleForRow(0, 1), "1900");
    EXPECT_EQ(wheel.titleForRow(200, 1), "2100");
    EXPECT_EQ(wheel.titleForRow(7, 0), "八月");
    // The starting row comes from rowForMonth, not from month - 1, so that there are rows to turn
    // to on both sides.
    EXPECT_EQ(wheel.selectedRowInComponent(0), KXMonthPickerView::rowForMonth(8));
    EXPECT_EQ(sheet->date(), localDate(2026, 8, 1));
    // The current month's rows are marked, the others not.
    EXPECT_TRUE(wheel.titleColorForRow(KXMonthPickerView::rowForMonth(8) + 12, 0).has_value());
    EXPECT_FALSE(wheel.titleColorForRow(KXMonthPickerView::rowForMonth(9), 0).has_value());

    sheet->showWithAnimation(false);
    // The month wheel wraps: one turn down from 十二月 is 一月, and the wheel never reaches an end.
    sheet->setMonthYear(12, 2026);
    driver().pickRow(wheel, KXMonthPickerView::rowForMonth(12) + 1, 0);  // then brought back to the middle
    EXPECT_EQ(wheel.titleForRow(wheel.selectedRowInComponent(0), 0), "一月");
    EXPECT_EQ(wheel.selectedRowInComponent(0), KXMonthPickerView::rowForMonth(1));
    // The same wrap in the other direction: one row above 一月 is 十二月.
    driver().pickRow(wheel, KXMonthPickerView::rowForMonth(1) - 1, 0);
    EXPECT_EQ(wheel.titleForRow(wheel.selectedRowInComponent(0), 0), "十二月");
    ASSERT_TRUE(driver().pickRow(wheel, KXMonthPickerView::rowForMonth(2), 0));
    // The year's row is its distance from 1900, here 130.
    ASSERT_TRUE(driver().pickRow(wheel, 2030 - 1900, 1));
    ASSERT_TRUE(driver().tap(*sheet->doneButton()));
    // One date per Done, unlike the date sheet, which reports twice.
    ASSERT_EQ(delegate->dates.size(), 1u);
    EXPECT_EQ(delegate->dates[0], localDate(2030, 2, 1));
}
