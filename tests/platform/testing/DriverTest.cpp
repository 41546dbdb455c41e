#include <gtest/gtest.h>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"
#include "platform/testing/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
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

}  // namespace testing
