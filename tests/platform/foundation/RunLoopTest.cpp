/*
 * Drives the main run loop on a hand-moved clock, so timers can be checked at exact app times
 * instead of by sleeping. Blocks write into locals captured by reference, and the expectations
 * then read the order, thread and clock time they left behind. A second fixture puts a recording
 * poller under the loop to show how long a wait was asked for and which posts sent a signal. The
 * notification center tests at the end need no loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

using namespace fnd;

// The main loop is shared by the whole process, so it is reset on both sides of a test to keep
// timers and tasks from leaking into the next one. The clock is set after the reset so that it
// belongs to the loop the test will use.
struct ManualLoop : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000.0);
    void SetUp() override {
        RunLoop::resetMain();
        RunLoop::main().setClock(clock);
    }
    void TearDown() override { RunLoop::resetMain(); }
};

// From 1000 the repeating timer is due at 1001, 1002 and 1003 and the single one at 1002.5. One
// advance of 3 has to stop at those due times in turn and show them on the clock; a jump straight
// to the end would log 1003 for every entry.
TEST_F(ManualLoop, TimersFireInFireDateOrderAndRepeatFromTheirFireDate) {
    std::vector<std::string> log;
    auto rep = Timer::scheduled(1.0, true, [&](Timer&) { log.push_back("r@" + std::to_string(int(clock->now()))); });
    // Multiplying by ten keeps the half second through the int conversion: 1002.5 is logged as
    // 10025.
    auto once =
        Timer::scheduled(2.5, false, [&](Timer&) { log.push_back("o@" + std::to_string(int(clock->now() * 10))); });
    RunLoop::main().advance(3.0);
    EXPECT_EQ(log, (std::vector<std::string>{"r@1001", "r@1002", "o@10025", "r@1003"}));
    // Firing ends a one-shot timer, while a repeating one stays valid until it is invalidated.
    // After that, five more seconds add nothing to the four entries and the loop holds no timer.
    EXPECT_FALSE(once->isValid());
    EXPECT_TRUE(rep->isValid());
    rep->invalidate();
    RunLoop::main().advance(5.0);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}

// Pausing after 4 of 10 seconds leaves 6 to go, and the 100 seconds spent paused do not count.
// After resuming, 5.9 is still short and the last 0.1 reaches the due time.
TEST_F(ManualLoop, PausedTimerKeepsItsRemainingTime) {
    int fired = 0;
    auto t = Timer::scheduled(10, false, [&](Timer&) { ++fired; });
    RunLoop::main().advance(4);
    t->pause();
    RunLoop::main().advance(100);
    EXPECT_EQ(fired, 0);
    t->resume();
    RunLoop::main().advance(5.9);
    EXPECT_EQ(fired, 0);
    RunLoop::main().advance(0.1);
    EXPECT_EQ(fired, 1);
}

TEST_F(ManualLoop, TimerInvalidatedInsideItsOwnBlockAndReleasedByOwner) {
    int fired = 0;
    // Declared ahead of the assignment because the block captures it by reference and must reset
    // the same pointer the test holds.
    std::shared_ptr<Timer> t;
    // The reset lets go of the test's reference while the block is still running, so the timer and
    // its block must stay alive until the call returns. Five periods pass, and a count of 1 shows
    // that invalidating from inside stops the repeats.
    t = Timer::scheduled(1, true, [&](Timer& self) {
        ++fired;
        self.invalidate();
        t.reset();
    });
    RunLoop::main().advance(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(ManualLoop, PostedTasksRunFifoAndAfterUsesTheLoopClock) {
    std::vector<int> order;
    Queue::main().async([&] { order.push_back(1); });
    Queue::main().async([&] { order.push_back(2); });
    // The delay is measured on the manual clock: due at 1030, the task is still held back at 1029
    // and runs with the last second.
    Queue::main().after(30, [&] { order.push_back(3); });
    RunLoop::main().runOnce();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    RunLoop::main().advance(29);
    EXPECT_EQ(order.size(), 2u);
    RunLoop::main().advance(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(ManualLoop, BackgroundWorkHandsItsResultBackOnTheMainLoop) {
    auto mainId = std::this_thread::get_id();
    std::thread::id workId, doneId;
    // A plain bool is enough, since the second block and the condition that reads it both run on
    // the main loop's thread. The worker writes workId before that block is handed over, so it can
    // be read once done is true.
    bool done = false;
    Queue::global().async([&] { workId = std::this_thread::get_id(); },
                          [&] {
                              doneId = std::this_thread::get_id();
                              done = true;
                          });
    // Asserted rather than expected: after a timeout the thread ids below would mean nothing.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }, 5));
    EXPECT_NE(workId, mainId);
    EXPECT_EQ(doneId, mainId);
}

TEST_F(ManualLoop, NestedRunUntilDateFiresInnerTimers) {
    std::vector<int> order;
    // The outer timer fires at 1001, schedules an inner one for 1002 and runs the loop until 1003
    // from within its own block. So 2 is logged before the outer block goes on to 3. The returned
    // timers are dropped here, which means the loop itself must keep scheduled timers alive.
    Timer::scheduled(1, false, [&](Timer&) {
        order.push_back(1);
        Timer::scheduled(1, false, [&](Timer&) { order.push_back(2); });
        RunLoop::main().runUntilDate(clock->now() + 2);
        order.push_back(3);
    });
    RunLoop::main().advance(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Stands in for the network layer's poller: records every wait asked of it and every signal.
struct RecordingPoller : RunLoop::Poller {
    std::vector<double> waits;
    // Atomic because wake() can be called from a thread other than the loop's, as the cross-thread
    // post below does.
    std::atomic<int> wakes{0};
    std::function<void()> duringPoll;
    void poll(double maxWait) override {
        waits.push_back(maxWait);
        // The hook is emptied before it is called, so it runs in a single poll and could set a new
        // hook for the next one.
        if (auto f = std::exchange(duringPoll, nullptr)) f();
    }
    void wake() override { ++wakes; }
};

// The loop is given a plain pointer to a member of this fixture, so the earlier poller must be put
// back before the fixture is destroyed.
struct PolledLoop : ManualLoop {
    RecordingPoller poller;
    RunLoop::Poller* before = nullptr;
    void SetUp() override {
        ManualLoop::SetUp();
        before = RunLoop::main().poller();
        RunLoop::main().setPoller(&poller);
        RunLoop::main().runOnce(0);  // this thread is the loop's
        // Forgets the wait and any signal of the warm-up iteration, so tests count from zero.
        poller.waits.clear();
        poller.wakes = 0;
    }
    void TearDown() override {
        RunLoop::main().setPoller(before);
        ManualLoop::TearDown();
    }
};

TEST_F(PolledLoop, APostFromTheLoopThreadSkipsTheSignalButItsWaitDoesNotBlock) {
    auto& loop = RunLoop::main();
    // Posted where the loop runs (as a reply handed back from inside the poll is): no signal, and
    // the wait that follows does not block, as if the signal had come.
    bool ran = false;
    poller.duringPoll = [&] { loop.post([&] { ran = true; }); };
    // The first iteration asks for the full 30 and receives the post during that wait. The second
    // asks for 0 because a task is pending, and runs it. The third finds nothing pending and asks
    // for 30 again.
    loop.runOnce(30);
    EXPECT_EQ(poller.wakes.load(), 0);
    loop.runOnce(30);
    EXPECT_TRUE(ran);
    loop.runOnce(30);
    EXPECT_EQ(poller.waits, (std::vector<double>{30, 0, 30}));
    EXPECT_EQ(poller.wakes.load(), 0);

    // Another thread's post, and stop() from a task, still end the wait.
    std::thread([&] { loop.post([] {}); }).join();
    EXPECT_EQ(poller.wakes.load(), 1);
    poller.waits.clear();
    // This post comes from the loop's own thread, so the wait in run() is 0. The task then stops
    // the loop before a second wait could be recorded.
    loop.post([&] { loop.stop(); });
    loop.run();
    EXPECT_EQ(poller.waits, (std::vector<double>{0}));
}

TEST_F(PolledLoop, RunUntilEndsWithTheTasksThatMadeItTrueWithoutWaiting) {
    auto& loop = RunLoop::main();
    int observed = 0;
    int observer = loop.addObserver(0, [&] { ++observed; });
    bool done = false;
    poller.duringPoll = [&] { loop.post([&] { done = true; }); };
    ASSERT_TRUE(loop.runUntil([&] { return done; }, 10));
    // One wait, in which the answer came; the iteration that ran it waits for nothing more but
    // still ends with its observers.
    EXPECT_EQ(poller.waits.size(), 1u);
    // Two observer calls against one wait: the first iteration polls and receives the post, the
    // second runs the task and finishes without polling.
    EXPECT_EQ(observed, 2);
    loop.removeObserver(observer);
}

// The two ways a registration ends by itself: the owner is held weakly and its last reference goes
// away, or the token leaves its scope. The first post reaches both blocks; the second reaches
// neither, and no observer is left for the name.
TEST(NotificationCenterTest, WeakObserversAndTokens) {
    NotificationCenter c;
    int a = 0, b = 0;
    auto owner = std::make_shared<int>(1);
    c.addObserver(owner, "N", [&](const Notification&) { ++a; });
    {
        auto token = c.addObserver("N", [&](const Notification& n) { b += n.userInfo.value("k", 0); });
        c.post("N", nullptr, Value{{"k", 5}});
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 5);
    }
    owner.reset();
    c.post("N");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c.observerCount("N"), 0u);
}

TEST(NotificationCenterTest, ObserverRemovedDuringPostIsNotCalled) {
    NotificationCenter c;
    auto o1 = std::make_shared<int>(1);
    auto o2 = std::make_shared<int>(2);
    int second = 0;
    // The first observer removes the second in the middle of the same post, using the owner's
    // address as its identity. Delivery must therefore check that an observer is still registered
    // just before calling it, not rely on a list taken at the start.
    c.addObserver(o1, "N", [&](const Notification&) { c.removeObserver(o2.get()); });
    c.addObserver(o2, "N", [&](const Notification&) { ++second; });
    c.post("N");
    EXPECT_EQ(second, 0);
}

TEST_F(ManualLoop, VirtualRunStandsStillWhileWorkIsOutThenJumpsToTheNextTimer) {
    std::promise<void> go;
    std::shared_future<void> gate = go.get_future().share();
    bool arrived = false, fired = false, released = false;
    double start = clock->now(), firedAt = 0;
    Timer::scheduled(5, false, [&](Timer&) {
        fired = true;
        firedAt = clock->now();
    });
    // The worker blocks on the gate, so work is certain to be outstanding when the loop is asked
    // whether it is idle.
    Queue::global().async([gate] { gate.wait(); }, [&] { arrived = true; });
    EXPECT_FALSE(RunLoop::main().isIdle());
    ASSERT_TRUE(RunLoop::main().runVirtualUntil(
        [&] {
            // The condition opens the gate the first time it is evaluated. The flag guards against
            // a second call, because setting a promise twice throws.
            if (!released) go.set_value();
            released = true;
            return arrived;
        },
        60));
    EXPECT_FALSE(fired) << "time moved while the work was out";
    EXPECT_EQ(clock->now(), start);
    EXPECT_TRUE(RunLoop::main().isIdle());

    ASSERT_TRUE(RunLoop::main().runVirtualUntil([&] { return fired; }, 60));
    EXPECT_DOUBLE_EQ(firedAt, start + 5);
    // A condition that never comes gives up at the app-time limit.
    EXPECT_FALSE(RunLoop::main().runVirtualUntil([] { return false; }, 30));
    // The total is 5 seconds up to the timer plus the 30 used up by the condition that stayed
    // false.
    EXPECT_DOUBLE_EQ(clock->now(), start + 35);
}
