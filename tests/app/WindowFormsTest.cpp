// Roads as a member finishes them in `make run`'s window: the extra inputs the car insurer asks
// for, whose "完成" must bring the quote back with no step back, the password change sent with its
// last field focused (the form slid up for the keyboard), and a sight's ticket code picked at the
// code camera, which opens the sight's tickets. A walk brings the window
// to each road's start before it takes input; the mouse takes the last step through XTest, and the
// window's picture is compared with the headless app's after the same steps.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "XDesktop.h"
#include "app/AppHost.h"
#include "app/Script.h"
#include "app/WindowSheets.h"
#include "platform/testing/Driver.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/GuideWalk.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace xdesk;
using namespace windowharness;

namespace formroads {

class WindowFormsTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    fs::path artefacts = fs::path(VT_ARTEFACTS);
    XServer x;
    Headless ref;
    Child sim;
    Desktop desk;

    void SetUp() override {
        ASSERT_TRUE(fs::exists(VT_XVFB)) << "Xvfb is missing: run `make deps`";
        fs::create_directories(artefacts);
        ASSERT_TRUE(ref.ready());
    }
    void TearDown() override {
        if (HasFailure()) std::printf("simulator output:\n%s\n", readFile(log()).c_str());
    }
    fs::path log() const { return dir.path() / "simulator.log"; }

    // Walks both apps to the road's start: the headless one here, the window's in the simulator
    // before it takes input; then the window must show what the headless app shows.
    void reach(const std::string& name, const std::string& steps, const std::vector<Band>& bands = kWhole) {
        const std::string walk = signedInHome() + steps;
        const fs::path script = dir.path() / (name + ".walk");
        std::ofstream(script) << walk;
        ASSERT_TRUE(x.start(1280, 1400, dir.path() / "xvfb.log")) << readFile(dir.path() / "xvfb.log");
        ASSERT_TRUE(desk.connect(x.display));
        ASSERT_TRUE(sim.start({VT_SIMULATOR, "--data-dir", (dir.path() / "data").string(), "--script", script.string()},
                              {"DISPLAY=" + x.display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                               "VT_SOURCE_DIR=" + testsupport::sourceDir().string()},
                              log()));
        // The headless app walks meanwhile.
        const std::string failed = ref.walk(walk, fs::temp_directory_path());
        ASSERT_EQ(failed, "") << "the headless walk failed";
        ASSERT_TRUE(desk.until([&] {
            const std::string out = readFile(log());
            return out.find("walk passed") != std::string::npos || out.find("walk failed") != std::string::npos;
        })) << "the window's walk did not end";
        ASSERT_NE(readFile(log()).find("walk passed"), std::string::npos) << "the window's walk failed";
        ASSERT_TRUE(desk.waitForWindow("Vantoria"));
        ASSERT_TRUE(desk.until([&] { return desk.size() == std::pair{640, 1136}; }));
        expectPicture(name + "-start", bands);
    }
    // The window comes to show what the headless app shows now (in those bands of the screen).
    void expectPicture(const std::string& name, const std::vector<Band>& bands = kWhole) {
        Picture got, want = ref.picture();
        if (desk.waitForPicture(want, 0, 0, bands, 2, &got)) return;
        // Left for a person to look at.
        got.image().writePNG(artefacts / (name + "-window.png"));
        want.image().writePNG(artefacts / (name + "-headless.png"));
        ADD_FAILURE() << "the window does not show the headless app's " << name;
    }
    // The member clicks the control in the window; the headless app is tapped there too.
    void click(const std::string& testId) {
        auto at = ref.centreOf(testId);
        ASSERT_TRUE(at) << testId;
        desk.click(at->x, at->y);
        ASSERT_TRUE(ref.driver().tapTestId(testId));
    }
    // The same for what shows the text.
    void clickText(const std::string& text) {
        auto at = ref.centreOfText(text);
        ASSERT_TRUE(at) << text;
        desk.click(at->x, at->y);
        ref.driver().tapAt({at->x / 2, at->y / 2});
    }
};

}  // namespace formroads

// A suite each, so that CTest runs the roads side by side.
using CarInsuranceWindowTest = formroads::WindowFormsTest;
using PasswordWindowTest = formroads::WindowFormsTest;
using SightCodeWindowTest = formroads::WindowFormsTest;

