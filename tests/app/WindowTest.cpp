// `make run` as a person meets it: the simulator in window mode on a private X
// server (Xvfb), driven by real X input events (XTest) and seen through the X
// server's own picture of its window, compared with the headless simulator's
// drawing of the same screens. Every wait is on a condition with a deadline.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XDesktop.h"
#include "app/AppHost.h"
#include "app/Script.h"
#include "app/WindowSheets.h"
#include "platform/gfx/Image.h"
#include "platform/testing/Driver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldCaret.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/GuideWalk.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace xdesk;

using namespace windowharness;

class WindowTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    fs::path artefacts = fs::path(VT_ARTEFACTS);

    void SetUp() override {
        ASSERT_TRUE(fs::exists(VT_XVFB)) << "Xvfb is missing: run `make deps`";
        fs::create_directories(artefacts);
    }
    void TearDown() override {
        if (HasFailure()) std::printf("simulator output:\n%s\n", readFile(dir.path() / "simulator.log").c_str());
    }

    // Starts the simulator's window on display; its output goes to log.
    void startSimulator(Child& sim, const std::string& display, const fs::path& data, const fs::path& log,
                        const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {VT_SIMULATOR, "--data-dir", data.string()};
        args.insert(args.end(), more.begin(), more.end());
        ASSERT_TRUE(sim.start(args,
                              {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                               "VT_SOURCE_DIR=" + testsupport::sourceDir().string()},
                              log));
    }

    // A display, the headless reference and the simulator's window on that display.
    struct Window {
        XServer x;
        Headless ref;
        Child sim;
        Desktop desk;
    };
    fs::path dataDir() const { return dir.path() / "data"; }
    fs::path simulatorLog() const { return dir.path() / "simulator.log"; }
    // Starts a display of width x height and the simulator on it, and waits for its window.
    // more: further arguments of the simulator; keys: characters the keyboard is to have keys for.
    void open(Window& w, int width, int height, const std::vector<std::string>& more = {},
              const std::string& keys = "") {
        ASSERT_TRUE(w.x.start(width, height, dir.path() / "xvfb.log")) << readFile(dir.path() / "xvfb.log");
        ASSERT_TRUE(w.ref.ready());
        ASSERT_TRUE(w.desk.connect(w.x.display));
        ASSERT_TRUE(w.desk.addKeysFor(keys));
        startSimulator(w.sim, w.x.display, dataDir(), simulatorLog(), more);
        ASSERT_TRUE(w.desk.waitForWindow("Vantoria")) << readFile(simulatorLog());
    }
};

