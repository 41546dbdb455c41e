/*
 * Exercises the reachability monitor through its status, its change callback and the run loop's
 * timers. The fixture's manual clock lets advance() trigger periodic checks without real waiting.
 * The true status is read from the machine at run time, so no particular network state is assumed.
 */
#include "platform/net/Reachability.h"

#include "NetTestSupport.h"

using namespace nettest;
using Status = net::Reachability::Status;

struct ReachabilityTest : NetFixture {};

TEST_F(ReachabilityTest, StartedMonitorReportsWhatTheInterfacesSay) {
    net::Reachability r;
    EXPECT_EQ(r.status(), Status::Unknown);
    std::vector<Status> seen;
    r.setStatusChangeBlock([&](Status s) { seen.push_back(s); });
    r.start(2);
    Status now = net::Reachability::interfaceStatus();
    EXPECT_NE(now, Status::Unknown);
    EXPECT_EQ(r.status(), now);
    EXPECT_EQ(r.isReachable(), now == Status::ReachableViaWiFi);
    EXPECT_EQ(seen, std::vector<Status>{now});
    // Later checks of unchanged interfaces report nothing new.
    fnd::RunLoop::main().advance(10);
    EXPECT_EQ(seen.size(), 1u);
    r.stop();
    EXPECT_FALSE(r.isRunning());
}

TEST_F(ReachabilityTest, ForcedStatusIsReportedOnceAndLifted) {
    net::Reachability r;
    std::vector<Status> seen;
    r.setStatusChangeBlock([&](Status s) { seen.push_back(s); });
    r.start();
    Status real = r.status();
    // Drops the report made by start(), leaving just the changes forced below.
    seen.clear();
    // The forced status must differ from the real one, or there would be no change to report.
    Status other = real == Status::NotReachable ? Status::ReachableViaWiFi : Status::NotReachable;
    r.forceStatus(other);
    r.forceStatus(other);
    fnd::RunLoop::main().advance(30);  // periodic checks keep the forced status
    EXPECT_EQ(r.status(), other);
    r.forceStatus(std::nullopt);
    EXPECT_EQ(r.status(), real);
    // Three forceStatus calls that set or lift give two entries, because repeating the same status
    // is not a change.
    EXPECT_EQ(seen, (std::vector<Status>{other, real}));
}

TEST_F(ReachabilityTest, StoppedMonitorNoLongerChecks) {
    net::Reachability r;
    r.start(1);
    EXPECT_TRUE(r.isRunning());
    size_t timers = fnd::RunLoop::main().timerCount();
    r.stop();
    EXPECT_EQ(fnd::RunLoop::main().timerCount(), timers - 1);
    r.forceStatus(Status::NotReachable);
    r.forceStatus(std::nullopt);
    // On a stopped monitor, lifting the forced status falls back to Unknown instead of reading the
    // interfaces again.
    EXPECT_EQ(r.status(), Status::Unknown);
}
