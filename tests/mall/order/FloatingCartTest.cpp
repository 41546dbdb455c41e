/*
 * Drives the shared floating cart button through showWithDelegate and checks how often it sits in
 * the window, what its badge reads and who hears a tap. The button is reached through a static
 * view that outlives a single test, so SetUp and TearDown both reset it. The common path is
 * showAndWait, which, for a signed-in member, holds the test until the count request has been
 * answered. The badge tests also set the quantity directly, without the server.
 */
#include <memory>

#include "mall/order/KXShoppingCarView.h"
#include "platform/ui/Label.h"
#include "sandbox/lib/Scripted.h"
#include "sandbox/lib/mall/MallState.h"
#include "support/AppTestEnv.h"

// The floating cart button and its count from the server.
class FloatingCartTest : public AppTestEnv {
protected:
    struct Listener : KXBuyCarViewDelegate {
        int taps = 0;
        void didCheckBuyCarList() override { ++taps; }
    };
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();

    void SetUp() override {
        AppTestEnv::SetUp();
        KXShoppingCarView::reset();
        show(ui::ViewController::create());
    }
    void TearDown() override {
        KXShoppingCarView::reset();
        AppTestEnv::TearDown();
    }
    const std::shared_ptr<KXShoppingCarView>& cart() { return KXShoppingCarView::sharedView(); }
    // Compares by identity with the shared view, so a button added twice would count as 2.
    size_t inWindow() {
        size_t n = 0;
        for (auto& v : app->window().subviews())
            if (v == cart()) ++n;
        return n;
    }
    // Shows the button and lets its count request finish.
    void showAndWait() {
        // Taken before the button is shown, so an earlier request cannot end the wait: with 1
        // already sent, the wait needs a second one.
        const size_t asked = requestCount("/cart/countUserCartQuantity.action");
        KXShoppingCarView::showWithDelegate(listener);
        // Signed out, no count request is expected, so waiting for one would only run into the
        // time limit.
        if (defaults().boolean("isLogin"))
            until([&] {
                return requestCount("/cart/countUserCartQuantity.action") > asked &&
                       DVHttpManager::getInstantane().liveCount() == 0;
            });
        driver().wait(0.5);
    }
};

TEST_F(FloatingCartTest, ShowsTheServersCountOnceAndHearsTaps) {
    auto user = signIn("200501");
    const auto pieces = server->mallState().cartPieces(*user->userId);
    ASSERT_GT(pieces, 0);
    EXPECT_EQ(cart()->frame(), (gfx::Rect{5, 568 - 90, 50, 40}));
    showAndWait();
    showAndWait();
    EXPECT_EQ(inWindow(), 1u);
    EXPECT_EQ(cart()->quantity, pieces);
    EXPECT_EQ(driver().drawnTextFault(std::to_string(pieces)), "");
    ASSERT_TRUE(tapId("shoppingCar.button"));
    EXPECT_EQ(listener->taps, 1);

    // A failed count leaves the badge as it was.
    server->script("/cart/countUserCartQuantity.action", sandbox::Scripted::http(500), 1);
    showAndWait();
    EXPECT_EQ(cart()->quantity, pieces);
    EXPECT_FALSE(cart()->badge->isHidden());

    // A listener that has gone: a tap does nothing.
    listener.reset();
    ASSERT_TRUE(tapId("shoppingCar.button"));
    KXShoppingCarView::dismiss();
    EXPECT_FALSE(cart()->superview());
}

TEST_F(FloatingCartTest, TheBadgeFollowsTheCountAndNobodySignedInChangesNothing) {
    const size_t asked = requestCount("/cart/countUserCartQuantity.action");
    showAndWait();
    // The number of requests is unchanged, which shows that nobody signed in means no request at
    // all, not a failed one.
    EXPECT_EQ(requestCount("/cart/countUserCartQuantity.action"), asked);
    EXPECT_TRUE(cart()->badge->isHidden());
    EXPECT_EQ(cart()->quantity, 0);

    struct Step {
        int64_t count;
        bool hidden;
        const char* text;
    };
    // The 0 in the middle hides the badge, so the 3 after it proves that the badge comes back. It
    // is also the text that the signed-out check below expects.
    for (const Step& s : {Step{12, false, "12"}, Step{0, true, nullptr}, Step{3, false, "3"}}) {
        cart()->setQuantity(s.count);
        EXPECT_EQ(cart()->badge->isHidden(), s.hidden) << s.count;
        if (s.text) EXPECT_EQ(cart()->badge->text(), s.text);
    }
    // Signed out: the badge keeps what it showed.
    showAndWait();
    EXPECT_EQ(cart()->badge->text(), "3");
    EXPECT_FALSE(cart()->badge->isHidden());
}

TEST_F(FloatingCartTest, TheBadgeReadsWholeFromAHundredPiecesOn) {
    showAndWait();
    for (int64_t count : {9, 99, 100, 1999, 99999}) {
        cart()->setQuantity(count);
        driver().wait(0.1);
        EXPECT_EQ(driver().drawnTextFault(std::to_string(count)), "") << count;
    }
    // One and two digits keep the round disc.
    cart()->setQuantity(99);
    // Coming down from 99999, the badge has to shrink back to 16 by 16.
    EXPECT_EQ(cart()->badge->frame(), (gfx::Rect{26, 0, 16, 16}));
    // The wide counts must not have moved or resized the button itself.
    EXPECT_EQ(cart()->frame(), (gfx::Rect{5, 568 - 90, 50, 40}));
}