TEST_F(WindowTest, AMemberWalksFromTheGuideToSignInWithTheMouseAndTheWindowClosesOnEscape) {
    Window w;
    ASSERT_NO_FATAL_FAILURE(open(w, 1280, 1400));
    Headless& ref = w.ref;
    Child& sim = w.sim;
    Desktop& desk = w.desk;
    const fs::path data = dataDir(), log = simulatorLog();

    // Room for scale 2: the window is the screen's own 640x1136 pixels.
    // The renderer may replace the first window: wait for the one that stays.
    EXPECT_TRUE(desk.until([&] {
        return desk.size() == std::pair{640, 1136};
    })) << desk.size().first
        << "x" << desk.size().second;
    Picture got;
    Picture guide = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(guide, 0, 0, kWhole, 2, &got)) << (keep(got, guide, artefacts, "guide"), "");

    // The guide pages swipe with the mouse: press, move (the page follows), release.
    for (int page = 1; page <= 4; ++page) {
        desk.moveTo(600, 600);
        desk.button(true);
        for (double x = 520; x >= 40; x -= 80) {
            Picture before = desk.capture();
            desk.moveTo(x, 600);
            if (x <= 440) ASSERT_TRUE(desk.waitForChange(before)) << "the page does not follow the mouse";
        }
        desk.button(false);
        ref.driver().drag({300, 300}, {20, 300});
        ref.driver().waitIdle();
        Picture want = ref.picture();
        ASSERT_TRUE(desk.waitForPicture(want, 0, 0, kWhole, 2, &got))
            << (keep(got, want, artefacts, "guide-" + std::to_string(page)), "page ") << page;
    }

    // "立即体验" plays the launch transition and shows the tabs (the banner turns: compare the bars).
    auto enter = ref.centreOf("guide-enter");
    ASSERT_TRUE(enter);
    desk.click(enter->x, enter->y);
    ASSERT_TRUE(ref.driver().tapTestId("guide-enter"));
    ref.driver().waitIdle();
    Picture tabs = ref.picture();
    std::vector<Band> bars = {{0, 0.12}, {0.9, 1}};
    ASSERT_TRUE(desk.waitForPicture(tabs, 0, 0, bars, 2, &got)) << (keep(got, tabs, artefacts, "tabs"), "");

    // The earn tab, then its car insurance entry presents the sign-in screen.
    desk.click(400, 1110);
    ref.driver().tapAt({200, 555});
    ref.driver().waitIdle();
    Picture earn = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(earn, 0, 0, kWhole, 2, &got)) << (keep(got, earn, artefacts, "earn"), "");
    auto insurance = ref.centreOf("earn-5");
    ASSERT_TRUE(insurance);
    desk.click(insurance->x, insurance->y);
    ASSERT_TRUE(ref.driver().tapTestId("earn-5"));
    ref.driver().waitIdle();
    Picture signIn = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(signIn, 0, 0, kWhole, 2, &got)) << (keep(got, signIn, artefacts, "signin"), "");

    // F12 writes a screenshot into the data folder and says where.
    desk.key(Desktop::Key::F12);
    fs::path shots = data / "screenshots";
    ASSERT_TRUE(desk.until([&] {
        std::error_code ec;
        return readFile(log).find("screenshot: " + shots.string()) != std::string::npos && fs::exists(shots, ec) &&
               !fs::is_empty(shots, ec);
    })) << readFile(log);
    fs::path shot = fs::directory_iterator(shots)->path();
    EXPECT_LE(mismatch(Picture::of(gfx::Image::fromFile(shot)), 0, 0, signIn, kWhole, 0), 0.0);

    // A narrower window letterboxes the screen at half size; the mouse still lands on the right tab.
    desk.resize(400, 568);
    Picture half = signIn.halved();
    ASSERT_TRUE(desk.waitForPicture(half, 40, 0, kWhole, 12, &got)) << (keep(got, half, artefacts, "letterbox"), "");
    desk.key(Desktop::Key::Escape);  // closes the sign-in screen
    ASSERT_TRUE(WalkScript::goBack(ref.driver().window()));
    ref.driver().waitIdle();
    ASSERT_TRUE(desk.waitForPicture(earn.halved(), 40, 0, kWhole, 12, &got))
        << (keep(got, earn.halved(), artefacts, "letterbox-earn"), "");
    desk.click(40 + 280, 555);  // "我的" at (280, 555) points
    ref.driver().tapAt({280, 555});
    ref.driver().waitIdle();
    Picture mine = ref.picture().halved();
    ASSERT_TRUE(desk.waitForPicture(mine, 40, 0, bars, 12, &got)) << (keep(got, mine, artefacts, "mine"), "");

    // Escape with nothing to go back from closes the window: a clean exit.
    desk.key(Desktop::Key::Escape);
    auto status = sim.waitExit(Clock::now() + kDeadline);
    ASSERT_TRUE(status) << "the simulator did not exit on Escape";
    EXPECT_EQ(*status, 0) << readFile(log);
}

TEST_F(WindowTest, ASmallDisplayShowsScaleOneAndTheCloseButtonQuitsCleanly) {
    Window w;
    ASSERT_NO_FATAL_FAILURE(open(w, 1024, 768));
    Headless& ref = w.ref;
    Child& sim = w.sim;
    Desktop& desk = w.desk;
    const fs::path log = simulatorLog();
    EXPECT_TRUE(desk.until([&] {
        return desk.size() == std::pair{320, 568};
    })) << desk.size().first
        << "x" << desk.size().second;
    Picture got, guide = ref.picture().halved();
    ASSERT_TRUE(desk.waitForPicture(guide, 0, 0, kWhole, 12, &got)) << (keep(got, guide, artefacts, "small"), "");

    desk.requestClose();
    auto status = sim.waitExit(Clock::now() + kDeadline);
    ASSERT_TRUE(status) << "the simulator did not exit on the close button";
    EXPECT_EQ(*status, 0) << readFile(log);
}

