#include <gtest/gtest.h>

#include <algorithm>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/App.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace testing {

TEST(Driver, FindsVisibleViewsByTextTagAndIdAndDumpsTheTree) {
    App app;
    auto vc = ui::ViewController::create();
    app.setRoot(vc);
    auto label = ui::Label::create(gfx::Rect{10, 80, 200, 20});
    label->setText("我的订单");
    label->testId = "orders.title";
    auto hidden = ui::Label::create(gfx::Rect{10, 120, 200, 20});
    hidden->setText("我的订单");
    hidden->setHidden(true);
    auto off = ui::Label::create(gfx::Rect{400, 120, 50, 20});
    off->setText("屏幕外");
    auto button = ui::Button::create(gfx::Rect{10, 200, 100, 40});
    button->setTitleForState("登录", ui::ControlStateBit::Normal);
    button->tag = 7;
    for (auto& v : std::vector<std::shared_ptr<ui::View>>{label, hidden, off, button}) vc->view()->addSubview(v);

    auto& d = app.driver();
    EXPECT_EQ(d.findAllByText("我的订单").size(), 1u);
    EXPECT_EQ(d.findByText("屏幕外"), nullptr) << "outside the window";
    EXPECT_EQ(d.findByText("登录"), button) << "a button, not its inner label";
    EXPECT_EQ(d.findByTag(7), button);
    EXPECT_EQ(d.findByTestId("orders.title"), label);
    EXPECT_EQ(d.findAll<ui::Button>().size(), 1u);

    std::string tree = d.dumpTree();
    EXPECT_NE(tree.find("Window (0, 0, 320, 568)"), std::string::npos) << tree;
    EXPECT_NE(tree.find("  View (0, 0, 320, 568)"), std::string::npos) << tree;
    EXPECT_NE(tree.find("Label (10, 80, 200, 20) text=\"我的订单\" id=orders.title"), std::string::npos) << tree;
    EXPECT_NE(tree.find("Button (10, 200, 100, 40) text=\"登录\" tag=7"), std::string::npos) << tree;
    EXPECT_NE(tree.find("hidden"), std::string::npos);
}

TEST(Driver, TypesOnlyIntoTheFirstResponder) {
    App app;
    auto field = ui::TextField::create(gfx::Rect{10, 100, 300, 40});
    field->setPlaceholder("昵称");
    app.window().addSubview(field);
    auto& d = app.driver();
    EXPECT_FALSE(d.typeText("小明"));
    EXPECT_TRUE(d.tap("昵称"));
    EXPECT_TRUE(d.typeText("小明😀"));
    EXPECT_TRUE(d.deleteBackward());
    EXPECT_EQ(field->text(), "小明") << "the emoji goes as one character";
    int returned = 0;
    field->addAction(ui::ControlEvent::EditingDidEndOnExit, [&](ui::Control&) { ++returned; });
    EXPECT_TRUE(d.pressReturn());
    EXPECT_EQ(returned, 1);
}

