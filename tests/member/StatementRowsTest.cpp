// What a member reads in the two bills once the sandbox's ledger moved their money: each row names
// its business and order, newest first, with the amount as the bill draws it, above the opening
// balance the member started with.
#include "member/MemberPagesTestEnv.h"

#include "member/KXAccountBalanceViewController.h"
#include "member/KXCoinAccoutViewController.h"

class StatementRowsTest : public MemberPagesTestEnv {
protected:
    // 李娜 (13912345678, ¥58.80 and 80 coupons, no history before): the sandbox sets her wallet to
    // 200.00 (141.20 more), then a mall order of 123.45 holds 5 coupons and is paid from the wallet.
    void moveMoney() {
        auto& ledger = server->ledger();
        ledger.setWallet("100862", 20000);
        sandbox::PayableOrder order;
        order.memberId = "100862";
        order.cashierType = sandbox::cashier::kMall;
        order.orderId = "990001";
        order.orderCode = "20260101990001";
        order.amountCents = 12345;
        order.points = 5;
        // The ledger's alone: its own hook takes the payment (the mall's knows no such order).
        ASSERT_TRUE(ledger.addHoldingCoupons(order, 5, [](const sandbox::PayableOrder&) {}));
        clock->set(clock->now() + 60);
        ASSERT_TRUE(ledger.payFromWallet(sandbox::cashier::kMall, "990001", "100862", 12345));
    }
};

TEST_F(StatementRowsTest, TheWalletBillDrawsEachPaymentWithItsBusinessAndOrder) {
    signIn("100862");
    moveMoney();
    auto bill = KXAccountBalanceViewController::create();
    show(bill);
    ASSERT_TRUE(untilSettled([&] { return !bill->isLoading; }));
    ASSERT_EQ(bill->banlanceAccountList.size(), 3u);
    EXPECT_EQ(bill->banlanceAccountList[0].businessTypeName.value_or(""), "商城");
    EXPECT_EQ(bill->banlanceAccountList[0].tradeOrderNumber.value_or(""), "20260101990001");
    for (const char* text : {"消费", "商城订单支付 20260101990001", "2026-01-01 08:01:00", "-123.45", "充值",
                             "余额调整", "2026-01-01 08:00:00", "+141.20", "期初余额", "2025-12-01 10:00:00", "+58.80"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
}

TEST_F(StatementRowsTest, TheCouponBillDrawsEachHoldWithItsBusinessAndOrder) {
    signIn("100862");
    moveMoney();
    auto bill = KXCoinAccoutViewController::create();
    show(bill);
    ASSERT_TRUE(untilSettled([&] { return !bill->isLoading; }));
    ASSERT_EQ(bill->keysArray.size(), 2u);
    ASSERT_EQ(bill->sortDataList[bill->keysArray[0]].size(), 1u);
    for (const char* text : {"本月", "商城订单抵扣 20260101990001", "2026-01-01 08:00:00", "-5", "2025年12月",
                             "期初余额", "2025-12-01 10:00:00", "+80"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
}

// A wallet row whose text is longer than one line (the upgrade order's part that came back when a
// newer order replaced it) is drawn whole on both screen widths, its time below it, the rows below
// it uncovered.
TEST_F(StatementRowsTest, AWalletRowLongerThanOneLineIsDrawnWhole) {
    auto& ledger = server->ledger();
    sandbox::PayableOrder order;
    order.memberId = "100862";
    order.cashierType = sandbox::cashier::kUpgrade;
    order.orderId = "990002";
    order.orderCode = "UP202601010001";
    order.amountCents = 10000;
    ledger.add(order);
    ASSERT_TRUE(ledger.payFromWallet(sandbox::cashier::kUpgrade, "990002", "100862", 4000));
    clock->set(clock->now() + 60);
    ASSERT_TRUE(ledger.close(sandbox::cashier::kUpgrade, "990002", sandbox::CloseReason::Replaced));
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        signIn("100862");
        auto bill = KXAccountBalanceViewController::create();
        show(bill);
        ASSERT_TRUE(untilSettled([&] { return !bill->isLoading; }));
        ASSERT_EQ(bill->banlanceAccountList.size(), 3u);
        for (const char* text : {"退款", "会员升级订单关闭退款 UP202601010001", "2026-01-01 08:01:00", "+40.00", "消费",
                                 "会员升级订单支付 UP202601010001", "2026-01-01 08:00:00", "-40.00"})
            EXPECT_EQ(driver().drawnTextFault(text), "") << text;
        EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
    }
}
