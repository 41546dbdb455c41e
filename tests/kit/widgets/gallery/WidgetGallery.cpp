// Draws the shared widgets on fixed dates into PNG files, one scene each.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/User/KXMslselectionInfo.h"
#include "kit/widgets/KXAdressPick.h"
#include "kit/widgets/KXDatePickerView.h"
#include "kit/widgets/KXMonthPickerView.h"
#include "kit/widgets/KXPickerToolView.h"
#include "kit/widgets/KXPopUpView.h"
#include "kit/widgets/KXQuantityControl.h"
#include "kit/widgets/KXShengView.h"
#include "kit/widgets/KXStrikeThroughLabel.h"
#include "kit/widgets/KXTextField.h"
#include "kit/widgets/RWCalendarView.h"
#include "kit/widgets/RWPopoverItem.h"
#include "kit/widgets/RWPopoverView.h"
#include "kit/widgets/RWSegmentControl.h"
#include "kit/widgets/RWSegmentItem.h"
#include "kit/widgets/RWSwithControl.h"
#include "kit/widgets/RingTimerView.h"
#include "kit/widgets/TUCalendarContentView.h"
#include "kit/widgets/TUCalendarDayView.h"
#include "kit/widgets/TUCalendarHeaderView.h"
#include "kit/widgets/TUCalendarMonthView.h"
#include "kit/widgets/TUCalendarView.h"
#include "kit/widgets/TUCalendarWeekView.h"
#include "kit/widgets/UIButtonPillset.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/testing/App.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"