namespace {
struct Recording : AppExtension {
    std::vector<std::string>* log;
    std::string name;
    Recording(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void setUp(App& app) override {
        log->push_back(name + " up");
        EXPECT_TRUE(app.window().isKeyWindow());
    }
    void tearDown(App&) override { log->push_back(name + " down"); }
};
}  // namespace

TEST(App, GivesEachTestAFreshFolderClockAndExtensions) {
    std::vector<std::string> log;
    App::registerDefaultExtension([&] { return std::make_unique<Recording>(&log, "default"); });
    std::filesystem::path folder;
    {
        App app(App::Options{{375, 667}, true});
        app.addExtension(std::make_unique<Recording>(&log, "extra"));
        folder = app.dataFolder();
        EXPECT_EQ(fnd::AppFolders::root(), folder);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(app.window().bounds().size, (gfx::Size{375, 667}));
        ASSERT_TRUE(fnd::RunLoop::main().manualClock());
        double before = fnd::RunLoop::main().now();
        app.wait(60);
        EXPECT_DOUBLE_EQ(fnd::RunLoop::main().now() - before, 60);
    }
    App::clearDefaultExtensions();
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(log, (std::vector<std::string>{"default up", "extra up", "extra down", "default down"}));
}

namespace {
std::shared_ptr<ui::Label> label(const std::string& text, const gfx::Rect& frame, double size = 15) {
    auto l = ui::Label::create(frame);
    l->setFont(gfx::Font::system(size));
    l->setText(text);
    return l;
}
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

// Each drawn-text case lays its texts out on a screen of its own: the app, its root screen's view and
// the driver that reads what is drawn.
class DrawnText : public ::testing::Test {
protected:
    DrawnText() {
        app.setRoot(vc);
        root = vc->view();
    }
    App app;
    std::shared_ptr<ui::ViewController> vc = ui::ViewController::create();
    std::shared_ptr<ui::View> root;
    Driver& d = app.driver();
};

TEST_F(DrawnText, FindsTextsCutShortClippedCoveredOrOffTheScreen) {
    root->addSubview(label("会员中心", {10, 70, 200, 30}));
    // A frame shorter than the line: the glyphs reach past it, as on the phone.
    root->addSubview(label("短框", {10, 100, 200, 10}));
    root->addSubview(label("升级为付费会员即可获得等额现金券", {10, 120, 100, 30}));
    auto meant = label("张三丰的很长很长的收货地址", {10, 150, 100, 30});
    meant->truncatesOnPurpose = true;
    root->addSubview(meant);
    auto box = ui::View::create(gfx::Rect{10, 190, 200, 12});
    box->setClipsToBounds(true);
    box->addSubview(label("月份", {0, 0, 200, 12}));
    root->addSubview(box);
    root->addSubview(label("用户须知:", {10, 220, 200, 30}));
    auto cover = ui::View::create(gfx::Rect{10, 235, 200, 40});
    cover->setBackgroundColor(gfx::Color::white());
    root->addSubview(cover);
    root->addSubview(label("首页", {10, 555, 100, 20}));
    // Only its leading passes the screen's foot (a tab bar's title): its glyphs are all on the screen.
    root->addSubview(label("购物车", {120, 552, 60, 17}, 12));
    auto field = ui::TextField::create(gfx::Rect{10, 300, 60, 30});
    field->setPlaceholder("请输入真实姓名和证件号码");
    root->addSubview(field);
    auto sheet = ui::View::create(gfx::Rect{0, 400, 320, 100});
    sheet->setBackgroundColor(gfx::Color::black());
    root->addSubview(label("被挡住", {10, 420, 100, 20}));
    root->addSubview(sheet);

    EXPECT_EQ(d.drawnTextFault("会员中心"), "");
    EXPECT_EQ(d.drawnTextFault("短框"), "");
    EXPECT_EQ(d.drawnTextFault("张三丰的很长很长的收货地址"), "");
    EXPECT_PRED2(has, d.drawnTextFault("升级为付费会员即可获得等额现金券"), "cut short");
    EXPECT_PRED2(has, d.drawnTextFault("月份"), "clipped by View");
    EXPECT_PRED2(has, d.drawnTextFault("用户须知:"), "covered by View");
    EXPECT_PRED2(has, d.drawnTextFault("首页"), "off the screen");
    EXPECT_EQ(d.drawnTextFault("购物车"), "");
    EXPECT_PRED2(has, d.drawnTextFault("请输入真实姓名和证件号码"), "cut short");
    EXPECT_PRED2(has, d.drawnTextFault("被挡住"), "hidden under View");
    EXPECT_EQ(d.drawnTextFault("不存在"), "\"不存在\" is not on screen");

    // The whole screen: every fault but the text wholly under the sheet (simply not shown).
    auto faults = d.checkScreenText();
    std::string all;
    for (auto& f : faults) all += f + "\n";
    EXPECT_EQ(faults.size(), 5u) << all;
    for (const char* t : {"升级为付费会员", "月份", "用户须知:", "首页", "请输入真实姓名"}) EXPECT_PRED2(has, all, t);
}

// A label left with no size draws its text from a point, over whatever lies there: a screen that
// lays its labels out only on a later change. A field being typed into shows the part of its text
// around the caret, which is drawn whole when the caret is in view.
TEST_F(DrawnText, ALabelNeverLaidOutIsAFaultAndAFieldBeingTypedIntoShowsItsCaretsPart) {
    auto heading = label("商品名称", {});
    heading->setFrame({12, 80, 0, 0});
    root->addSubview(heading);
    root->addSubview(label("数量", {200, 120, 60, 20}));
    auto field = ui::TextField::create(gfx::Rect{10, 200, 100, 30});
    root->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(d.typeText("福华三路88号大厦1201"));

    EXPECT_PRED2(has, d.drawnTextFault("商品名称"), "never laid out");
    EXPECT_EQ(d.drawnTextFault("数量"), "");
    EXPECT_EQ(d.drawnTextFault("福华三路88号大厦1201"), "");
    heading->setFrame({12, 80, 100, 20});
    EXPECT_EQ(d.drawnTextFault("商品名称"), "");
}

TEST_F(DrawnText, TextsThatRunIntoEachOtherAreFaults) {
    auto right = [](std::shared_ptr<ui::Label> l) {
        l->setTextAlignment(gfx::TextAlignment::Right);
        return l;
    };
    // Frames sharing 30 points: a long stock text and a right-aligned count meet in between.
    root->addSubview(label("抢购库存: 40件", {120, 80, 100, 20}, 12));
    root->addSubview(right(label("已有4743人设置提醒", {190, 80, 120, 20}, 12)));
    // The same frames with shorter texts keep apart.
    root->addSubview(label("库存: 4件", {120, 110, 100, 20}, 12));
    root->addSubview(right(label("已抢6件", {190, 110, 120, 20}, 12)));
    // Texts laid end to end in frames of their own read as one on purpose.
    auto sum = label("合计:", {10, 140, 40, 20}, 15);
    sum->sizeToFit();
    root->addSubview(sum);
    root->addSubview(label("¥21017.70", {sum->frame().maxX(), 140, 100, 20}, 15));
    // Lines stacked close share their leading, not their glyphs.
    root->addSubview(label("醉江南 52度浓香型白酒", {10, 170, 300, 20}, 14));
    root->addSubview(label("￥539.90", {10, 186, 300, 20}, 14));
    // Drawn over another text in the same frame.
    root->addSubview(label("订单金额", {10, 220, 200, 20}, 15));
    root->addSubview(label("下单时间", {20, 220, 200, 20}, 15));
    // A sheet between two texts hides the lower one; the upper one runs into nothing.
    root->addSubview(label("底下的字", {10, 260, 200, 20}, 15));
    auto sheet = ui::View::create(gfx::Rect{0, 250, 320, 40});
    sheet->setBackgroundColor(gfx::Color::white());
    root->addSubview(sheet);
    sheet->addSubview(label("面板上的字", {10, 10, 200, 20}, 15));
    // A toast's translucent box over a text: its own text is read apart from the one below.
    root->addSubview(label("加入购物车", {10, 310, 200, 20}, 15));
    auto toast = ui::View::create(gfx::Rect{5, 300, 150, 40});
    toast->setBackgroundColor(gfx::Color::black().withAlpha(0.75));
    root->addSubview(toast);
    toast->addSubview(label("商品库存不足！", {5, 10, 140, 20}, 15));

    struct Case {
        const char* text;
        const char* fault;  // "" when drawn whole
    };
    const Case cases[] = {
        {"抢购库存: 40件", "runs into \"已有4743人设置提醒\""},
        {"已有4743人设置提醒", "runs into \"抢购库存: 40件\""},
        {"库存: 4件", ""},
        {"已抢6件", ""},
        {"合计:", ""},
        {"¥21017.70", ""},
        {"醉江南 52度浓香型白酒", ""},
        {"￥539.90", ""},
        {"订单金额", "runs into \"下单时间\""},
        {"面板上的字", ""},
        {"商品库存不足！", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string fault = d.drawnTextFault(c.text);
        if (*c.fault)
            EXPECT_PRED2(has, fault, c.fault);
        else
            EXPECT_EQ(fault, "");
    }
    EXPECT_PRED2(has, d.drawnTextFault("底下的字"), "hidden under View");
}

TEST_F(DrawnText, ScrollingContentMayRunPastTheScreenAndUnderABarButNotUnderASheet) {
    auto scroll = ui::ScrollView::create(gfx::Rect{0, 0, 320, 500});
    scroll->setClipsToBounds(true);
    scroll->setContentSize({640, 1000});
    // The last tile of a sliding row, cut where the row and the screen end.
    scroll->addSubview(label("滑出的标题", {260, 100, 120, 20}));
    scroll->addSubview(label("栏下的名称", {10, 50, 100, 20}));
    scroll->addSubview(label("盖住的名称", {10, 250, 100, 20}));
    root->addSubview(scroll);
    auto bar = ui::View::create(gfx::Rect{0, 0, 320, 64});
    bar->setBackgroundColor(gfx::Color::white());
    auto item = ui::View::create(gfx::Rect{5, 30, 30, 30});  // a button of the bar
    item->setBackgroundColor(gfx::Color::black());
    bar->addSubview(item);
    root->addSubview(bar);
    auto sheet = ui::View::create(gfx::Rect{0, 200, 320, 300});
    sheet->setBackgroundColor(gfx::Color::white());
    root->addSubview(sheet);
    // Outside a scroll view the screen's edge still cuts.
    root->addSubview(label("屏外的标题", {260, 520, 120, 20}));

    EXPECT_EQ(d.drawnTextFault("滑出的标题"), "");
    EXPECT_EQ(d.drawnTextFault("栏下的名称"), "");
    EXPECT_PRED2(has, d.drawnTextFault("盖住的名称"), "hidden under View");
    EXPECT_PRED2(has, d.drawnTextFault("屏外的标题"), "off the screen");
}

namespace {
// One titled section of priced rows, then another.
class PricedRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 12; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("价格:" + std::to_string(ip.section) + std::to_string(ip.row) + ".00");
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int s) override {
        return s == 0 ? "鲜花信息" : "配送信息";
    }
};
}  // namespace

// A plain table holds a section's header at its top while the rows scroll under it: a row partly
// under it is partly scrolled away, as under a bar; an opaque view laid over the rows still covers.
TEST_F(DrawnText, RowsScrollUnderAPinnedSectionHeader) {
    auto rows = std::make_shared<PricedRows>();
    auto table = ui::TableView::create(gfx::Rect{0, 64, 320, 400}, ui::TableViewStyle::Plain);
    table->setDataSource(rows);
    table->setDelegate(rows);
    root->addSubview(table);
    table->layoutIfNeeded();
    auto price = std::dynamic_pointer_cast<ui::Label>(d.findByText("价格:00.00"));
    ASSERT_TRUE(price);
    const double textTop = price->convertRectTo(price->drawnTextRect(), table.get()).y();
    const double header = table->rectForHeaderInSection(0).height();
    EXPECT_EQ(d.drawnTextFault("价格:00.00"), "");
    // The header held over the top few points of the first row's text.
    table->setContentOffset({0, textTop - header + 6});
    table->layoutIfNeeded();
    EXPECT_EQ(d.drawnTextFault("价格:00.00"), "");
    EXPECT_EQ(d.checkScreenText(), std::vector<std::string>{});
    auto panel = ui::View::create(gfx::Rect{0, textTop + 10, 320, 30});
    panel->setBackgroundColor(gfx::Color::white());
    table->addSubview(panel);
    EXPECT_PRED2(has, d.drawnTextFault("价格:00.00"), "covered by View");
}

TEST_F(DrawnText, AFloatingButtonOrADimmedBackdropOverAListHidesNothingRead) {
    auto scroll = ui::ScrollView::create(gfx::Rect{0, 0, 320, 500});
    scroll->setClipsToBounds(true);
    scroll->setContentSize({320, 1000});
    scroll->addSubview(label("1.82km", {250, 400, 60, 20}));
    scroll->addSubview(label("大块挡住的", {10, 400, 100, 20}));
    root->addSubview(scroll);
    // The list's round button floats over its rows; a member scrolls a row clear of it.
    auto floating = ui::View::create(gfx::Rect{270, 390, 40, 40});
    floating->setBackgroundColor(gfx::Color::black());
    root->addSubview(floating);
    auto panel = ui::View::create(gfx::Rect{0, 410, 120, 100});  // too large to float
    panel->setBackgroundColor(gfx::Color::white());
    root->addSubview(panel);
    EXPECT_EQ(d.drawnTextFault("1.82km"), "");
    EXPECT_PRED2(has, d.drawnTextFault("大块挡住的"), "covered by View");

    // An open drop-down dims the list under it: the list is background, its menu may lie over it.
    panel->removeFromSuperview();
    auto backdrop = ui::View::create(gfx::Rect{0, 100, 320, 400});
    backdrop->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    auto strip = ui::View::create(gfx::Rect{0, 290, 320, 18});
    strip->setBackgroundColor(gfx::Color::white());
    backdrop->addSubview(strip);
    root->addSubview(backdrop);
    EXPECT_EQ(d.drawnTextFault("大块挡住的"), "");
}

TEST_F(DrawnText, ALabelDrawsItsGlyphsPastAFrameShorterThanTheLine) {
    root->setBackgroundColor(gfx::Color::white());
    auto l = label("国", {100, 200, 60, 8}, 30);
    l->setTextColor(gfx::Color::black());
    root->addSubview(l);
    gfx::Image shot = d.snapshot();
    double scale = shot.pixelWidth() / 320.0;
    auto inkIn = [&](double top, double bottom) {
        for (int y = static_cast<int>(top * scale); y < static_cast<int>(bottom * scale); ++y)
            for (int x = static_cast<int>(100 * scale); x < static_cast<int>(160 * scale); ++x)
                if (shot.pixel(x, y).r < 0.5) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(190, 200)) << "above the frame";
    EXPECT_TRUE(inkIn(208, 218)) << "below the frame";
    // Centred: as much above as below.
    gfx::Rect r = l->drawnTextRect();
    EXPECT_NEAR(r.y() + r.height() / 2, 4, 0.5);
}

namespace {
// One wheel of cities, the selected one long enough to be cut.
class Cities : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView&, int) override { return 3; }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override {
        const char* rows[] = {"北京", "新疆维吾尔自治区克孜勒苏柯尔克孜自治州", "上海"};
        return rows[row];
    }
};
// A count a control paints itself, as a badge or a stepper does.
class PaintedCount : public ui::View {
public:
    using ui::View::View;
    std::string count;
    int lines = 1;  // 0: wrapped by characters over as many lines as its height holds
    std::vector<PaintedText> paintedTexts() const override {
        gfx::TextLayout layout(count, gfx::Font::system(11));
        layout.setMaxWidth(bounds().width());
        layout.setNumberOfLines(lines);
        if (lines == 0) layout.setMaxHeight(bounds().height());
        layout.setLineBreakMode(lines == 0 ? gfx::LineBreakMode::CharWrap : gfx::LineBreakMode::TruncateTail);
        return {paintedText(layout, {0, 0})};
    }
};
}  // namespace