TEST_F(WindowTest, AnOutsideServiceAsksOnASheetThatTheMouseAnswersAndEscapePutsAway) {
    Window w;
    ASSERT_NO_FATAL_FAILURE(open(w, 1280, 1400));
    Headless& ref = w.ref;
    Child& sim = w.sim;
    Desktop& desk = w.desk;
    const fs::path log = simulatorLog();
    ASSERT_TRUE(desk.until([&] { return desk.size() == std::pair{640, 1136}; }));
    Picture got, guide = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(guide, 0, 0, kWhole, 2, &got)) << (keep(got, guide, artefacts, "sheet-start"), "");

    // Past the guide to the earn tab's sign-in, the same road in both.
    for (int page = 1; page <= 4; ++page) {
        desk.moveTo(600, 600);
        desk.button(true);
        for (double x = 520; x >= 40; x -= 80) {
            Picture before = desk.capture();
            desk.moveTo(x, 600);
            if (x <= 440) ASSERT_TRUE(desk.waitForChange(before));
        }
        desk.button(false);
        ref.driver().drag({300, 300}, {20, 300});
        ref.driver().waitIdle();
        Picture want = ref.picture();
        ASSERT_TRUE(desk.waitForPicture(want, 0, 0, kWhole, 2, &got))
            << (keep(got, want, artefacts, "sheet-guide"), "");
    }
    auto enter = ref.centreOf("guide-enter");
    ASSERT_TRUE(enter);
    desk.click(enter->x, enter->y);
    ASSERT_TRUE(ref.driver().tapTestId("guide-enter"));
    ref.driver().waitIdle();
    desk.click(400, 1110);
    ref.driver().tapAt({200, 555});
    ref.driver().waitIdle();
    Picture earn = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(earn, 0, 0, kWhole, 2, &got)) << (keep(got, earn, artefacts, "sheet-earn"), "");
    auto insurance = ref.centreOf("earn-5");
    ASSERT_TRUE(insurance);
    desk.click(insurance->x, insurance->y);
    ASSERT_TRUE(ref.driver().tapTestId("earn-5"));
    ref.driver().waitIdle();
    Picture signIn = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(signIn, 0, 0, kWhole, 2, &got))
        << (keep(got, signIn, artefacts, "sheet-signin"), "");

    // WeChat's sign-in asks on a sheet over the window, drawn as the headless app draws it.
    auto weixin = ref.centreOf("login-weixin");
    ASSERT_TRUE(weixin);
    auto ask = [&] {
        desk.click(weixin->x, weixin->y);
        ASSERT_TRUE(ref.driver().tapTestId("login-weixin"));
        ASSERT_TRUE(ref.driver().waitUntil([&] { return windowsheets::shown(ref.driver().window()) != nullptr; }));
        ref.driver().waitIdle();
    };
    ask();
    Picture asked = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(asked, 0, 0, kWhole, 2, &got)) << (keep(got, asked, artefacts, "sheet"), "");
    got.image().writePNG(artefacts / "sheet-at-the-window.png");  // for a person to look at

    // "取消" clicked: the sheet goes, the sign-in screen stays.
    auto cancel = ref.centreOf(windowsheets::kCancelId);
    ASSERT_TRUE(cancel);
    desk.click(cancel->x, cancel->y);
    ASSERT_TRUE(ref.driver().tapTestId(windowsheets::kCancelId));
    ref.driver().waitIdle();
    ASSERT_TRUE(desk.waitForPicture(signIn, 0, 0, kWhole, 2, &got))
        << (keep(got, signIn, artefacts, "sheet-cancel"), "");

    // Escape answers an open sheet "取消" before it goes back a screen.
    ask();
    ASSERT_TRUE(desk.waitForPicture(asked, 0, 0, kWhole, 2, &got)) << (keep(got, asked, artefacts, "sheet-again"), "");
    desk.key(Desktop::Key::Escape);
    ASSERT_TRUE(windowsheets::cancel(ref.driver().window()));
    ref.driver().waitIdle();
    ASSERT_TRUE(desk.waitForPicture(signIn, 0, 0, kWhole, 2, &got))
        << (keep(got, signIn, artefacts, "sheet-escape"), "");

    desk.requestClose();
    auto status = sim.waitExit(Clock::now() + kDeadline);
    ASSERT_TRUE(status) << "the simulator did not exit on the close button";
    EXPECT_EQ(*status, 0) << readFile(log);
}