TEST_F(CarInsuranceWindowTest, FinishingTheInsurersExtraInputsShowsTheQuoteWithNoStepBack) {
    ASSERT_NO_FATAL_FAILURE(reach("ci-addition", R"(tap_at 200 555
wait_idle
tap_id earn-5
wait_for "基本信息"
tap_id ci.cityRow
wait_idle
pick 2 2
wait_idle
tap "确定"
wait_for "广东省深圳市南山区"
tap "请输入车牌号"
type "粤B12345"
tap "请输入车主姓名"
type "张伟"
tap "请输入联系人手机号"
type "13800138000"
tap "请输入身份证号码"
type "11010519491231002X"
tap "请输入邮箱"
type "zhangwei@example.com"
tap "车主姓名:"
wait_idle
tap_id ci.baseNext
wait_for "车辆信息"
tap_id ci.input.vehicleFrameNo
type "LSVAU033512345678"
tap_id ci.input.engineNo
type "CSS123456"
tap "核定座位数"
wait_idle
tap "确定"
tap "初次登记日期"
wait_idle
tap "确定"
tap "品牌型号"
wait_for "大众朗逸 1.6L 自动 舒适版 2014款"
tap "大众朗逸 1.6L 自动 舒适版 2014款"
wait_for "车辆信息"
tap_id ci.vehicleNext
wait_for "信息补录"
tap "使用性质"
wait_idle
tap "确定"
wait_for "家庭自用"
wait_idle
)"));
    // "完成": the form goes by itself and the quotation shows.
    click("ci.additionDone");
    ASSERT_TRUE(ref.driver().waitForText("总计:6439.44元"));
    ASSERT_TRUE(ref.driver().waitIdle());
    EXPECT_FALSE(ref.driver().findByText("信息补录"));
    EXPECT_EQ(ref.driver().drawnTextFault("可获得518现金券"), "");
    expectPicture("ci-quote");
}

TEST_F(PasswordWindowTest, ThePasswordChangesWithTheLastFieldFocusedAndTheFormSlidUp) {
    ASSERT_NO_FATAL_FAILURE(reach("password", R"(tap_at 280 555
wait_for "您好，伟哥爱旅行"
scroll_to "帐户与安全"
tap "帐户与安全"
wait_for "退出账号"
tap "修改密码"
wait_for "确定修改"
tap "请输入您的旧密码"
type "vt123456"
tap "6-20位数字或者字母"
type "newpass1"
tap "请重复一遍新密码"
type "newpass1"
wait_idle
)"));
    // "确定修改" with the confirmation still focused, the form slid up for the keyboard.
    click("modify-confirm");
    ASSERT_TRUE(
        ref.driver().waitUntil([&] { return ref.driver().findByText("退出账号") && ref.driver().isSettled(); }));
    EXPECT_EQ(ref.driver().alertText(), "");
    expectPicture("password-changed");
}

TEST_F(SightCodeWindowTest, TheCodeCameraOffersASightsCodeThatOpensItsTickets) {
    // The home's banner turns on the window's real clock: the start is compared below it.
    ASSERT_NO_FATAL_FAILURE(reach("sight-home", R"(tap "更多"
wait_for "扫一扫"
wait_idle
)",
                                  {{0.35, 1.0}}));
    clickText("扫一扫");
    ASSERT_TRUE(ref.driver().waitUntil([&] { return windowsheets::shown(ref.driver().window()) != nullptr; }));
    ASSERT_TRUE(ref.driver().waitIdle());
    EXPECT_EQ(ref.driver().drawnTextFault("世界之窗"), "");
    // The sight's code names this run's travel host: each app draws its own, so the pictures differ;
    // the sheet's caption row and the bar above it are the same once the window shows the camera.
    expectPicture("sight-camera", {{0, 0.11}, {0.13, 0.17}});
    click(std::string(windowsheets::kCameraPicturePrefix) + "code-sight-7001");
    ASSERT_TRUE(ref.driver().waitForText("成人日场票"));
    ASSERT_TRUE(ref.driver().waitIdle());
    for (const char* text : {"世界之窗", "可预订7天内(含今日)门票", "成人 ￥180+20现金券/张"})
        EXPECT_EQ(ref.driver().drawnTextFault(text), "") << text;
    expectPicture("sight-tickets");
}