// Texts drawn by a control itself are read as a label's are: a picker's rows, a segment's title, a
// text view, a count painted by a view of its own.
TEST_F(DrawnText, TextsAControlPaintsItselfAreChecked) {
    auto cities = std::make_shared<Cities>();
    auto picker = ui::PickerView::create(gfx::Rect{0, 60, 320, 120});
    picker->setDataSource(cities);
    picker->setDelegate(cities);
    picker->selectRow(1, 0, false);
    root->addSubview(picker);
    auto segments = ui::SegmentedControl::create(std::vector<std::string>{"全部订单", "待付款待付款待付款"});
    segments->setFrame({10, 200, 150, 29});
    root->addSubview(segments);
    auto notes = ui::TextView::create(gfx::Rect{10, 240, 300, 40});
    notes->setText("请在周末上午十点前送达，送达前请先致电收件人，收件人不在时请放在前台并留言");
    notes->setScrollEnabled(false);
    root->addSubview(notes);
    auto scrolled = ui::TextView::create(gfx::Rect{10, 300, 300, 40});
    scrolled->setText(notes->text() + notes->text() + notes->text());
    root->addSubview(scrolled);
    auto whole = std::make_shared<PaintedCount>(gfx::Rect{10, 360, 40, 20});
    whole->count = "99";
    root->addSubview(whole);
    auto cut = std::make_shared<PaintedCount>(gfx::Rect{60, 360, 20, 20});
    cut->count = "100000";
    root->addSubview(cut);

    std::string all;
    for (auto& f : d.checkScreenText()) all += f + "\n";
    EXPECT_PRED2(has, all, "\"新疆维吾尔自治区克孜勒苏柯尔克孜自治州\": cut short");
    EXPECT_FALSE(has(all, "\"北京\"")) << all;
    EXPECT_PRED2(has, all, "\"待付款待付款待付款\": cut short");
    EXPECT_PRED2(has, all, "\"请在周末上午十点前送达");
    EXPECT_PRED2(has, all, "\"100000\": cut short");
    EXPECT_EQ(d.checkDrawnText(*whole), "");
    EXPECT_EQ(d.checkDrawnText(*scrolled), "") << "it scrolls to the rest";
    // Its lines past its foot are scrolled to, not drawn over the count under it.
    EXPECT_TRUE(scrolled->clipsToBounds());
    root->addSubview(label("200/200", {240, 341, 70, 16}, 12));
    EXPECT_EQ(d.drawnTextFault("200/200"), "");
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4) << all;

    // A panel laid over the count hides it.
    auto panel = ui::View::create(gfx::Rect{0, 355, 100, 30});
    panel->setBackgroundColor(gfx::Color::white());
    root->addSubview(panel);
    EXPECT_PRED2(has, d.checkDrawnText(*whole), "wholly covered by View");
}

