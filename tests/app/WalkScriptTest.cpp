// The walk runner's own checks on what a script asks of it.
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Script.h"
#include "kit/KXCustomNavItemViewController.h"
#include "kit/KXNavigationController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/App.h"
#include "sandbox/lib/mall/MallState.h"
#include "support/AppTestEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// A shot's name names a picture inside the shots folder: a name that climbs out of it or into
// another folder fails the step and writes nothing anywhere.
TEST(WalkScriptShot, ANameWithAPathInItIsRefusedAndWritesNothing) {
    testsupport::TempDir tmp;
    fs::path shots = tmp.path() / "run" / "shots";
    testing::App app;
    std::ostringstream log;
    WalkScript script(app.driver(), shots, log);

    for (const char* name : {"../escaped", "sub/inner", "..", "a..b", "/tmp-abs"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(script.runLine(std::string("shot \"") + name + "\"", 1), 1);
    }
    EXPECT_NE(log.str().find("plain file name"), std::string::npos) << log.str();
    std::error_code ec;
    EXPECT_FALSE(fs::exists(tmp.path() / "run" / "escaped.png", ec));
    EXPECT_FALSE(fs::exists(shots / "sub", ec));
    EXPECT_FALSE(fs::exists(shots, ec)) << "a refused name still made the shots folder";

    EXPECT_EQ(script.runLine("shot home", 2), 0) << log.str();
    EXPECT_TRUE(fs::exists(shots / "home.png", ec));
}

namespace {
// A screen whose back button goes to the root, as a paid order's success page does.
class GoesHome : public KXCustomNavItemViewController {
    FND_CREATE(GoesHome)
public:
    void backToRootViewController() override {
        if (auto nav = navigationController()) nav->popToRootViewController(false);
    }
};
}  // namespace

// Back (the window's Escape, a walk's `back`) does what the screen's own back button does: from a
// success page home, never to the paid cashier under it; from a plain screen one screen back.
TEST(WalkScriptBack, BackPressesTheScreensOwnBackButton) {
    testing::App app;
    auto nav = KXNavigationController::createWithRootViewController(KXCustomNavItemViewController::create());
    app.setRoot(nav);
    nav->pushViewController(KXCustomNavItemViewController::create(), false);  // the cashier
    nav->pushViewController(GoesHome::create(), false);
    ASSERT_TRUE(app.driver().waitIdle());
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    ASSERT_TRUE(WalkScript::goBack(app.window()));
    ASSERT_TRUE(app.driver().waitIdle());
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    nav->pushViewController(KXCustomNavItemViewController::create(), false);
    nav->pushViewController(KXCustomNavItemViewController::create(), false);
    ASSERT_TRUE(app.driver().waitIdle());
    ASSERT_TRUE(WalkScript::goBack(app.window()));
    ASSERT_TRUE(app.driver().waitIdle());
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// The member leaves the phone: the app's clock moves on by the minutes asked; anything but a
// positive number of minutes fails the step and moves nothing.
TEST(WalkScriptTime, TimePassesMovesTheAppsClockByTheMinutesAsked) {
    testsupport::TempDir tmp;
    testing::App app;
    std::ostringstream log;
    WalkScript script(app.driver(), tmp.path() / "shots", log);
    auto& loop = fnd::RunLoop::main();
    const double start = loop.now();
    for (const char* line : {"time_passes", "time_passes 0", "time_passes -5", "time_passes 3x"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(script.runLine(line, 1), 1);
        EXPECT_EQ(loop.now(), start);
    }
    EXPECT_EQ(script.runLine("time_passes 31", 2), 0) << log.str();
    EXPECT_EQ(loop.now() - start, 1860);
}

// A script's sandbox step names its texts as they read; what goes out is a request line of URL bytes
// only (a proxy between, or a strict server, refuses any other), and the route reads the texts whole.
class WalkScriptSandbox : public AppTestEnv {};

TEST_F(WalkScriptSandbox, AStepsTextsGoOutEscapedAndArriveWhole) {
    std::ostringstream log;
    WalkScript script(driver(), dir.path() / "shots", log);
    // A paid order of a guaranteed product with a claim on its line, for the club's review to move on.
    ASSERT_EQ(script.runLine("sandbox \"/sandbox/mall/orders/place?member=13800138000&skus=100040001:1\"", 1), 0)
        << log.str();
    ASSERT_EQ(script.runLine("sandbox \"/sandbox/mall/orders/pay?member=13800138000\"", 2), 0) << log.str();
    auto& mall = server->mallState();
    const auto orders = mall.orders("100861");
    ASSERT_FALSE(orders.empty());
    std::int64_t claimId = 0;
    ASSERT_EQ(
        mall.addClaim("100861", orders.front().orderCode, "100040001",
                      {{"compareUrl", "https://item.example.com/1.html"}, {"description", "同款更便宜"}}, claimId),
        "");

    ASSERT_EQ(script.runLine("sandbox \"/sandbox/mall/claims/step?member=13800138000&operation=审核未通过&content="
                             "经核实，规格不一致（处理器、内存与硬盘容量不同）%25 5,600现金券\"",
                             3),
              0)
        << log.str();

    std::string target;
    for (const auto& r : server->requests()) {
        for (unsigned char c : r.target)
            EXPECT_TRUE(c > 0x20 && c < 0x7F &&
                        std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) == std::string_view::npos)
                << "byte " << static_cast<int>(c) << " in " << r.target;
        if (r.path == "/sandbox/mall/claims/step") target = r.target;
    }
    EXPECT_EQ(target,
              "/sandbox/mall/claims/step?member=13800138000&operation=%E5%AE%A1%E6%A0%B8%E6%9C%AA%E9%80%9A%E8%BF%87&"
              "content=%E7%BB%8F%E6%A0%B8%E5%AE%9E%EF%BC%8C%E8%A7%84%E6%A0%BC%E4%B8%8D%E4%B8%80%E8%87%B4%EF%BC%88%E5%"
              "A4%84%E7%90%86%E5%99%A8%E3%80%81%E5%86%85%E5%AD%98%E4%B8%8E%E7%A1%AC%E7%9B%98%E5%AE%B9%E9%87%8F%E4%B8%"
              "8D%E5%90%8C%EF%BC%89%25%205,600%E7%8E%B0%E9%87%91%E5%88%B8");
    const auto claim = mall.claim("100861", claimId);
    ASSERT_TRUE(claim);
    const auto& steps = claim->body["steps"];
    ASSERT_EQ(steps.size(), 1u) << claim->body.dump();
    EXPECT_EQ(steps[0].value("operationName", ""), "审核未通过");
    // An escape the script wrote stays the script's: "%25" reads as "%".
    EXPECT_EQ(steps[0].value("content", ""), "经核实，规格不一致（处理器、内存与硬盘容量不同）% 5,600现金券");
}
