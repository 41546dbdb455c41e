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