// A text wholly under a sheet over the screen is simply not shown; one wholly under anything
// narrower (a picture, a box laid over it) is a text a member cannot read.
TEST_F(DrawnText, ATextWhollyUnderAViewThatIsNoSheetIsAFault) {
    root->addSubview(label("商品名称", {10, 80, 100, 20}));
    auto picture = ui::View::create(gfx::Rect{0, 70, 200, 40});
    picture->setBackgroundColor(gfx::Color::white());
    root->addSubview(picture);
    root->addSubview(label("下方的说明", {10, 400, 100, 20}));
    auto sheet = ui::View::create(gfx::Rect{0, 380, 320, 188});
    sheet->setBackgroundColor(gfx::Color::white());
    root->addSubview(sheet);
    EXPECT_PRED2(has, d.drawnTextFault("商品名称"), "wholly covered by View");
    EXPECT_PRED2(has, d.drawnTextFault("下方的说明"), "hidden under View");
    auto faults = d.checkScreenText();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_PRED2(has, faults[0], "\"商品名称\": wholly covered by View");
}

// A screen pushed over the whole window, or over the whole of the text's own screen, hides the
// text whatever lies between: the map's pay-code button over a distance is no fault once a screen
// covers the map. Without such a cover the button's partial cover is still reported.
TEST_F(DrawnText, ATextUnderAWholeScreenCoverIsHiddenWhateverLiesBetween) {
    root->addSubview(label("1.82km", {240, 100, 60, 20}));
    auto button = ui::View::create(gfx::Rect{280, 90, 30, 40});
    button->setBackgroundColor(gfx::Color::black());
    root->addSubview(button);
    // A screen of its own on the left two thirds (a split view's page), its text partly under a box.
    auto page = ui::ViewController::create();
    page->view()->setFrame({0, 200, 200, 200});
    root->addSubview(page->view());
    page->view()->addSubview(label("门店地址", {10, 10, 100, 20}));
    auto box = ui::View::create(gfx::Rect{50, 5, 40, 30});
    box->setBackgroundColor(gfx::Color::white());
    page->view()->addSubview(box);
    EXPECT_PRED2(has, d.drawnTextFault("1.82km"), "covered by View");
    EXPECT_PRED2(has, d.drawnTextFault("门店地址"), "covered by View");
    EXPECT_EQ(d.checkScreenText().size(), 2u);

    // Laid over the page's whole area: the page is not seen, its box does not matter.
    auto over = ui::View::create(gfx::Rect{0, 200, 200, 200});
    over->setBackgroundColor(gfx::Color::white());
    root->addSubview(over);
    EXPECT_PRED2(has, d.drawnTextFault("门店地址"), "hidden under View");
    // The same cover over only a part of the page is a cover of a text a member should read.
    over->setFrame({0, 200, 200, 150});
    EXPECT_PRED2(has, d.drawnTextFault("门店地址"), "covered by View");
    over->removeFromSuperview();

    auto pushed = ui::View::create(gfx::Rect{0, 0, 320, 568});
    pushed->setBackgroundColor(gfx::Color::white());
    root->addSubview(pushed);
    pushed->addSubview(label("评价晒单", {10, 80, 100, 20}));
    EXPECT_PRED2(has, d.drawnTextFault("1.82km"), "hidden under View");
    EXPECT_PRED2(has, d.drawnTextFault("门店地址"), "hidden under View");
    EXPECT_TRUE(d.checkScreenText().empty());
}

