/*
 * Runs sendBusy against a scripted server and checks that the busy flag and the loading indicator
 * come down however the request ends. The fixture signs in, creates the request and keeps an Owner
 * that the two callbacks write to. A test that needs a particular reply scripts the server before
 * it sends, then waits for the effect and compares the owner with the indicator.
 */
#include <chrono>

#include "HttpKit/Cart/KXGetCartGoodsAmountRequest.h"
#include "kit/loading/BusyRequest.h"
#include "support/AppTestEnv.h"

namespace {

constexpr const char* kPath = "/cart/countUserCartQuantity.action";

// A screen stand-in: its busy flag, and what its block saw.
struct Owner {
    bool busy = false;
    int done = 0;
    std::optional<fnd::Error> error;
};

// Hides the indicator after a centrally handled reply, as the app's shell does.
struct DismissingSeam : RecordingSeam {
    void dismissLoadHub() override {
        RecordingSeam::dismissLoadHub();
        KXLoadHubView::dismiss();
    }
};

class BusyRequestTest : public AppTestEnv {
protected:
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<KXGetCartGoodsAmountRequest> request;

    void SetUp() override {
        AppTestEnv::SetUp();
        AppSeam::setShared(std::make_shared<DismissingSeam>());
        signIn("100861");
        request = KXGetCartGoodsAmountRequest::create();  // its address comes from the settings
    }
    void send() {
        // The blocks capture a raw pointer, so they add no reference to the owner. It stays valid
        // as long as the fixture's shared pointer is not replaced.
        Owner* o = owner.get();
        sendBusy(
            request, owner, [o](bool b) { o->busy = b; },
            [o](const RequestResult&, const std::optional<fnd::Error>& e) {
                ++o->done;
                o->error = e;
            });
    }
};

}  // namespace

TEST_F(BusyRequestTest, BusyUntilTheReplyThenTheBlockRuns) {
    send();
    // Nothing has been waited for yet, so the flag and the indicator must go up inside sendBusy
    // itself.
    EXPECT_TRUE(owner->busy);
    EXPECT_TRUE(KXLoadHubView::isShowing());
    ASSERT_TRUE(until([&] { return owner->done == 1; }));
    EXPECT_FALSE(owner->error);
    EXPECT_FALSE(owner->busy);
    EXPECT_FALSE(hubShowing());

    server->script(kPath, sandbox::Scripted::reply("500", "系统繁忙"), 1);
    send();
    ASSERT_TRUE(until([&] { return owner->done == 2; }));
    EXPECT_FALSE(owner->busy);
    ASSERT_TRUE(owner->error);
    // The error's domain carries the server's message text.
    EXPECT_EQ(owner->error->domain, "系统繁忙") << owner->error->code;
    EXPECT_FALSE(hubShowing());
}

TEST_F(BusyRequestTest, EveryWayWithoutAnAnswerClearsTheBusyStateOnce) {
    enum class End { Elsewhere, NotPaid, ScreenCancels, SignOut };
    const std::pair<const char*, End> cases[] = {{"signed in elsewhere", End::Elsewhere},
                                                 {"not a paid member", End::NotPaid},
                                                 {"cancelled by the screen", End::ScreenCancels},
                                                 {"cancelled by sign-out", End::SignOut}};
    for (const auto& [name, end] : cases) {
        SCOPED_TRACE(name);
        KXLoadHubView::reset();
        // A fresh owner per case starts done at 0 again.
        owner = std::make_shared<Owner>();
        switch (end) {
            case End::Elsewhere:
            case End::NotPaid:
                server->script(kPath, sandbox::Scripted::reply(end == End::Elsewhere ? "-1" : "918", "请重新登录"), 1);
                send();
                // Waits on the flag, since the block never runs here and done would stay 0.
                EXPECT_TRUE(until([&] { return !owner->busy; }));
                break;
            case End::ScreenCancels:
            case End::SignOut:
                // The 300 ms delay keeps the request in flight, so the cancel comes before the
                // reply.
                server->script(kPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
                send();
                EXPECT_TRUE(owner->busy);
                if (end == End::ScreenCancels)
                    request->cancel();
                else
                    DVHttpManager::getInstantane().cancelAll();
                break;
        }
        // After the two cancels nothing has been waited for, so the flag must fall within the
        // cancelling call.
        EXPECT_FALSE(owner->busy);
        EXPECT_EQ(owner->done, 0);
        // The indicator went down exactly once: a later show is not eaten by a stray dismissal.
        EXPECT_FALSE(hubShowing());
        KXLoadHubView::show();
        EXPECT_TRUE(hubShowing());
        KXLoadHubView::dismiss();
    }
}

TEST_F(BusyRequestTest, AGoneScreenIsNotCalled) {
    bool called = false;
    {
        auto shortLived = std::make_shared<Owner>();
        sendBusy(
            request, shortLived, [&](bool b) { called = called || !b; },
            [&](const RequestResult&, const std::optional<fnd::Error>&) { called = true; });
        // Clears what sendBusy itself may have set; from here only calls made after the owner dies
        // count.
        called = false;
    }
    // The owner is gone, so the request's own state is the only sign that it has ended.
    ASSERT_TRUE(until([&] { return !request->inFlight(); }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(hubShowing());
}
