/*
 * Checks a counter that reports each second through a callback, counting down to a finish or up
 * without one. Each test collects the reports in ticks and moves the time with the driver, so the
 * exact sequence can be compared.
 */
#include "mall/seckill/CCCountTimer.h"
#include "support/AppTestEnv.h"

// The one-second counter on the loop's manual clock.
class CountTimerTest : public AppTestEnv {
protected:
    std::vector<std::pair<int64_t, bool>> ticks;
    std::shared_ptr<CCCountTimer> counting(std::shared_ptr<CCCountTimer> t) {
        // Set before start, because a counter with nothing to count reports while start is still
        // running.
        t->setCountCallback([this](int64_t count, bool finished) { ticks.emplace_back(count, finished); });
        return t;
    }
};

TEST_F(CountTimerTest, DownCounterTicksEverySecondAndStopsAtZero) {
    auto t = counting(CCCountTimer::initWithCount(3));
    t->start();
    driver().wait(0.99);
    EXPECT_TRUE(ticks.empty());  // the first tick comes a second after the start
    driver().wait(5);
    EXPECT_EQ(ticks, (std::vector<std::pair<int64_t, bool>>{{2, false}, {1, false}, {0, true}}));
    EXPECT_FALSE(t->isRunning());
}

TEST_F(CountTimerTest, NothingToCountFinishesAtOnce) {
    for (int64_t begin : {0, -5}) {
        ticks.clear();
        auto t = counting(CCCountTimer::initWithCount(begin));
        t->start();
        // The value is passed on as given: -5 is reported as -5, not raised to 0.
        EXPECT_EQ(ticks, (std::vector<std::pair<int64_t, bool>>{{begin, true}}));
        driver().wait(3);
        EXPECT_EQ(ticks.size(), 1u);
        EXPECT_FALSE(t->isRunning());
    }
}

TEST_F(CountTimerTest, StartingAgainReplacesTheRunningTimer) {
    auto t = counting(CCCountTimer::initWithCount(10));
    t->start();
    // Two ticks, 9 and 8, and half a second more. The restart begins again from 10 with a whole
    // second to go.
    driver().wait(2.5);
    t->start();
    driver().wait(3);
    // One tick a second from the second start: no second timer ticking beside it.
    EXPECT_EQ(ticks,
              (std::vector<std::pair<int64_t, bool>>{{9, false}, {8, false}, {9, false}, {8, false}, {7, false}}));
}

TEST_F(CountTimerTest, PauseHoldsTicksAndResumeTicksAtOnce) {
    auto t = counting(CCCountTimer::initWithCount(100));
    t->start();
    driver().wait(1.5);
    t->pause();
    driver().wait(10);
    EXPECT_EQ(ticks.size(), 1u);
    t->resume();
    driver().runLoop();
    EXPECT_EQ(ticks.size(), 2u);
    driver().wait(1);
    EXPECT_EQ(ticks.size(), 3u);
    // 99 before the pause, 98 on resuming and 97 a second later; the ten paused seconds are not
    // made up.
    EXPECT_EQ(ticks.back().first, 97);
}

TEST_F(CountTimerTest, UpCounterNeverFinishesAndGoneCounterStops) {
    auto t = counting(CCCountTimer::initWithCountIncrease(5));
    t->start();
    driver().wait(3);
    EXPECT_EQ(ticks, (std::vector<std::pair<int64_t, bool>>{{6, false}, {7, false}, {8, false}}));
    // The callback holds the test and not the counter, so dropping this pointer lets the counter
    // go.
    t.reset();
    driver().wait(3);
    EXPECT_EQ(ticks.size(), 3u);
}