// A label cut on purpose must end in "…": one that wraps by characters or words, or keeps fewer
// lines than a truncating layout gives it room for, leaves its last lines out without any sign.
TEST_F(DrawnText, ALabelCutOnPurposeMustShowItsEllipsis) {
    const std::string name = "【限量礼盒】新西兰进口麦卢卡蜂蜜UMF10+ 250g×2瓶装 附赠木质蜂蜜勺与手提礼袋";
    struct Case {
        gfx::LineBreakMode mode;
        int lines;
        double height;
        const char* fault;  // "" when it ends in "…"
    };
    const Case cases[] = {
        {gfx::LineBreakMode::CharWrap, 0, 34, "cut without \"…\": it breaks by characters"},
        {gfx::LineBreakMode::WordWrap, 2, 34, "cut without \"…\": it breaks by words"},
        {gfx::LineBreakMode::TruncateTail, 0, 34, ""},
        {gfx::LineBreakMode::TruncateTail, 2, 34, ""},
        {gfx::LineBreakMode::TruncateTail, 1, 20, ""},
    };
    for (const auto& c : cases) {
        auto l = label(name, {84, 80, 216, c.height}, 14);
        l->setNumberOfLines(c.lines);
        l->setLineBreakMode(c.mode);
        l->truncatesOnPurpose = true;
        root->addSubview(l);
        const std::string fault = d.checkDrawnText(*l);
        if (*c.fault)
            EXPECT_PRED2(has, fault, c.fault) << static_cast<int>(c.mode) << " " << c.lines;
        else
            EXPECT_EQ(fault, "") << static_cast<int>(c.mode) << " " << c.lines;
        l->removeFromSuperview();
    }
}

