// One request, one commit: the ledger's writes and the business's of a request commit together in
// the sandbox's one database, so a sandbox started over the folder finds the whole request.
#include "TravelSandbox.h"

namespace sandboxtest {

class OneCommitTest : public TravelSandboxTest {};

// A table paid with the card takes its 15 coupons (the ledger) and pays the table (the local
// services) in one commit; a restart finds both, and the payment sent again takes nothing more.
TEST_F(OneCommitTest, ATableCardPaymentIsOneCommitAndARestartFindsItWhole) {
    Sandbox first = openOnDevice();
    const std::string orderId = playAnHour(first);
    const Json pay{{"payType", "0"}, {"cardNo", "8800100861"}, {"merId", "9001"}, {"orId", orderId}};
    const auto before = first.server->stateCommits();
    Json paid = billiards(first, "PaySettle", pay);
    ASSERT_EQ(paid.value("code", -1), 0) << paid.dump();
    EXPECT_EQ(first.server->stateCommits() - before, 1u);
    close(first);

    Sandbox again = openOnDevice();
    EXPECT_EQ(coupons(again), "1235");
    EXPECT_EQ(couponCard(again).value("card", ""), "455.00");
    EXPECT_EQ(billiards(again, "PaySettle", pay).value("msg", ""), "订单已支付");
    EXPECT_EQ(coupons(again), "1235");
    close(again);
}

// The state lives in one file of the folder; a start over it writes nothing.
TEST_F(OneCommitTest, AStartOverAKeptFolderWritesNothing) {
    Sandbox first = openOnDevice();
    Json order = orderFlowers(first);
    ASSERT_FALSE(order.value("orderId", "").empty()) << order.dump();
    close(first);
    EXPECT_TRUE(std::filesystem::exists(state.path() / "sandbox.sqlite"));
    for (const char* old : {"ledger.sqlite", "state.sqlite", "mall.sqlite", "flower.sqlite"})
        EXPECT_FALSE(std::filesystem::exists(state.path() / old)) << old;

    StateSandbox again = openOver(settings, state.path(), [this] { return clockAt.load(); });
    EXPECT_EQ(again.server->stateCommits(), 0u);
    close(again);
}

}  // namespace sandboxtest