// The code camera at the window: each opening of the reader asks for a picture anew, so a second,
// different table is scanned after the first; the table in use opens its drinks list drawn whole.
// Quit and started again over the same data folder, the app is signed in still.
TEST_F(WindowTest, TwoTablesAreScannedOneAfterTheOtherTheDrinksListOpensWholeAndARestartKeepsTheMember) {
    const std::string road = signedInHome() + "tap \"更多\"\nwait_for \"扫一扫\"\nwait_idle\n";
    const fs::path walkFile = dir.path() / "signed-in.walk";
    {
        std::ofstream out(walkFile);
        out << road;
    }
    Window w;
    // The walk brings the window to the home's "更多" menu, signed in; the mouse goes on from there.
    ASSERT_NO_FATAL_FAILURE(open(w, 1280, 1400, {"--script", walkFile.string()}));
    Headless& ref = w.ref;
    Desktop& desk = w.desk;
    ASSERT_TRUE(desk.until([&] { return desk.size() == std::pair{640, 1136}; }));
    ASSERT_EQ(ref.walk(road, dir.path() / "shots"), "");
    ref.driver().wait(6);  // past the text message's banner, which the window takes away in time too
    ref.driver().waitIdle();
    ASSERT_TRUE(desk.until([&] { return readFile(simulatorLog()).find("walk passed") != std::string::npos; }))
        << readFile(simulatorLog());

    Picture got;
    // What the reference shows in bands, then the same in the window.
    auto same = [&](const std::string& name, const std::vector<Band>& bands) {
        ref.driver().waitIdle();
        Picture want = ref.picture();
        bool ok = desk.waitForPicture(want, 0, 0, bands, 2, &got);
        if (!ok) keep(got, want, artefacts, name);
        return ok;
    };
    // What the reference shows where it shows text (the home's banner turns on its own beside it).
    auto sameAt = [&](const std::string& name, const std::string& text) {
        ref.driver().waitIdle();
        auto v = ref.driver().findByText(text);
        if (!v) return false;
        gfx::Rect r = v->convertRectTo(v->bounds(), nullptr);
        Picture all = ref.picture(), want;
        want.width = static_cast<int>(r.width() * 2);
        want.height = static_cast<int>(r.height() * 2);
        const int ox = static_cast<int>(r.x() * 2), oy = static_cast<int>(r.y() * 2);
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x)
                for (int c = 0; c < 3; ++c) want.rgb.push_back(static_cast<unsigned char>(all.at(ox + x, oy + y, c)));
        bool ok = desk.waitForPicture(want, ox, oy, kWhole, 2, &got);
        if (!ok) keep(got, all, artefacts, name);
        return ok;
    };
    // A click on what shows text (or has the test id) in both.
    auto click = [&](const std::string& what, bool byId = false) {
        auto at = byId ? ref.centreOf(what) : ref.centreOfText(what);
        if (!at) return false;
        desk.click(at->x, at->y);
        ref.driver().tapAt({at->x / 2, at->y / 2});
        ref.driver().waitIdle();
        return true;
    };
    // The camera's sheet over the reader: its caption row and the bar above.
    const std::vector<Band> cameraSheet = {{0, 0.11}, {0.13, 0.17}};
    auto scan = [&](const std::string& picture, const std::string& name) {
        ASSERT_TRUE(click("扫一扫"));
        ASSERT_TRUE(ref.driver().waitUntil([&] { return windowsheets::shown(ref.driver().window()) != nullptr; }));
        ASSERT_TRUE(same(name + "-camera", cameraSheet)) << "the camera does not ask for a picture";
        ASSERT_TRUE(click(std::string(windowsheets::kCameraPicturePrefix) + picture, true));
    };

    // The first table: free, opened; its tip goes home.
    ASSERT_TRUE(same("scan-home", {{0.9, 1}}));
    ASSERT_NO_FATAL_FAILURE(scan("code-table-900101", "first"));
    ASSERT_TRUE(ref.driver().waitForText("确认开台"));
    ASSERT_TRUE(same("first-table", kWhole));
    ASSERT_TRUE(click("确认开台"));
    ASSERT_TRUE(ref.driver().waitForText("成功开台"));
    ASSERT_TRUE(same("first-opened", kWhole));
    // One click on the tip's dimmed ground over the home's first product puts the tip away and goes
    // home, and that is all it does: the product under the pointer stays closed.
    desk.click(40, 660);
    ref.driver().tapAt({20, 330});
    ASSERT_TRUE(ref.driver().waitForText("特惠专区"));
    ASSERT_TRUE(same("first-home", {{0.9, 1}}));
    ASSERT_TRUE(sameAt("first-home-products", "特惠专区")) << "the click opened the product under it";

    // Scanned again, the reader asks anew: the second table's code opens the second table.
    ASSERT_TRUE(click("更多"));
    ASSERT_TRUE(ref.driver().waitForText("扫一扫"));
    ASSERT_TRUE(sameAt("more", "扫一扫"));
    ASSERT_NO_FATAL_FAILURE(scan("code-table-900102", "second"));
    ASSERT_TRUE(ref.driver().waitForText("2号台"));
    ASSERT_TRUE(same("second-table", kWhole));

    // Escape held over the table (the key repeats as a held key does) takes one step back: the
    // table goes, the home stays and the app runs on.
    desk.hold(Desktop::Key::Escape, 1.5);
    ASSERT_TRUE(WalkScript::goBack(ref.driver().window()));
    ASSERT_TRUE(ref.driver().waitForText("特惠专区"));
    ASSERT_TRUE(same("second-home", {{0.9, 1}}));
    EXPECT_FALSE(w.sim.waitExit(Clock::now())) << "Escape went past the home and out of the app";

    // Scanned a third time, the first table, now in use, and its drinks list.
    ASSERT_TRUE(click("更多"));
    ASSERT_TRUE(ref.driver().waitForText("扫一扫"));
    ASSERT_NO_FATAL_FAILURE(scan("code-table-900101", "again"));
    ASSERT_TRUE(ref.driver().waitForText("购买&结单"));
    ASSERT_TRUE(same("in-use", {{0, 0.11}, {0.92, 1}}));
    ASSERT_TRUE(click("购买酒水"));
    ASSERT_TRUE(ref.driver().waitForText("红牛 250ml"));
    for (const char* text : {"会员价总计：", "￥0.00+0", "现金券", "商品名称", "原价", "会员价", "数量"})
        EXPECT_EQ(ref.driver().drawnTextFault(text), "") << text;
    EXPECT_TRUE(ref.driver().checkScreenText().empty());
    ASSERT_TRUE(same("drinks", kWhole));
    got.image().writePNG(artefacts / "drinks-at-the-window.png");  // for a person to look at

    // Quit and started again over the same data folder: the home, still signed in, with no alert;
    // the mine tab shows the member as before.
    desk.requestClose();
    auto status = w.sim.waitExit(Clock::now() + kDeadline);
    ASSERT_TRUE(status) << "the simulator did not exit on the close button";
    EXPECT_EQ(*status, 0) << readFile(simulatorLog());
    while (WalkScript::goBack(ref.driver().window())) ref.driver().waitIdle();
    ASSERT_TRUE(ref.driver().waitForText("特惠专区"));
    startSimulator(w.sim, w.x.display, dataDir(), simulatorLog());
    ASSERT_TRUE(desk.waitForWindow("Vantoria")) << readFile(simulatorLog());
    ASSERT_TRUE(desk.until([&] { return desk.size() == std::pair{640, 1136}; }));
    ASSERT_TRUE(same("restarted", {{0.9, 1}}));
    desk.click(560, 1110);  // "我的" at (280, 555) points
    ref.driver().tapAt({280, 555});
    ASSERT_TRUE(ref.driver().waitForText("我的订单"));
    ASSERT_TRUE(same("restarted-mine", {{0, 0.45}, {0.9, 1}}));

    desk.requestClose();
    status = w.sim.waitExit(Clock::now() + kDeadline);
    ASSERT_TRUE(status) << "the simulator did not exit on the close button";
    EXPECT_EQ(*status, 0) << readFile(simulatorLog());
}

