/*
 * Drives on-screen widgets as a user would and checks the state, events and drawn text that
 * result. A test builds a testing::App, adds the widget to its window and then acts through the
 * app's driver, which taps, picks rows and finds text. Callbacks count into locals captured by
 * reference, so an expected total also proves which actions stayed silent. Timed behaviour is
 * stepped with app.wait, and frames are read only after the run loop has turned.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/testing/App.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Hud.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Stepper.h"
#include "platform/ui/Switch.h"

namespace ui {

TEST(Controls, ValueChangingControlsAnswerTaps) {
    testing::App app;
    // The frame gives only an origin; the taps below can land only because the control brings its
    // own size, as the stepper does too.
    auto sw = Switch::create(gfx::Rect{20, 100, 0, 0});
    auto seg = SegmentedControl::create(std::vector<std::string>{"全部", "待付款", "待收货"});
    seg->setFrame({20, 160, 280, 29});
    // Set before the action is attached below, so this starting choice cannot count as a change;
    // the same goes for the stepper's value.
    seg->setSelectedSegmentIndex(0);
    auto stepper = Stepper::create(gfx::Rect{20, 220, 0, 0});
    stepper->minimumValue = 1;
    stepper->maximumValue = 2;
    stepper->setValue(1);
    int changes = 0;
    // One counter serves all three controls: the switch adds 1, the first segment tap 1 and the
    // first stepper tap 1, which gives the final 3.
    for (std::shared_ptr<Control> c : std::vector<std::shared_ptr<Control>>{sw, seg, stepper}) {
        c->addAction(ControlEvent::ValueChanged, [&](Control&) { ++changes; });
        app.window().addSubview(c);
    }
    auto& d = app.driver();
    d.tap(*sw);
    EXPECT_TRUE(sw->isOn());
    d.tap("待收货");
    EXPECT_EQ(seg->selectedSegmentIndex(), 2);
    d.tap("待收货");
    EXPECT_EQ(changes, 2) << "the selected segment again changes nothing";
    // With a null target the point becomes window coordinates, which tapAt takes. x = 80 falls on
    // the increasing side: the first tap goes from 1 to 2, the second meets the maximum and sends
    // no event.
    d.tapAt(stepper->convertPointTo({80, 15}, nullptr));
    d.tapAt(stepper->convertPointTo({80, 15}, nullptr));
    EXPECT_EQ(stepper->value(), 2) << "held at the maximum";
    EXPECT_EQ(changes, 3);
}

TEST(PageControl, ADeferredDisplayFollowsTheTapOnlyWhenAsked) {
    testing::App app;
    auto dots = PageControl::create(gfx::Rect{20, 100, 200, 20});
    dots->setNumberOfPages(3);
    int changes = 0;
    dots->addAction(ControlEvent::ValueChanged, [&](Control&) { ++changes; });
    app.window().addSubview(dots);
    auto& d = app.driver();

    // x = 180 lies at the far right of a 200-point control, yet the page goes from 0 to 1, not to
    // the last: a tap moves one page towards its side.
    d.tapAt(dots->convertPointTo({180, 10}, nullptr));
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(dots->displayedPage(), 1) << "shown at once by default";

    dots->defersCurrentPageDisplay = true;
    d.tapAt(dots->convertPointTo({180, 10}, nullptr));
    EXPECT_EQ(dots->currentPage(), 2);
    EXPECT_EQ(dots->displayedPage(), 1);
    // Brings the shown page up to the current one without a ValueChanged event; the count stays at
    // 2, one for each tap.
    dots->updateCurrentPageDisplay();
    EXPECT_EQ(dots->displayedPage(), 2);
    EXPECT_EQ(changes, 2);
}

TEST(Hud, ToastHidesAfterItsDurationAndLetsTouchesThrough) {
    testing::App app;
    int taps = 0, done = 0;
    // Covers the whole window, so a tap at its centre reaches the button unless a hud in front
    // takes it.
    auto button = Control::create(gfx::Rect{0, 0, 320, 568});
    button->addAction(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    app.window().addSubview(button);
    auto toast = Hud::showToast("已加入购物车", 1.5, [&] { ++done; });
    EXPECT_TRUE(app.driver().findByText("已加入购物车"));
    app.driver().tapAt({160, 284});
    EXPECT_EQ(taps, 1);
    // The clock stands near 1.0 here, short of the 1.5 s given; the next wait takes it to about
    // 2.0, which leaves room for the fade before the text is looked for.
    app.wait(1.0);
    EXPECT_EQ(done, 0);
    app.wait(1.0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(app.driver().findByText("已加入购物车"));

    auto spinner = Hud::show(HudMode::SpinnerWithText, "加载中");
    app.driver().tapAt({160, 284});
    EXPECT_EQ(taps, 1) << "a spinner hud holds touches";
    // Without a duration the spinner has to be hidden by hand; the wait after it lets the fade
    // finish before the list of visible huds is read.
    spinner->hide();
    app.wait(0.3);
    EXPECT_TRUE(Hud::visibleHuds().empty());
}

// A toast whose caller gives no time stays long enough to read: 2 s and 0.1 s a character, blanks
// not counted, from 3 s to 6 s; a given time is kept.
TEST(Hud, AToastWithoutATimeStaysLongEnoughToRead) {
    struct Case {
        const char* text;
        std::optional<double> given;
        double stays;
    };
    // Worked times: 4 characters give 2.4, raised to 3; 16 give 3.6; 57 give 7.7, cut to 6; the
    // padded text has 19 once its blanks and line break are left out, so 3.9. The last case shows
    // that a given 1.0 is not raised to the 3 s floor.
    const Case cases[] = {
        {"收台成功", std::nullopt, 3.0},
        {"您还有未支付的球台订单，请先支付", std::nullopt, 3.6},
        {"您的订单已提交成功，请在三十分钟内完成支付，超时订单将自动取消，所占现金券和余额将原路退回账户，如有疑问请联"
         "系客服",
         std::nullopt, 6.0},
        {"                      评论成功 \n  马上分享优惠，赚取更多现金券！", std::nullopt, 3.9},
        {"确认成功", 1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testing::App app;
        // Read before the toast is made, because waitForText may itself use up loop time; the wait
        // below is reckoned from this moment.
        const double shown = fnd::RunLoop::main().now();
        Hud::showToast(c.text, c.given);
        ASSERT_TRUE(app.driver().waitForText(c.text));
        // Looks 0.05 s before the end, then 0.05 s after the fade is over: a 3.6 s toast is
        // checked at 3.55 and at 3.65 plus the fade.
        app.wait(shown + c.stays - 0.05 - fnd::RunLoop::main().now());
        EXPECT_EQ(app.driver().drawnTextFault(c.text), "") << "gone before its time";
        app.wait(0.05 + Hud::kFadeDuration + 0.05);
        EXPECT_FALSE(app.driver().findByText(c.text)) << "still shown after its time";
    }
}

namespace {
// Feeds the collection view from a list of item counts, one entry a section, and records
// selections in the order they arrive.
class Grid : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    std::vector<int> counts{5, 3};
    std::vector<IndexPath> chosen;
    int numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<int>(counts.size()); }
    int numberOfItemsInSection(CollectionView&, int s) override { return counts[static_cast<size_t>(s)]; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& c, const IndexPath& ip) override {
        return c.dequeueReusableCell("item", ip);
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView& c, const std::string& kind,
                                                                        const IndexPath& ip) override {
        return c.dequeueReusableSupplementaryView(kind, "head", ip);
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& ip) override { chosen.push_back(ip); }
};
}  // namespace

// Heights add up as follows: header 30 and inset 10 put the first row at 40, the second at 40 +
// 100 + 5 = 145, and section 0 ends at 145 + 100 + 10 = 255. Section 1 starts there, its items at
// 255 + 30 + 10 = 295, and its single row ends the content at 405.
TEST(CollectionView, FlowLayoutPlacesItemsInSpreadRowsUnderHeaders) {
    testing::App app;
    auto flow = std::make_shared<CollectionViewFlowLayout>();
    flow->itemSize = {90, 100};
    flow->minimumInteritemSpacing = 10;
    flow->minimumLineSpacing = 5;
    flow->sectionInset = {10, 10, 10, 10};
    // The width of 0 is not used: the header comes out 320 wide, the width of the collection view.
    flow->headerReferenceSize = {0, 30};
    auto grid = std::make_shared<Grid>();
    auto cv = CollectionView::create(gfx::Rect{0, 0, 320, 568}, flow);
    cv->setDataSource(grid);
    cv->setDelegate(grid);
    app.window().addSubview(cv);
    app.driver().runLoop();

    // Three of 90 fit in 300: full rows spread to the edges (15-point gaps).
    struct Case {
        IndexPath ip;
        gfx::Rect frame;
    };
    // Item 2 stands at 10 + 2 × (90 + 15) = 220 in a full row. Item 4 is in a row of two, which is
    // not spread and keeps the 10-point minimum: 10 + 90 + 10 = 110.
    std::vector<Case> cases = {
        {{0, 0}, {10, 40, 90, 100}},   {{0, 2}, {220, 40, 90, 100}}, {{0, 3}, {10, 145, 90, 100}},
        {{0, 4}, {110, 145, 90, 100}}, {{1, 0}, {10, 295, 90, 100}},
    };
    for (auto& c : cases) {
        auto cell = cv->cellForItemAtIndexPath(c.ip);
        ASSERT_TRUE(cell) << c.ip.section << "," << c.ip.row;
        EXPECT_EQ(cell->frame(), c.frame) << c.ip.section << "," << c.ip.row;
    }
    EXPECT_EQ(cv->supplementaryViewForElementKind(kCollectionElementKindSectionHeader, 1)->frame(),
              (gfx::Rect{0, 255, 320, 30}));
    EXPECT_EQ(cv->contentSize().height, 405);

    app.driver().tap(*cv->cellForItemAtIndexPath({1, 1}));
    EXPECT_EQ(grid->chosen, std::vector<IndexPath>{(IndexPath{1, 1})});
}

TEST(LinkLabel, ShowsTheHtmlSubsetAndReportsTappedLinks) {
    testing::App app;
    auto label = LinkLabel::create(gfx::Rect{10, 100, 300, 60});
    label->setHTML(
        "<b>注意</b>：请阅读<a href=\"https://club.example/terms\">会员协议</a><br><font color=\"#FF0000\">红字</font> "
        "&amp; 其他");
    std::vector<std::string> tapped;
    label->onLinkTap = [&](const std::string& url) { tapped.push_back(url); };
    app.window().addSubview(label);
    // Tags leave no trace in the text, the br becomes a line break and the entity is decoded.
    EXPECT_EQ(label->text(), "注意：请阅读会员协议\n红字 & 其他");
    EXPECT_EQ(label->links(), std::vector<std::string>{"https://club.example/terms"});
    auto r = label->rectForLink("https://club.example/terms");
    ASSERT_TRUE(r);
    app.driver().tapAt(label->convertPointTo(r->center(), nullptr));
    // This point is on the bold words before the link, so the list of tapped links must still hold
    // one entry.
    app.driver().tapAt(label->convertPointTo({2, 2}, nullptr));
    EXPECT_EQ(tapped, std::vector<std::string>{"https://club.example/terms"});
}

TEST(DatePicker, PickingWheelsChangesTheDateWithinLimits) {
    testing::App app;
    auto picker = DatePicker::create();
    picker->setDatePickerMode(DatePickerMode::Date);
    // Taken by reference so that the test builds and splits dates with the picker's own calendar.
    auto& cal = picker->calendar;
    picker->setDate(cal.date(2026, 1, 31));
    picker->maximumDate = cal.date(2026, 12, 31);
    int changes = 0;
    picker->addAction(ControlEvent::ValueChanged, [&](Control&) { ++changes; });
    app.window().addSubview(picker);
    app.driver().runLoop();
    auto& wheels = *picker->pickerView();
    EXPECT_EQ(wheels.titleForRow(wheels.selectedRowInComponent(1), 1), "1月");
    EXPECT_TRUE(app.driver().pickRow(wheels, 1, 1));  // February: day 31 becomes 28
    auto c = cal.components(picker->date());
    EXPECT_EQ(c.month, 2);
    EXPECT_EQ(c.day, 28);
    // Component 0 is the year wheel and the offset counts its rows from 1900. February 28 of 2027
    // would lie past the maximum, so the date falls back to 2026-12-31; the pick and its
    // correction together send one event.
    app.driver().pickRow(wheels, 2027 - 1900, 0);
    EXPECT_EQ(picker->date(), *picker->maximumDate);
    EXPECT_EQ(changes, 2);
}

}  // namespace ui
