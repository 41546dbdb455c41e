// A request is kept whole or not at all: a commit the database refuses answers a failure and leaves
// nothing, and a refusal or an exception found after the request wrote something takes back all it
// wrote, in the file and in every store's memory, at once and after a restart.
#include "TravelSandbox.h"

#include "sandbox/lib/payment/Ledger.h"
#include "sandbox/lib/routes/Account.h"

#include <mutex>
#include <stdexcept>
#include <vector>

namespace sandboxtest {

class AllOrNothingTest : public TravelSandboxTest {
protected:
    // Three bottles of water (3 x 38.90 and 3 coupons, 15.00 delivery), placed by the back office for the member.
    Json placeWater(Sandbox& s) {
        Json placed = tool(s, "/sandbox/mall/orders/place?member=100861&skus=100343001:3");
        EXPECT_EQ(placed["status"], "200") << placed.dump();
        return placed["data"];
    }
    // How many rows the member's wallet and coupon statements show.
    std::string statementCounts(Sandbox& s) {
        auto count = [&](const char* path) {
            Json page =
                send(s, path, sign(s, "", {}, Json{{"userId", kMember}, {"pageNo", "1"}, {"pageSize", "10"}}.dump()));
            return page["data"].value("totalCount", std::string("?"));
        };
        return count("/user/queryUserCashAccountTradeStream.action") + " " +
               count("/user/queryUserVirtualAccountTradeStream.action");
    }
    // The mall order's status and amount due as the member's order list shows them.
    std::string mallOrder(Sandbox& s, const std::string& code) {
        Json listed = call(s, "/order/orderList.action", "01", {{"pageNo", "1"}, {"pageSize", "10"}, {"type", "0"}});
        for (const auto& o : listed["data"])
            if (o.value("orderCode", "") == code) return o.value("status", "") + " " + o.value("orderPayAmount", "");
        return "none";
    }
    // Table 900101 played an hour (its order id in `table`) and ordered at the cashier without
    // coupons: the cashier order's id.
    std::string tableCashierOrder(Sandbox& s, std::string& table) {
        table = playAnHour(s);
        return tableOrder(s, table, false)["data"].value("c2b_order_id", "");
    }
};

// The wallet payment of a mall order whose commit the database refuses (as a full disk would):
// the app is told the server is busy, and the wallet, the coupons, the order, the statements and
// the next order's number are as before, at once and after a restart. Paid again, it is paid once.
TEST_F(AllOrNothingTest, AWalletPaymentWhoseCommitIsRefusedAnswersBusyAndKeepsNothing) {
    Sandbox s = openOnDevice();
    const Json water = placeWater(s);
    const std::string id = water.value("orderId", ""), code = water.value("orderCode", "");
    ASSERT_EQ(water.value("orderTotalAmount", ""), "131.70");
    const std::string statements = statementCounts(s);

    s.server->stateDatabase().refuseCommit(1);
    Json refused = confirm(s, "01", id, code, "131.700000", "131.700000", "vtr_wallet");
    EXPECT_EQ(refused["status"], "500") << refused.dump();
    EXPECT_EQ(messageOf(refused), "服务器繁忙，请稍后重试");
    EXPECT_EQ(wallet(s), "326.50");
    EXPECT_EQ(coupons(s), "1247");
    EXPECT_EQ(mallOrder(s, code), "10 131.70");
    EXPECT_EQ(statementCounts(s), statements);
    // The next order takes the numbers after the first's (its own and its store's), as it would have
    // without the refused payment.
    const Json next = placeWater(s);
    EXPECT_EQ(id, "100001");
    EXPECT_EQ(next.value("orderId", ""), "100003");
    close(s);

    Sandbox again = openOnDevice();
    EXPECT_EQ(wallet(again), "326.50");
    EXPECT_EQ(coupons(again), "1244");
    EXPECT_EQ(mallOrder(again, code), "10 131.70");
    Json paid = confirm(again, "01", id, code, "131.700000", "131.700000", "vtr_wallet");
    ASSERT_EQ(paid["status"], "200") << paid.dump();
    EXPECT_EQ(wallet(again), "194.80");
    EXPECT_EQ(mallOrder(again, code), "30 0.00");
    close(again);
}

// A code whose commit is refused is not kept: the log holds nothing of it, at once and after a
// restart, and the phone is sent its next code without waiting a minute.
TEST_F(AllOrNothingTest, ACodeWhoseCommitIsRefusedIsNotKept) {
    const std::string phone = "13700000009";
    auto sendCode = [&](Sandbox& s) {
        return send(s, "/user/experienceUserLoginSendSMS.action", sign(s, "", {}, Json{{"mobilephone", phone}}.dump()));
    };
    Sandbox s = openSandbox();
    s.server->stateDatabase().refuseCommit(1);
    EXPECT_EQ(messageOf(sendCode(s)), "服务器繁忙，请稍后重试");
    EXPECT_EQ(sandbox::smsLog(*s.server).size(), 0u);
    close(s);

    Sandbox again = openSandbox();
    EXPECT_EQ(sandbox::smsLog(*again.server).size(), 0u);
    EXPECT_EQ(sendCode(again)["status"], "200");
    EXPECT_EQ(sandbox::smsLog(*again.server).size(), 1u);
    close(again);
}

// The phone is told a code only with the request that sent it: a send whose commit is refused shows
// no message, the next one, kept, shows its code once.
TEST_F(AllOrNothingTest, APhoneIsToldOnlyTheCodesThatWereKept) {
    const std::string phone = "13700000009";
    Sandbox s = openSandbox();
    std::mutex mu;
    std::vector<std::string> messages;  // told on the server's thread, before the answer
    s.server->setTextMessageListener([&](const std::string& to, const std::string& text) {
        std::lock_guard lock(mu);
        messages.push_back(to + " " + text);
    });
    auto told = [&] {
        std::lock_guard lock(mu);
        return messages;
    };
    auto sendCode = [&] {
        return send(s, "/user/experienceUserLoginSendSMS.action", sign(s, "", {}, Json{{"mobilephone", phone}}.dump()));
    };
    s.server->stateDatabase().refuseCommit(1);
    EXPECT_EQ(messageOf(sendCode()), "服务器繁忙，请稍后重试");
    EXPECT_EQ(told(), std::vector<std::string>{});
    ASSERT_EQ(sendCode()["status"], "200");
    ASSERT_EQ(sandbox::smsLog(*s.server).size(), 1u);
    const std::string code = sandbox::smsLog(*s.server)[0].value("code", "");
    EXPECT_EQ(told(), std::vector<std::string>{phone + " 您正在登录锦葵坊，验证码" + code + "，5分钟内有效。"});
    close(s);
}

// The setting refuses the nth commit that writes from the start: the first placing is refused
// whole, the second is placed alone.
TEST_F(AllOrNothingTest, TheSettingRefusesTheCommitItNames) {
    Json refusing = settings;
    refusing["sandbox"]["refuseCommit"] = 1;
    Sandbox s = openOver(refusing, state.path(), [this] { return clockAt.load(); });
    Json refused = tool(s, "/sandbox/mall/orders/place?member=100861&skus=100343001:3");
    EXPECT_EQ(refused["status"], "500") << refused.dump();
    Json placed = tool(s, "/sandbox/mall/orders/place?member=100861&skus=100343001:3");
    ASSERT_EQ(placed["status"], "200") << placed.dump();
    EXPECT_EQ(s.server->ledger().ordersOf(kMember, sandbox::cashier::kMall).size(), 1u);
    EXPECT_EQ(s.server->ledger().coupons(kMember), 1247);
    close(s);
}

// A purchase refused for its coupons after it closed the member's earlier order (that it would have
// replaced) leaves that order open, holding its coupons, and payable.
TEST_F(AllOrNothingTest, ARefusalAfterAWriteTakesTheWriteBack) {
    struct Case {
        const char* what;
        // Makes the earlier order and answers its cashier order id; then the refused request.
        std::function<std::string(Sandbox&)> earlier;
        std::function<Json(Sandbox&)> refused;
        std::int64_t coupons;  // the member's before the earlier order
        std::string total;     // the earlier order's, as the cashier confirms it
    };
    std::string table;
    const std::vector<Case> cases = {
        {"tickets for two after tickets for one",
         [&](Sandbox& s) { return buyTickets(s, 1)["data"].value("c2b_order_id", ""); },
         [&](Sandbox& s) { return buyTickets(s, 2); }, 30, "180.000000"},
        {"the table paid with the card after a cashier order of it",
         [&](Sandbox& s) { return tableCashierOrder(s, table); },
         [&](Sandbox& s) {
             return billiards(s, "PaySettle",
                              Json{{"payType", "0"}, {"cardNo", "8800100861"}, {"merId", "9001"}, {"orId", table}});
         },
         10, "60.000000"},
        {"the table ordered with coupons after a cashier order without",
         [&](Sandbox& s) { return tableCashierOrder(s, table); }, [&](Sandbox& s) { return tableOrder(s, table); }, 10,
         "60.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir folder;
        Sandbox s = openOnDevice(folder.path());
        s.server->ledger().setCoupons(kMember, c.coupons);
        const std::string earlier = c.earlier(s);
        ASSERT_FALSE(earlier.empty());
        const std::string before = coupons(s);
        Json refused = c.refused(s);
        EXPECT_EQ(refused.value("code", -1), 1) << refused.dump();
        EXPECT_EQ(refused.value("msg", ""), "现金券不足");
        EXPECT_EQ(coupons(s), before);
        Json paid = confirm(s, "08", earlier, "", c.total, c.total, "vtr_wallet");
        EXPECT_EQ(paid["status"], "200") << paid.dump();
        close(s);
    }
}

// The member's car-insurance history is made at the first read of the list; a first read whose
// commit the disk refuses makes it at the next.
TEST_F(AllOrNothingTest, TheCarInsuranceHistoryOfARefusedFirstReadIsMadeAtTheNext) {
    auto listed = [this](Sandbox& s, const char* status) {
        return send(s, "/order/queryOrderList.action",
                    sign(s, "06", {},
                         Json{{"orderStatus", status}, {"userId", kMember}, {"pageNo", 1}, {"pageSize", 50}}.dump()));
    };
    Sandbox s = openOnDevice();
    s.server->stateDatabase().refuseCommit(1);
    EXPECT_EQ(messageOf(listed(s, "30")), "服务器繁忙，请稍后重试");
    EXPECT_EQ(listed(s, "30")["data"]["items"].size(), 45u);
    EXPECT_EQ(listed(s, "10")["data"]["items"].size(), 25u);
    close(s);

    Sandbox again = openOnDevice();
    EXPECT_EQ(listed(again, "30")["data"]["items"].size(), 45u);
    close(again);
}

// A paid hook that throws (an I/O error of the business) takes the payment back with it: the app is
// told the server is busy, the wallet keeps its money, the order stays unpaid, and paid again it is
// paid once.
TEST_F(AllOrNothingTest, APaidHookThatThrowsKeepsNoPayment) {
    Sandbox s = openOnDevice();
    int calls = 0;
    sandbox::PayableOrder order;
    order.memberId = kMember;
    order.cashierType = sandbox::cashier::kLocal;
    order.orderId = "990001";
    order.orderCode = "990001";
    order.amountCents = 5000;
    s.server->ledger().add(order, [&calls](const sandbox::PayableOrder&) {
        if (++calls == 1) throw std::runtime_error("disk I/O error");
    });
    // Told as of a commit that failed, in the cashier's own fields.
    Json failed = confirm(s, "08", "990001", "", "50.000000", "50.000000", "vtr_wallet");
    EXPECT_EQ(failed["status"], "500") << failed.dump();
    EXPECT_EQ(messageOf(failed), "服务器繁忙，请稍后重试");
    EXPECT_EQ(wallet(s), "326.50");
    EXPECT_EQ(s.server->ledger().find(sandbox::cashier::kLocal, "990001")->status, sandbox::PayStatus::Unpaid);

    Json paid = confirm(s, "08", "990001", "", "50.000000", "50.000000", "vtr_wallet");
    EXPECT_EQ(paid["status"], "200") << paid.dump();
    EXPECT_EQ(wallet(s), "276.50");
    EXPECT_EQ(calls, 2);
    close(s);
}

}  // namespace sandboxtest
