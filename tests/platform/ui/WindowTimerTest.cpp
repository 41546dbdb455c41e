#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/Image.h"
#include "platform/testing/App.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"

namespace ui {

namespace {

std::shared_ptr<View> startedSpinner() {
    auto spinner = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
    spinner->startAnimating();
    return spinner;
}

// Two pictures, half a second each, played `repeats` times (0: forever).
std::shared_ptr<View> startedFlipBook(int repeats) {
    auto book = ImageView::create(gfx::Rect{0, 0, 20, 20});
    book->animationImages = {gfx::Image::filled({20, 20}, gfx::Color::rgb255(200, 0, 0)),
                             gfx::Image::filled({20, 20}, gfx::Color::rgb255(0, 0, 200))};
    book->animationDuration = 1;
    book->animationRepeatCount = repeats;
    book->startAnimating();
    return book;
}

}  // namespace

// A screen behind another tab keeps no endless timer turning; shown again, each goes on with the
// time it had left. A counted flip-book is a transition the app waits for, so it plays on.
TEST(WindowTimer, AnEndlessTimerStopsOutOfTheWindowAndGoesOnWhereItStopped) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<View>()> start;
        bool pausesOutOfWindow;
    };
    const Case cases[] = {
        {"spinner", startedSpinner, true},
        {"endless flip-book", [] { return startedFlipBook(0); }, true},
        {"flip-book played twice", [] { return startedFlipBook(2); }, false},
    };
    testing::App app;
    auto& loop = fnd::RunLoop::main();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = View::create(gfx::Rect{0, 0, 100, 100});
        // Started before it is shown: it waits for the window.
        auto view = c.start();
        EXPECT_EQ(loop.nextTimer() == nullptr, c.pausesOutOfWindow);
        screen->addSubview(view);
        app.window().addSubview(screen);
        auto timer = loop.nextTimer();
        ASSERT_TRUE(timer);

        app.wait(0.02);
        const double left = timer->fireDate() - loop.now();
        screen->removeFromSuperview();
        EXPECT_EQ(timer->isPaused(), c.pausesOutOfWindow);
        if (c.pausesOutOfWindow) {
            EXPECT_EQ(loop.nextTimer(), nullptr) << "nothing turns while the screen is hidden";
            app.wait(30);
            app.window().addSubview(screen);
            EXPECT_FALSE(timer->isPaused());
            EXPECT_NEAR(timer->fireDate() - loop.now(), left, 1e-9);
        }
        screen->removeFromSuperview();
        view.reset();
        screen.reset();
        EXPECT_FALSE(timer->isValid()) << "a view that goes ends its timer";
    }
}

// What the member sees of a spinner: it stands still while its screen is hidden and turns on from
// the spoke it showed.
TEST(WindowTimer, AHiddenSpinnerTurnsOnFromTheSpokeItShowed) {
    testing::App app;
    auto screen = View::create(gfx::Rect{0, 0, 100, 100});
    auto spinner = ActivityIndicatorView::create(ActivityIndicatorStyle::Gray);
    screen->addSubview(spinner);
    app.window().addSubview(screen);
    spinner->startAnimating();
    app.wait(0.29);  // three twelfths of a second and a little
    EXPECT_EQ(spinner->step(), 3);
    screen->removeFromSuperview();
    app.wait(10.5);
    EXPECT_EQ(spinner->step(), 3);
    app.window().addSubview(screen);
    app.wait(0.1);
    EXPECT_EQ(spinner->step(), 4);
}

}  // namespace ui