// A text whose frame holds fewer lines than it has drops the rest whole, with no sign: it is cut, a
// label's as a painted one's.
TEST_F(DrawnText, ATextThatDropsAWholeLineIsCut) {
    const std::string sentence = "你还没收到过红包哦,\n 赶快通知小伙伴么一起玩现金券红包吧";
    auto l = label(sentence, {20, 300, 280, 40}, 16);
    l->setNumberOfLines(0);
    l->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    l->setTextAlignment(gfx::TextAlignment::Center);
    root->addSubview(l);
    EXPECT_PRED2(has, d.checkDrawnText(*l), "cut short");
    l->setFrame({20, 300, 280, l->sizeThatFits({280, 0}).height});
    EXPECT_EQ(d.checkDrawnText(*l), "");

    auto painted = std::make_shared<PaintedCount>(gfx::Rect{20, 400, 280, 16});
    painted->count = sentence;
    painted->lines = 0;
    root->addSubview(painted);
    EXPECT_PRED2(has, d.checkDrawnText(*painted), "cut short");
}

// A scroll view lets its content pass its edges only where it scrolls to: along the axis it
// scrolls and within its content.
TEST_F(DrawnText, AScrollViewExcusesItsClipOnlyAlongTheAxisItScrollsWithinItsContent) {
    auto scroll = ui::ScrollView::create(gfx::Rect{0, 64, 320, 400});
    scroll->setClipsToBounds(true);
    scroll->setContentSize({320, 800});
    auto below = label("下面的地址", {10, 700, 200, 20});
    auto right = label("右边出界的金额", {250, 100, 120, 20});
    auto past = label("内容之外的说明", {10, 820, 200, 20});
    for (auto& l : {below, right, past}) scroll->addSubview(l);
    root->addSubview(scroll);
    EXPECT_EQ(d.checkDrawnText(*below), "");
    EXPECT_PRED2(has, d.checkDrawnText(*right), "clipped by ScrollView");
    EXPECT_PRED2(has, d.checkDrawnText(*past), "clipped by ScrollView");
    scroll->setContentOffset({0, 400});
    EXPECT_EQ(d.checkDrawnText(*below), "");
    EXPECT_PRED2(has, d.checkDrawnText(*past), "clipped by ScrollView");
    // A sliding row in the list: its last tile passes the list's right edge along the row's own axis.
    scroll->setContentOffset({0, 0});
    auto row = ui::ScrollView::create(gfx::Rect{0, 200, 320, 40});
    row->setContentSize({480, 40});
    auto tile = label("素衣法式碎花", {260, 10, 120, 20});
    row->addSubview(tile);
    scroll->addSubview(row);
    EXPECT_EQ(d.checkDrawnText(*tile), "");
    // A pinned header's line box may pass the list's top by its leading, where no glyph is.
    auto header = label("C", {12, -0.8, 60, 20});
    scroll->addSubview(header);
    EXPECT_EQ(d.checkDrawnText(*header), "");
}

