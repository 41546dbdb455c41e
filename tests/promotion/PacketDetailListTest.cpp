/*
 * Checks the screen that lists who took a packet (its count line, row states, refund note and
 * single follow-up button) against the sandbox's fixture packets. The tests go through open, which
 * starts at the home page, fills in the screen's inputs, pushes it and waits for its detail
 * request. The checks then read the settled screen, partly through followUp and statusOf. A test
 * that opens several packets resets nav in between, so that no screen of the last packet is left
 * on the stack.
 */
#include "promotion/redpacket/KXLuckPacketCreateViewController.h"
#include "promotion/redpacket/KXRPRecvDetailViewController.h"
#include "promotion/redpacket/KXRedPacketNormalSendViewController.h"
#include "sandbox/lib/Scripted.h"
#include "tests/promotion/RedpacketTestEnv.h"

// 张伟's fixture packets, by code: RPS1001 to 李娜 (received), RPS1003 to 王芳 (waiting), RPS1010 to
// 王芳 (expired), RPS1008 group of 3 all taken, RPS1016 group of 3 with one taken, RPS1034 group
// expired, RPS1006 a group packet of 李娜 (100862) that 张伟 opened.
class PacketDetailListTest : public RedpacketTestEnv {
protected:
    std::shared_ptr<KXRPRecvDetailViewController> list;

    // Code, kind and side are set before the push, so they are in place when the screen loads and
    // asks for its detail. The wait needs both the indicator gone and the request over. The return
    // type has to stay void, since ASSERT_TRUE can stand only in a void function.
    void open(const std::string& code, bool luck, bool sent) {
        openHome();
        list = KXRPRecvDetailViewController::create();
        list->redpacketCode = code;
        list->isLuck = luck;
        list->isShowSend = sent;
        nav->pushViewController(list, false);
        ASSERT_TRUE(untilSettled([&] { return loadingDone() && !list->getDetailReq->inFlight(); }));
    }
    std::string followUp() {
        return list->followUpBtn && driver().isVisible(*list->followUpBtn)
                   ? list->followUpBtn->titleForState(0).value_or("")
                   : std::string("<none>");
    }
    // "<hidden>" also comes back when the row has no cell of this type, so it does not prove that
    // the row exists.
    std::string statusOf(int r) {
        auto cell = std::dynamic_pointer_cast<KXRPRecvDetailCell>(list->tableView->cellForRowAtIndexPath({0, r}));
        return cell && !cell->statusLab->isHidden() ? cell->statusLab->text() : std::string("<hidden>");
    }
};

TEST_F(PacketDetailListTest, TheFollowUpFitsTheSideAndTheKind) {
    struct Case {
        const char* code;
        bool luck, sent;
        const char *followUp, *count, *firstStatus;
        bool note;
    };
    // On the sender's side a group packet's button follows its shares: 1 of 3 taken gives 继续分享, 3
    // of 3 gives no button, and expiry gives a disabled 已过期.
    for (const Case& c : {Case{"RPS1016", true, true, "继续分享", "共3个红包, 已领取1个", "<hidden>", false},
                          Case{"RPS1008", true, true, "<none>", "共3个红包, 已领取3个", "<hidden>", false},
                          Case{"RPS1034", true, true, "已过期", "共3个红包, 已领取1个", "<hidden>", false},
                          Case{"RPS1001", false, true, "再发一个", "", "已领取", false},
                          Case{"RPS1003", false, true, "<none>", "", "未领取", true},
                          Case{"RPS1010", false, true, "<none>", "", "已过期", true},
                          Case{"RPS1006", true, false, "回赠一个", "共3个红包, 已领取1个", "<hidden>", false}}) {
        SCOPED_TRACE(c.code);
        open(c.code, c.luck, c.sent);
        EXPECT_EQ(list->title(), "现金券红包");
        EXPECT_EQ(followUp(), c.followUp);
        if (std::string(c.followUp) == "已过期") EXPECT_FALSE(list->followUpBtn->isEnabled());
        EXPECT_EQ(std::string(c.count).empty() ? "<none>" : labelText("receivers.count"),
                  std::string(c.count).empty() ? "<none>" : c.count);
        EXPECT_EQ(statusOf(0), c.firstStatus);
        EXPECT_EQ(shows("未被领取的红包将在7个工作日后返还到您的现金券帐户余额。"), c.note);
        EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView, {0, 0}), c.luck ? 55 : 75);
        nav.reset();
    }
}

TEST_F(PacketDetailListTest, FollowUpsOpenTheirScreensFilledIn) {
    open("RPS1016", true, true);
    EXPECT_EQ(labelText("receivers.amount"), "37现金券");
    ASSERT_TRUE(tapText("继续分享"));
    auto card = waitTop<KXRPCodeGenerateViewController>();
    ASSERT_TRUE(card);
    const std::string password = storedPassword("RPS1016");
    EXPECT_EQ(password.size(), 8u);
    EXPECT_EQ(labelText("luck.code"), password);
    EXPECT_TRUE(shows("群红包现金券总额:37现金券"));
    nav.reset();

    open("RPS1001", false, true);
    ASSERT_TRUE(tapText("再发一个"));
    auto again = waitTop<KXRedPacketNormalSendViewController>();
    ASSERT_TRUE(again);
    // The number is checked beside the name because this receiver and the sender in the last part
    // share one name; only the number tells them apart.
    EXPECT_EQ(again->mob_phone.value_or(""), "13600136000");
    EXPECT_EQ(again->name.value_or(""), "李娜");
    nav.reset();

    open("RPS1006", true, false);
    ASSERT_TRUE(tapText("回赠一个"));
    auto back = waitTop<KXRedPacketNormalSendViewController>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mob_phone.value_or(""), "13912345678");
    EXPECT_EQ(back->name.value_or(""), "李娜");
}

TEST_F(PacketDetailListTest, AFailedDetailLeavesAnEmptyScreen) {
    // The 1 limits the drop to a single request.
    server->script(kDetail, sandbox::Scripted::drop(), 1);
    open("RPS1016", true, true);
    EXPECT_EQ(alertMessage(), "网络请求出现异常");
    EXPECT_FALSE(list->headerView);
    EXPECT_EQ(followUp(), "<none>");
    EXPECT_EQ(list->numberOfRowsInSection(*list->tableView, 0), 0);
    EXPECT_FALSE(hubShowing());
}