// A long delivery address typed at the window into the flower order's narrow field: the text slides
// so that the caret and the last character typed stay in view, as the headless app draws it.
TEST_F(WindowTest, ALongAddressTypedAtTheWindowKeepsTheCaretAndItsEndInView) {
    const std::string address = "福华三路88号卓越时代广场2座1601";
    const std::string road = signedInHome() + R"(tap_at 200 555
tap_at 200 555
wait_idle
tap_id earn-3
wait_for "温馨提示"
tap "同意"
wait_for "爱情鲜花"
tap "爱情鲜花"
wait_for "幸福花语·11枝"
tap "幸福花语·11枝"
wait_for "立即购买"
tap "立即购买"
wait_for "点击编辑收花人姓名"
tap_id flower.receiverRow
wait_for "填写收货地址"
wait_idle
tap "请输入详细地址"
wait_idle
)";
    const fs::path walkFile = dir.path() / "address.walk";
    {
        std::ofstream out(walkFile);
        out << road;
    }
    Window w;
    ASSERT_NO_FATAL_FAILURE(open(w, 1280, 1400, {"--script", walkFile.string()}, address));
    Headless& ref = w.ref;
    Desktop& desk = w.desk;
    ASSERT_TRUE(desk.until([&] { return desk.size() == std::pair{640, 1136}; }));
    ASSERT_EQ(ref.walk(road, dir.path() / "shots"), "");
    ref.driver().wait(6);  // past the text message's banner, which the window takes away in time too
    ref.driver().waitIdle();
    ASSERT_TRUE(desk.until([&] { return readFile(simulatorLog()).find("walk passed") != std::string::npos; }))
        << readFile(simulatorLog());
    Picture got, empty = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(empty, 0, 0, kWhole, 2, &got)) << (keep(got, empty, artefacts, "address"), "");

    ASSERT_TRUE(desk.type(address));
    ASSERT_TRUE(ref.driver().typeText(address));
    ref.driver().waitIdle();
    auto field = std::dynamic_pointer_cast<ui::TextField>(ref.driver().findByText(address));
    ASSERT_TRUE(field);
    const gfx::Rect view = field->textRect();
    auto inView = [&](const gfx::Rect& r) {
        return r.width() > 0 && r.x() >= view.x() - 0.5 && r.maxX() <= view.maxX() + 0.5;
    };
    EXPECT_GT(textScroll(*field), 0) << "the address is wider than the field";
    EXPECT_TRUE(inView(caretRect(*field)));
    EXPECT_TRUE(inView(characterRect(*field, 18)));  // the last "1"
    EXPECT_EQ(ref.driver().drawnTextFault(address), "");
    Picture typed = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(typed, 0, 0, kWhole, 2, &got))
        << (keep(got, typed, artefacts, "address-typed"), "");
    got.image().writePNG(artefacts / "address-at-the-window.png");  // for a person to look at

    desk.requestClose();
    auto status = w.sim.waitExit(Clock::now() + kDeadline);
    ASSERT_TRUE(status) << "the simulator did not exit on the close button";
    EXPECT_EQ(*status, 0) << readFile(simulatorLog());
}

