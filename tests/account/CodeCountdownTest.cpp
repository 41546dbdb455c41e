/*
 * Steps the verification-code countdown through its seconds and checks the tip flags kept per
 * business type. Time moves when a test calls advance(), which pushes the main run loop on, so a
 * 120-second run can be examined at chosen moments. The countdown reports through its changed
 * callback and its public title and enabled fields, and shown() folds those two into one
 * comparable text.
 */
#include <vector>

#include "account/CodeCountdown.h"
#include "account/VipTipFlags.h"
#include "support/AppTestEnv.h"

namespace {

// The button as the screen would show it: enabled flag and title.
std::string shown(const CodeCountdown& c) { return (c.enabled ? "on " : "off ") + c.title; }

}  // namespace

class CodeCountdownTest : public AppTestEnv {
protected:
    void advance(double seconds) { fnd::RunLoop::main().advance(seconds); }
};

TEST_F(CodeCountdownTest, EachFormCountsItsOwnWayOnTheLoopClock) {
    struct Case {
        CodeCountdown::Style style;
        std::string atStart, afterOne, beforeEnd, atEnd;
        double seconds;
    };
    // The styles differ in what the first second shows. CodeRow starts at 60 and shows 59 after
    // one second, while Activation keeps its title at the start and shows 120 after one second, so
    // it stands at 2 and not 1 just before the end.
    std::vector<Case> cases = {
        {CodeCountdown::Style::CodeRow, "off 60", "off 59", "off 1", "on 验证", 60},
        {CodeCountdown::Style::Activation, "off 验证", "off 120", "off 2", "on 验证", 120},
        {CodeCountdown::Style::Recovery, "off 120s后重发", "off 119s后重发", "off 1s后重发", "on 重发验证码", 120},
        {CodeCountdown::Style::PurchaseForm, "off 获取验证码", "off 119s后重发", "off 1s后重发", "on 获取验证码", 120},
    };
    for (auto& c : cases) {
        auto countdown = CodeCountdown::create(c.style);
        std::vector<std::string> seen;
        countdown->changed = [&](const CodeCountdown& cd) { seen.push_back(shown(cd)); };
        countdown->start();
        EXPECT_EQ(shown(*countdown), c.atStart);
        advance(1);
        EXPECT_EQ(shown(*countdown), c.afterOne);
        // With the second already passed this stops one short of the end: for 60 seconds, 1 + 58 =
        // 59.
        advance(c.seconds - 2);
        EXPECT_EQ(shown(*countdown), c.beforeEnd);
        EXPECT_TRUE(countdown->isRunning());
        advance(1);
        EXPECT_EQ(shown(*countdown), c.atEnd);
        EXPECT_FALSE(countdown->isRunning());
        // One change at the start and one a second, nothing after the end.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.seconds) + 1);
        // A timer that outlived the run would add entries to seen during these five seconds.
        advance(5);
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.seconds) + 1);
    }
}

TEST_F(CodeCountdownTest, RestartBeginsAgainAndAGoneOwnerStopsTheTimer) {
    auto countdown = CodeCountdown::create(CodeCountdown::Style::CodeRow);
    countdown->start();
    advance(30);
    EXPECT_EQ(countdown->title, "30");
    countdown->start();
    EXPECT_EQ(countdown->title, "60");
    // A timer left from the first run would bring the end forward, so the button must still be off
    // 59 seconds after the restart.
    advance(59);
    EXPECT_FALSE(countdown->enabled);
    advance(1);
    EXPECT_TRUE(countdown->enabled);

    // The purchase form keeps 120 after a run, so the next run counts from 119 again.
    auto form = CodeCountdown::create(CodeCountdown::Style::PurchaseForm);
    form->start();
    advance(120);
    form->start();
    advance(1);
    EXPECT_EQ(form->title, "119s后重发");

    // The form is one second into a run, so its timer is live. The main loop may hold other
    // timers, hence a difference and not an absolute count.
    size_t timers = fnd::RunLoop::main().timerCount();
    form.reset();
    EXPECT_EQ(fnd::RunLoop::main().timerCount(), timers - 1);
}

class VipTipFlagsTest : public AppTestEnv {};

TEST_F(VipTipFlagsTest, AreKeptForFlightsHotelsAndCarInsuranceOnly) {
    for (int type : {1, 2, 3, 5, 7}) {
        // Read before the update as well, so the second read shows what the update alone changed.
        EXPECT_FALSE(VipTipFlags::isShowWithBusnessType(type)) << type;
        VipTipFlags::updateTipsShowStatus(type);
        // Types 3 and 7 accept the update but still read as not shown.
        bool kept = type == 1 || type == 2 || type == 5;
        EXPECT_EQ(VipTipFlags::isShowWithBusnessType(type), kept) << type;
    }
}