// A label that shrinks to fit stops at 9 pt; the check tells the size it reached when it is cut.
TEST_F(DrawnText, AShrinkingLabelStopsAtNinePointsAndACutOneTellsItsSize) {
    auto fits = label("￥3713.50", {10, 80, 45, 20}, 13);
    fits->adjustsFontSizeToFitWidth = true;
    root->addSubview(fits);
    auto tooLong = label("钱包+支付宝支付 ￥3713.50 + 98积分", {10, 110, 100, 20}, 13);
    tooLong->adjustsFontSizeToFitWidth = true;
    tooLong->minimumScaleFactor = 0.3;
    root->addSubview(tooLong);
    auto size = [](const ui::Label& l) { return l.textLayout(l.bounds().width(), l.bounds().height()).font().size; };
    EXPECT_EQ(d.drawnTextFault("￥3713.50"), "");
    EXPECT_GE(size(*fits), 9);
    EXPECT_LT(size(*fits), 13);
    EXPECT_EQ(size(*tooLong), 9);
    EXPECT_PRED2(has, d.drawnTextFault("钱包+支付宝支付 ￥3713.50 + 98积分"), "cut short at 9 pt (shrunk from 13 pt)");
}

TEST(Driver, WaitsOnConditionsOnTheAppsOwnClock) {
    App app;
    auto vc = ui::ViewController::create();
    app.setRoot(vc);
    auto& d = app.driver();
    auto& loop = fnd::RunLoop::main();
    auto note = label("到了", {10, 100, 200, 30});
    note->setHidden(true);
    vc->view()->addSubview(note);
    fnd::Queue::main().after(42, [note] { note->setHidden(false); });
    double start = loop.now();
    ASSERT_TRUE(d.waitForText("到了"));
    EXPECT_DOUBLE_EQ(loop.now() - start, 42) << "time jumped straight to the timer";

    // A spinner is decoration; a view sliding is not.
    auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    vc->view()->addSubview(spinner);
    spinner->startAnimating();
    EXPECT_TRUE(d.isSettled()) << d.busyReason();
    ui::View::animate(2, [note] { note->setFrame({100, 100, 200, 30}); });
    EXPECT_FALSE(d.isSettled());
    EXPECT_PRED2(has, d.busyReason(), "animating");
    start = loop.now();
    ASSERT_TRUE(d.waitIdle());
    EXPECT_NEAR(loop.now() - start, 2, 0.1);

    fnd::Queue::main().after(3, [note] { note->setHidden(true); });
    EXPECT_TRUE(d.waitForTextGone("到了"));
    start = loop.now();
    EXPECT_FALSE(d.waitForText("永远不来", 10));
    EXPECT_DOUBLE_EQ(loop.now() - start, 10);
}

}  // namespace testing
