#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/foundation/Queue.h"
#include "platform/gfx/FontPages.h"
#include "platform/testing/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace ui {

// The font pages text read go in the app's idle time: a tap after a member's pause, the reply it
// waits for and the frame that shows it never pay the release; the pause after the frame does, and
// so does a pause after an animation, not while it runs.
TEST(FontPages, GoInIdleTimeNeverBetweenATapAndItsFrame) {
    testing::App app;
    auto& driver = app.driver();
    auto vc = ViewController::create();
    vc->view()->setBackgroundColor(gfx::Color::white());
    auto total = Label::create(gfx::Rect{20, 100, 280, 30});
    total->setText("合计:¥0.00");
    auto tickAll = Button::create(gfx::Rect{20, 200, 120, 44});
    tickAll->setTitleForState("全选", ControlStateBit::Normal);
    tickAll->setTitleColorForState(gfx::Color::black(), ControlStateBit::Normal);
    vc->view()->addSubview(total);
    vc->view()->addSubview(tickAll);
    // The pricing, held until the test lets it answer (on the way out at the latest).
    auto answer = std::make_shared<std::atomic<bool>>(false);
    auto priced = std::make_shared<bool>(false);
    struct Answer {
        std::shared_ptr<std::atomic<bool>> a;
        ~Answer() { *a = true; }
    } atExit{answer};
    tickAll->addAction(ControlEvent::TouchUpInside, [answer, priced, weak = std::weak_ptr<Label>(total)](Control&) {
        if (auto t = weak.lock()) t->setText("已选 3 件 计算中");
        fnd::Queue::global().async(
            [answer] {
                while (!answer->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            [priced, weak] {
                if (auto t = weak.lock()) t->setText("合计:¥12.30");
                *priced = true;
            });
    });
    app.setRoot(vc);
    driver.snapshot();

    const uint64_t shown = gfx::fontPageReleases();
    app.wait(1);
    EXPECT_EQ(gfx::fontPageReleases(), shown + 1) << "the pause after the first frame";

    const uint64_t beforeTap = gfx::fontPageReleases();
    ASSERT_TRUE(driver.tap("全选"));
    driver.snapshot();
    EXPECT_EQ(driver.drawnTextFault("已选 3 件 计算中"), "");
    app.wait(2);
    EXPECT_EQ(gfx::fontPageReleases(), beforeTap) << "not with the pricing in flight";
    *answer = true;
    ASSERT_TRUE(driver.waitUntil([&] { return *priced; }));
    driver.snapshot();
    EXPECT_EQ(driver.drawnTextFault("合计:¥12.30"), "");
    EXPECT_EQ(gfx::fontPageReleases(), beforeTap) << "the tap, its reply and its frame";

    app.wait(1);
    EXPECT_EQ(gfx::fontPageReleases(), beforeTap + 1) << "the pause after the frame";

    const uint64_t beforeFade = gfx::fontPageReleases();
    total->setText("合计:¥24.60");
    driver.snapshot();
    View::animate(2, [&] { total->setAlpha(0.5); });
    app.wait(1.5);
    EXPECT_EQ(gfx::fontPageReleases(), beforeFade) << "not while the label fades";
    app.wait(1.5);
    EXPECT_EQ(gfx::fontPageReleases(), beforeFade + 1) << "once it has faded";
}

}  // namespace ui