// A bouquet paid at the window with a part from the wallet and the rest in 支付宝,
// which asks on its sheet for the amount still to pay; the member's answer pays the order.
TEST_F(WindowTest, AnOrderIsPaidWithAWalletPartAndTheRestAtThePaymentAppsSheet) {
    const std::string road = signedInHome() + R"(sandbox "/sandbox/member/wallet?member=13800138000&amount=100"
tap_at 200 555
wait_for "赚现金券"
tap_id earn-3
wait_for "温馨提示"
tap "同意"
wait_for "爱情鲜花"
tap "爱情鲜花"
wait_for "幸福花语·11枝"
tap "幸福花语·11枝"
wait_for "立即购买"
tap "立即购买"
wait_for "填写订单"
tap_id flower.receiverRow
wait_for "填写收货地址"
tap_id flower.areaRow
wait_idle
pick 2 0
wait_idle
pick 1 1
wait_idle
tap "确定"
wait_for "广东省深圳市福田区"
tap "请输入详细地址"
type "福华三路88号卓越时代广场2座1601"
tap "请输入收货人姓名"
type "陈静"
tap "请输入手机号码"
type "13701012346"
tap_id flower.receiverDone
wait_for "陈静"
tap_id flower.senderRow
wait_for "填写信息"
tap_id flower.senderDone
wait_for "填写订单"
scroll_to "提交订单"
tap "提交订单"
wait_for "添加订单成功!"
answer "去支付"
wait_for "支付方式"
wait_idle
)";
    const fs::path walkFile = dir.path() / "cashier.walk";
    {
        std::ofstream out(walkFile);
        out << road;
    }
    Window w;
    ASSERT_NO_FATAL_FAILURE(open(w, 1280, 1400, {"--script", walkFile.string()}));
    Headless& ref = w.ref;
    Desktop& desk = w.desk;
    ASSERT_TRUE(desk.until([&] { return desk.size() == std::pair{640, 1136}; }));
    ASSERT_EQ(ref.walk(road, dir.path() / "shots"), "");
    ref.driver().wait(6);  // past the text message's banner, which the window takes away in time too
    ref.driver().waitIdle();
    ASSERT_TRUE(desk.until([&] { return readFile(simulatorLog()).find("walk passed") != std::string::npos; }))
        << readFile(simulatorLog());
    // ¥238.00, of which the wallet's ¥100.00 is taken first.
    EXPECT_EQ(ref.driver().drawnTextFault("商品金额:¥238.00"), "");
    EXPECT_EQ(ref.driver().drawnTextFault("还需支付:¥138.00"), "");
    Picture got, cashier = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(cashier, 0, 0, kWhole, 2, &got)) << (keep(got, cashier, artefacts, "cashier"), "");

    auto click = [&](const std::optional<gfx::Point>& at) {
        if (!at) return false;
        desk.click(at->x, at->y);
        ref.driver().tapAt({at->x / 2, at->y / 2});
        ref.driver().waitIdle();
        return true;
    };
    ASSERT_TRUE(click(ref.centreOfText("支付宝支付")));
    Picture chosen = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(chosen, 0, 0, kWhole, 2, &got))
        << (keep(got, chosen, artefacts, "cashier-way"), "");
    ASSERT_TRUE(click(ref.centreOf("payment.checkOut")));
    ASSERT_TRUE(ref.driver().waitUntil([&] { return windowsheets::shown(ref.driver().window()) != nullptr; }));
    ref.driver().waitIdle();
    EXPECT_EQ(ref.driver().drawnTextFault("支付宝"), "");
    EXPECT_EQ(ref.driver().drawnTextFault("付款 ¥138.00"), "");
    Picture asked = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(asked, 0, 0, kWhole, 2, &got)) << (keep(got, asked, artefacts, "wallet-sheet"), "");
    got.image().writePNG(artefacts / "wallet-sheet-at-the-window.png");  // for a person to look at

    ASSERT_TRUE(click(ref.centreOf(windowsheets::kGoId)));
    ASSERT_TRUE(ref.driver().waitForText("支付成功"));
    Picture paid = ref.picture();
    ASSERT_TRUE(desk.waitForPicture(paid, 0, 0, kWhole, 2, &got)) << (keep(got, paid, artefacts, "paid"), "");

    desk.requestClose();
    auto status = w.sim.waitExit(Clock::now() + kDeadline);
    ASSERT_TRUE(status) << "the simulator did not exit on the close button";
    EXPECT_EQ(*status, 0) << readFile(simulatorLog());
}