namespace {

// Set once in main before the first scene; shoot puts its files here.
std::filesystem::path outFolder;

// Goes through the run loop's manual clock, so the scenes call it after they have made their
// testing::App.
void setNow(int y, int m, int d, int h = 10) {
    fnd::RunLoop::main().manualClock()->set(fnd::Calendar::current().date(y, m, d, h).timeIntervalSince1970());
}

// Takes no hour, so two dates made here for one day are equal. The cell search in pagedCalendar
// compares with == and depends on that.
fnd::Date day(int y, int m, int d) { return fnd::Calendar::current().date(y, m, d); }

// Simple stand-ins for pictures the widgets name, so the scenes read well.
void drawStandIns() {
    auto& catalog = gfx::ImageCatalog::shared();
    auto add = [&](const std::string& name, gfx::Size size, const std::function<void(gfx::Context&)>& fn) {
        // A picture the catalog already finds under the name is kept, so a second call changes
        // nothing.
        if (!catalog.find(name)) catalog.add(name, gfx::Image::draw(size, 2, fn));
    };
    // The shape is inset by 2 on every side: 2 + 36 + 2 = 40 across and 2 + 33 + 2 = 37 down.
    add("tag_blue_bg", {40, 37}, [](gfx::Context& c) {
        c.fillPath(gfx::Path::roundedRect({2, 2, 36, 33}, 4), gfx::Color::fromHex(0x1E88E5));
    });
    // The minus is one bar at y 7, from x 2 to 12. The plus adds an upright bar that crosses it at
    // (7, 7), the middle of the 14 by 14 square.
    auto sign = [&](const std::string& name, bool plus, gfx::Color color) {
        add(name, {14, 14}, [plus, color](gfx::Context& c) {
            c.strokeLine({2, 7}, {12, 7}, color, 2);
            if (plus) c.strokeLine({7, 2}, {7, 12}, color, 2);
        });
    };
    sign("icon_add_quantity", true, gfx::Color::fromHex(0x333333));
    sign("icon_add_quantity_disabled", true, gfx::Color::fromHex(0xCCCCCC));
    sign("icon_cut", false, gfx::Color::fromHex(0x333333));
    sign("icon_cut_disabled", false, gfx::Color::fromHex(0xCCCCCC));
    add("icon_sheng2", {48, 24}, [](gfx::Context& c) {
        c.fillPath(gfx::Path::roundedRect({0, 0, 48, 24}, 12), gfx::Color::fromHex(0xE3F1FD));
    });
    // The panel starts 7 down and fills the rest (7 + 123 = 130), which leaves an undrawn strip
    // along the top. The three items popovers puts on it are 40 high each, 120 of those 123.
    add("popover_bg", {120, 130}, [](gfx::Context& c) {
        c.fillPath(gfx::Path::roundedRect({0, 7, 120, 123}, 6), gfx::Color::white());
    });
    // Same size as one item frame in popovers, 120 by 40.
    add("popover_select", {120, 40}, [](gfx::Context& c) {
        c.fillRect({0, 0, 120, 40}, gfx::Color::fromHex(0xFF6A3C));
    });
    // An upward triangle: y grows downwards, so the point at y 1 is the top and the base lies at y
    // 9.
    add("icon_sort_rate_up", {10, 10}, [](gfx::Context& c) {
        gfx::Path p;
        p.moveTo({5, 1});
        p.lineTo({9, 9});
        p.lineTo({1, 9});
        p.close();
        c.fillPath(p, gfx::Color::fromHex(0x0099FF));
    });
}

// Ends a scene: lets it settle, then writes "widgets-<name>.png" and prints the path. A picture
// that cannot be written is reported on stderr and the remaining scenes still run.
void shoot(testing::App& app, const std::string& name) {
    // Gives animations just started, such as a sheet's showWithAnimation(true), a second to run;
    // without it the picture could catch a sheet half way up.
    app.driver().wait(1);
    std::filesystem::path file = outFolder / ("widgets-" + name + ".png");
    if (!app.driver().snapshotPNG(file))
        std::fprintf(stderr, "could not write %s\n", file.c_str());
    else
        std::printf("%s\n", file.c_str());
}

// Covers the window with a grey page under a red title bar 64 high. It joins the window at once,
// so a scene calls it before adding its own widgets, which then lie above it. The returned page is
// for scenes that place their controls on it.
std::shared_ptr<ui::View> backdrop(testing::App& app, const std::string& title) {
    auto bg = ui::View::create(app.window().bounds());
    bg->setBackgroundColor(gfx::Color::fromHex(0xF2F2F2));
    auto bar = ui::Label::create(gfx::Rect{0, 0, app.window().bounds().width(), 64});
    bar->setBackgroundColor(gfx::Color::fromHex(0xE8383D));
    bar->setTextColor(gfx::Color::white());
    bar->setTextAlignment(gfx::TextAlignment::Center);
    bar->setText(title);
    bg->addSubview(bar);
    app.window().addSubview(bg);
    return bg;
}

void rangeCalendar() {
    testing::App app;
    drawStandIns();
    setNow(2026, 3, 10);
    backdrop(app, "选择日期");
    // Starts at y 64, right under the title bar. The range of 12 to 16 March lies after the
    // clock's 10 March, so today and the chosen days are apart in the picture.
    auto cal = RWCalendarView::createWithFrameStartEnd({0, 64, 320, 504}, day(2026, 3, 12), day(2026, 3, 16));
    app.window().addSubview(cal);
    shoot(app, "range-calendar");
}

void pagedCalendar() {
    testing::App app;
    setNow(2016, 5, 12);
    backdrop(app, "选择游玩日期");
    // This changes the shared default calendar, so the setting outlasts the scene.
    TUCalendarView::defaultCalendar().firstWeekday = 1;
    // The header ends at 64 + 44 = 108, exactly where the content begins.
    auto header = TUCalendarHeaderView::create(gfx::Rect{0, 64, 320, 44});
    auto content = TUCalendarContentView::create(gfx::Rect{0, 108, 320, 300});
    header->setBackgroundColor(gfx::Color::white());
    content->setBackgroundColor(gfx::Color::white());
    app.window().addSubview(header);
    app.window().addSubview(content);
    // The header and content are views of the window; this object ties them together. It gets both
    // views, the dates and the limit before reloadData, so that the reload works from the complete
    // setup.
    auto cal = TUCalendarView::create();
    cal->setHeaderView(header);
    cal->setContentView(content);
    cal->setCurrentDate(day(2016, 5, 12));
    cal->setDateServer(day(2016, 5, 12));
    cal->setLimitDays(6);
    cal->setDateSelected(day(2016, 5, 14));
    cal->reloadData();
    // Time passes before and after repositionViews so that the month pages are in place when the
    // loop below reads them and taps a cell.
    app.driver().wait(0.2);
    cal->repositionViews();
    app.driver().wait(0.2);
    // Looks through the third month page for 16 May 2016 and taps the cell through the driver, so
    // the widget handles the choice as it would a touch. The whole date is compared, not just the
    // day number. If no cell matches, nothing is tapped and the picture is still taken.
    for (auto& week : content->monthsViews[2]->weeksViews)
        for (auto& cell : week->daysViews)
            if (cell->date() == day(2016, 5, 16)) app.driver().tap(*cell);
    shoot(app, "paged-calendar");
}

// Each block has its own app, destroyed at the closing brace, so a sheet left open never shows up
// in the next picture.
void pickerSheets() {
    {
        testing::App app;
        backdrop(app, "预订酒店");
        auto sheet = KXPickerToolView::create();
        sheet->setTitle(std::string("房间数"));
        sheet->showWithAnimation(true);
        sheet->setCurrentIndex(1);
        shoot(app, "picker-sheet");
    }
    {
        testing::App app;
        setNow(2026, 6, 15);
        backdrop(app, "出生日期");
        auto sheet = KXDatePickerView::create();
        sheet->setTitle(std::string("出生日期"));
        sheet->setDate(day(1990, 8, 18));
        sheet->showWithAnimation(true);
        shoot(app, "date-sheet");
    }
    {
        testing::App app;
        setNow(2026, 6, 15);
        backdrop(app, "信用卡担保");
        auto sheet = KXMonthPickerView::create();
        sheet->setTitle(std::string("有效期"));
        // No month is chosen, unlike the date in the sheet before, so the picture shows the
        // sheet's own starting choice.
        sheet->showWithAnimation(true);
        shoot(app, "month-sheet");
    }
    {
        testing::App app;
        backdrop(app, "编辑收货地址");
        auto sheet = KXAdressPick::create();
        sheet->setTitle(std::string("所在地区"));
        sheet->showWithAnimation(true);
        auto region = [](const char* id, const char* name) {
            auto r = KXMslselectionInfo::create();
            r->region_id = id;
            r->region_name = name;
            return r;
        };
        // The three lists must agree with the rows selected below: the cities belong to the
        // province in row 3 and the districts to the city in row 1. Another selection needs other
        // lists.
        sheet->proArray = {region("110000", "北京市"), region("310000", "上海市"), region("330000", "浙江省"),
                           region("440000", "广东省"), region("510000", "四川省")};
        sheet->cityArray = {region("440100", "广州市"), region("440300", "深圳市"), region("440400", "珠海市")};
        sheet->regionArray = {region("440303", "罗湖区"), region("440304", "福田区"), region("440305", "南山区")};
        // Assigning the arrays does not itself tell the picker, so it reloads before rows are
        // selected; otherwise the selection could meet the old row counts. The calls take the row
        // first, then the column: row 3 of column 0 is 广东省, row 1 of column 1 is 深圳市 and row 2 of
        // column 2 is 南山区.
        sheet->pickerView()->reloadAllComponents();
        sheet->pickerView()->selectRow(3, 0, false);
        sheet->pickerView()->selectRow(1, 1, false);
        sheet->pickerView()->selectRow(2, 2, false);
        shoot(app, "region-sheet");
    }
}

void popovers() {
    {
        testing::App app;
        backdrop(app, "酒店列表");
        std::vector<std::shared_ptr<RWPopoverItem>> items;
        const char* titles[] = {"默认排序", "价格从低到高", "价格从高到低"};
        for (int i = 0; i < 3; ++i) {
            auto item = RWPopoverItem::createWithFrameTitleImage({0, 0, 120, 40}, titles[i], gfx::Image());
            // Tags run from 1 to 3 while the titles are indexed from 0 to 2.
            item->tag = i + 1;
            items.push_back(item);
        }
        auto pop = RWPopoverView::createWithPointBgImagePopoverItem({190, 60}, gfx::imageNamed("popover_bg"), items);
        pop->setSelectImage(gfx::imageNamed("popover_select"));
        pop->setCurrentSelectItem(2);
        pop->showWithAnimation(true);
        shoot(app, "popover");
    }
    {
        testing::App app;
        auto page = backdrop(app, "房型");
        // The room list the sheet rises over.
        const char* rooms[] = {"高级大床房  ¥468起", "豪华大床房  ¥568起", "行政双床房  ¥688起", "家庭套房  ¥988起"};
        for (int i = 0; i < 4; ++i) {
            // Rows are 60 apart but 59.5 high, so a thin line of the grey page shows between them:
            // the first ends at 123.5 and the second starts at 124.
            auto row = ui::Label::create(gfx::Rect{0, 64 + 60.0 * i, 320, 59.5});
            row->setBackgroundColor(gfx::Color::white());
            row->setText(std::string("   ") + rooms[i]);
            page->addSubview(row);
        }
        // The sheet: the room's picture, then its name.
        auto up = KXPopUpView::createWithSize(320, 260);
        // Painted from back to front, as later fills cover earlier ones. The bed reaches y 130 and
        // so stands 10 into the floor that starts at 120; the head board, from 70 to 84, covers
        // the top 4 of the bed.
        auto room = gfx::Image::draw({290, 170}, 2, [](gfx::Context& ctx) {
            ctx.drawLinearGradient({gfx::Color::fromHex(0xF6E7CF), gfx::Color::fromHex(0xD9B98C)}, {0, 1}, {0, 0},
                                   {0, 170});
            ctx.fillRect({0, 120, 290, 50}, gfx::Color::fromHex(0x8C5A3C));  // the floor
            ctx.fillRect({40, 80, 210, 50}, gfx::Color::white());            // the bed
            ctx.fillRect({40, 70, 210, 14}, gfx::Color::fromHex(0x6B3E26));  // its head board
            ctx.fillRect({60, 88, 60, 16}, gfx::Color::fromHex(0xEDEDED));   // pillows
            ctx.fillRect({170, 88, 60, 16}, gfx::Color::fromHex(0xEDEDED));
            ctx.fillRect({200, 18, 70, 44}, gfx::Color::fromHex(0xAED6F1));  // the window
        });
        auto picture = ui::ImageView::create(room);
        // Keeps the size the picture was drawn at, so it is not stretched. The margins are 15 on
        // both sides (15 + 290 + 15 = 320), and it ends at 185, above the name at 200.
        picture->setFrame({15, 15, 290, 170});
        up->addSubview(picture);
        auto l = ui::Label::create(gfx::Rect{15, 200, 290, 30});
        l->setText("豪华大床房 · 含双早");
        up->addSubview(l);
        up->showWithAnimation(true);
        shoot(app, "popup");
    }
}

void controls() {
    testing::App app;
    auto bg = backdrop(app, "小部件");
    auto stepper = KXQuantityControl::create(gfx::Rect{20, 84, 110, 30});
    stepper->setQuantity(3);
    bg->addSubview(stepper);

    auto up = RWSegmentItem::create();
    up->dicection = 2;
    up->title = "起飞";
    // One picture serves both states. The second item gets none, so the bar shows an item with an
    // arrow beside one without.
    up->hightlightImage = up->normalImage = gfx::imageNamed("icon_sort_rate_up");
    auto price = RWSegmentItem::create();
    price->dicection = 2;
    price->title = "价格";
    auto bar = RWSegmentControl::createWithFrameItems({0, 130, 320, 44}, {up, price});
    bar->showSelectStatus = true;
    bar->selectColor = "0099FF";
    bar->normalColor = "333333";
    bg->addSubview(bar);
    // Selected last, once the colours and showSelectStatus are set, so the selection can use them.
    bar->setSelectedItemIndex(0);

    auto sw = RWSwithControl::create(gfx::Rect{160, 84, 60, 30});
    sw->setBgImage(gfx::Image::filled({60, 30}, gfx::Color::fromHex(0x4CD964)));
    sw->setKnobImage(gfx::Image::filled({28, 28}, gfx::Color::white()));
    sw->setOnText("开");
    sw->setOffText("关");
    sw->setOn(true);
    bg->addSubview(sw);

    auto field = KXTextField::create(gfx::Rect{20, 190, 280, 36});
    // Switched on before the text is set, so the setting is already in force when the 19-digit
    // number arrives.
    field->setAutoSpace(true);
    field->setBackgroundColor(gfx::Color::white());
    field->setText("6222020200112233445");
    bg->addSubview(field);

    auto strike = KXStrikeThroughLabel::create(gfx::Rect{20, 240, 120, 24});
    strike->setText("¥1299.00");
    strike->setTextColor(gfx::Color::gray());
    strike->setStrikeThroughEnabled(true);
    bg->addSubview(strike);

    auto sheng = KXShengView::createWithDirectionHeight(1, 24);
    sheng->setPointMaxWidth({160, 240}, 150);
    sheng->setSheng("省¥120");
    bg->addSubview(sheng);

    std::vector<std::shared_ptr<ui::Button>> pills;
    const char* names[] = {"默认", "主要", "成功", "信息", "警告", "危险"};
    // Counts from 1 because i is also the style passed to the button, hence names[i - 1]. Buttons
    // are 46 wide and 51 apart, leaving gaps of 5: the first starts at x 10, the sixth at 265 and
    // ends at 311. With an empty target and a null action they are only for show.
    for (int i = 1; i <= 6; ++i) {
        auto b = UIButtonPillset::buttonWithStyleAndTitleAndFrameTargetAction(
            i, names[i - 1], {10.0 + (i - 1) * 51.0, 280, 46, 28}, {}, nullptr);
        bg->addSubview(b);
    }

    auto ring = RingTimerView::create(gfx::Rect{60, 340, 200, 200});
    ring->setTimeLimit(300);
    gfx::AttributedString status;
    status.text = "正在为您呼叫司机";
    status.color = gfx::Color::whiteLevel(0.4);
    status.font = gfx::Font::system(15);
    ring->setStatus(status);
    bg->addSubview(ring);
    ring->start();
    // shoot waits one more second, so the picture is taken 76 seconds after the start, about a
    // quarter of the way to the limit of 300.
    app.driver().wait(75);
    shoot(app, "controls");
    // Stopped while the app still exists, so no running countdown outlives the scene.
    ring->stop();
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path source = VT_GALLERY_SOURCE_DIR;
    // The first argument names the output folder, and a relative one counts from the working
    // directory. Without it the pictures go to docs/screenshots in the source tree.
    outFolder = argc > 1 ? std::filesystem::path(argv[1]) : source / "docs" / "screenshots";
    // Makes missing parent folders too and accepts a folder that already exists. A failure throws,
    // which ends the run before any scene is drawn.
    std::filesystem::create_directories(outFolder);
    fnd::AppFolders::setResourceRoot(source);
    // The one scene that calls drawStandIns, so it stays ahead of popovers and controls, which
    // look up popover_bg, popover_select and icon_sort_rate_up by name.
    rangeCalendar();
    pagedCalendar();
    pickerSheets();
    popovers();
    controls();
    return 0;
}