// The hotel's pictures at the window, at both scales: in the large view the mouse taps "缩略图" to
// the grid, a thumbnail back to its page and "返回" out of the viewer, as the headless app does.
TEST_F(WindowTest, ThePhotoViewersBarButtonsTakeTheMouseAtBothScales) {
    const std::string road = signedInHome() + R"(tap_at 200 555
wait_for "赚现金券"
tap_id earn-2
wait_for "我的位置"
wait_gone "定位中..."
wait_idle
tap_id hotel.search
wait_for "酒店列表"
wait_idle
tap "深圳香格里拉酒店华强店"
wait_for "查看地图"
wait_for "6张"
wait_idle
tap_id hotel.detail.picture
wait_for "1/6"
wait_idle
tap_id photo.thumb.0
wait_idle
)";
    const fs::path walkFile = dir.path() / "pictures.walk";
    {
        std::ofstream out(walkFile);
        out << road;
    }
    struct Display {
        int width, height;
        std::pair<int, int> window;
        double scale;
    };
    for (const Display& d : {Display{1280, 1400, {640, 1136}, 2}, Display{1024, 768, {320, 568}, 1}}) {
        SCOPED_TRACE(d.scale);
        fs::remove_all(dataDir());
        Window w;
        ASSERT_NO_FATAL_FAILURE(open(w, d.width, d.height, {"--script", walkFile.string()}));
        Headless& ref = w.ref;
        Desktop& desk = w.desk;
        ASSERT_TRUE(desk.until([&] { return desk.size() == d.window; }));
        ASSERT_EQ(ref.walk(road, dir.path() / "shots"), "");
        ASSERT_TRUE(desk.until([&] { return readFile(simulatorLog()).find("walk passed") != std::string::npos; }))
            << readFile(simulatorLog());
        Picture got;
        auto want = [&] {
            ref.driver().waitIdle();
            return d.scale == 2 ? ref.picture() : ref.picture().halved();
        };
        auto same = [&](const std::string& name, const std::vector<Band>& bands = kWhole) {
            Picture w = want();
            bool ok = desk.waitForPicture(w, 0, 0, bands, d.scale == 2 ? 2 : 12, &got);
            if (!ok) keep(got, w, artefacts, name);
            return ok;
        };
        auto near = [&](const Picture& a, const Picture& b, const std::vector<Band>& bands) {
            return xdesk::mismatch(a, 0, 0, b, bands, d.scale == 2 ? 2 : 12) <= 0.002;
        };
        auto clickAt = [&](const gfx::Point& at) { desk.click(at.x * d.scale / 2, at.y * d.scale / 2); };
        // Left alone, the viewer puts its bar away after 3 s of real time: the window shows it gone, and
        // a tap on the picture brings it back. On a busy machine the window can take that long to act on
        // a click, so the bar may be gone again when the click on one of its buttons arrives, and the
        // click only brings it back, as a finger's would: the member sees the bar go and taps again.
        auto pressOnBar = [&](const std::string& what, const std::string& name,
                              const std::vector<Band>& bands = kWhole) {
            auto at = what == "navigation.back" ? ref.centreOf(what) : ref.centreOfText(what);
            if (!at) return false;
            ref.driver().wait(3.5);
            Picture away = want();
            ref.driver().tapAt({at->x / 2, at->y / 2});
            ref.driver().wait(0.4);  // past the double tap's time, as the single tap waits for it
            ref.driver().tapAt({at->x / 2, at->y / 2});
            Picture done = want();
            for (int i = 0; i < 3; ++i) {
                if (!desk.waitForPicture(away, 0, 0, kWhole, d.scale == 2 ? 2 : 12, &got)) {
                    keep(got, away, artefacts, name + "-bar-away");
                    return false;
                }
                clickAt(*at);  // brings the bar back
                if (!desk.until([&] { return !near(desk.capture(), away, kWhole); })) return false;
                clickAt(*at);
                bool ok = desk.until([&] {
                    Picture now = desk.capture();
                    return near(now, done, bands) || near(now, away, kWhole);
                });
                if (!ok) break;
                if (near(desk.capture(), done, bands)) return true;
            }
            keep(desk.capture(), done, artefacts, name);
            return false;
        };
        ASSERT_TRUE(same("pictures-large"));
        ASSERT_TRUE(pressOnBar("缩略图", "pictures-grid")) << "the grid did not come";
        ASSERT_TRUE(ref.driver().findByTestId("photo.thumb.1"));
        auto thumb = ref.centreOf("photo.thumb.1");
        ASSERT_TRUE(thumb);
        clickAt(*thumb);
        ASSERT_TRUE(ref.driver().tapTestId("photo.thumb.1"));
        ASSERT_TRUE(ref.driver().waitForText("2/6"));
        // The second picture: its bar may already have gone at the window, so it is read with the bar
        // away, as the press on 返回 below begins.
        // The hotel's bar and its first lines (its pictures shrink a little differently at scale 1).
        ASSERT_TRUE(pressOnBar("navigation.back", "pictures-closed", {{0, 0.11}})) << "返回 did not close the viewer";
        ASSERT_TRUE(ref.driver().waitForText("查看地图"));

        desk.requestClose();
        auto status = w.sim.waitExit(Clock::now() + kDeadline);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, 0) << readFile(simulatorLog());
    }
}
