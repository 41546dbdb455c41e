/*
 * Takes packets by password through the real pages and checks what the member sees for a success,
 * a refusal and a failed request. groupPacket makes a packet as its sender and answers the
 * password, passwordPage then opens the entry page as another member, and typePassword fills the
 * focused field. From there a tap on 芝麻开门 sends the request, and the reply decides between the
 * detail page, the failed page and staying put. Balances are read from the sandbox to prove that
 * coupons moved just once. The last test needs no replies for its packet: it fills the pages by
 * hand and checks how a long greeting is drawn.
 */
#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "platform/ui/Label.h"
#include "promotion/redpacket/KXRPPasswordRecvViewController.h"
#include "promotion/redpacket/KXRPRecvDetailViewController.h"
#include "sandbox/lib/Scripted.h"
#include "tests/promotion/RedpacketTestEnv.h"

namespace {
using sandbox::Json;
}  // namespace

class ReceivePacketTest : public RedpacketTestEnv {
protected:
    // A group packet made by 张伟 through the sandbox; answers its password.
    std::string groupPacket(int total, int shares) {
        // The sender stays signed in afterwards, so a caller has to switch member before opening
        // the packet. A failed send is reported here and the answer is then "" where no reply
        // came.
        signIn("100861");
        auto req = KXSendRedpacketReq::create();
        req->total_amount = total;
        req->packet_type = 3;
        req->luck_quantity = shares;
        req->greetings = "新年快乐";
        auto out = sendAndWait(req);
        EXPECT_FALSE(out->error);
        auto reply = out->result.as<KXSendRedpacketRep>();
        return reply ? reply->packetInfo->luck_password.value_or("") : "";
    }
    // Answers null when the page does not come up. EXPECT_TRUE is used because the ASSERT macros
    // cannot stand in a function that returns a value.
    std::shared_ptr<KXRPPasswordRecvViewController> passwordPage(const std::string& memberId) {
        openHome(memberId);
        EXPECT_TRUE(tapId("redpacket.token"));
        return waitTop<KXRPPasswordRecvViewController>();
    }
    // The text goes to whatever field has the focus; it reaches the password only because the page
    // focuses psdTF when it opens.
    void typePassword(const std::string& text) { driver().typeText(text); }
};

TEST_F(ReceivePacketTest, ThePasswordTakesEightCharactersAndTheButtonFollowsIt) {
    auto page = passwordPage("100864");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "红包特令");
    EXPECT_TRUE(page->psdTF->isFirstResponder());
    EXPECT_FALSE(page->recvBtn->isEnabled());
    // Nine characters typed one after another: the ninth finds eight in place and is dropped.
    typePassword("123456789");
    EXPECT_EQ(page->psdTF->text(), "12345678");
    EXPECT_TRUE(page->recvBtn->isEnabled());
    page->psdTF->setText("1234567");
    // Seven characters are below the limit of eight, so the whole insert passes and the field ends
    // with ten.
    page->psdTF->insertText("890");  // judged by the text before the change
    EXPECT_EQ(page->psdTF->text(), "1234567890");
    page->psdTF->setText("1");
    driver().deleteBackward();
    EXPECT_FALSE(page->recvBtn->isEnabled());
}

TEST_F(ReceivePacketTest, AReceivedPacketShowsItsCouponsAndTwoTapsSendOnce) {
    const std::string password = groupPacket(30, 3);
    auto page = passwordPage("100864");
    typePassword(password);
    ASSERT_TRUE(tapText("芝麻开门"));
    // Calling the handler directly gets past any block on touches, so the single request counted
    // below proves that the method itself ignores a repeat.
    page->recvRedpacket();  // a second tap while the first is on its way
    auto detail = waitTop<KXRedpacketDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(requestCount(kReceive), 1u);
    EXPECT_EQ(sent(kReceive, "luck_password"), password);
    // A packet taken by password carries no code. One opened from the records does the reverse,
    // sending code and no luck_password.
    EXPECT_FALSE(sentHas(kReceive, "code"));
    ASSERT_TRUE(untilSettled([] { return loadingDone(); }));
    EXPECT_EQ(detail->title(), "红包详情");
    EXPECT_TRUE(shows("张伟的红包"));
    EXPECT_TRUE(shows("新年快乐"));
    EXPECT_TRUE(shows("完成"));
    // Without a received share this becomes -1, which fails the next check instead of
    // dereferencing null.
    const int got = detail->recv ? detail->recv->total_amount : -1;
    // The size of a share is not fixed, so the test takes what the page got and holds the label
    // and the balance to that same number. A share of 12, for instance, must leave her with 837.
    EXPECT_GE(got, 1);
    EXPECT_EQ(labelText("redpacket.points"), std::to_string(got));
    // 860 less the 35 her starter bills hold from her first sign-in, and the packet.
    EXPECT_EQ(sandboxPoints("100864"), 825 + got);
    // 回赠一个 addresses the sender by number.
    ASSERT_TRUE(tapText("回赠一个"));
    auto form = waitTop<KXRedPacketNormalSendViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->mob_phone.value_or(""), "13800138000");
    EXPECT_EQ(form->name.value_or(""), "张伟");
}

TEST_F(ReceivePacketTest, EachRefusalHasItsOwnResultPage) {
    const std::string taken = groupPacket(5, 1);
    const std::string twice = groupPacket(30, 3);
    const std::string late = groupPacket(20, 2);
    // 王芳 takes the only share; 李娜 opens the second packet.
    for (const auto& [member, p] : {std::pair{"200501", taken}, std::pair{"100864", twice}}) {
        // The receive request acts for whoever is signed in, so each packet needs its own sign-in
        // first.
        signIn(member);
        auto r = KXRecvRedpacketReq::create();
        r->luck_password = p;
        EXPECT_FALSE(sendAndWait(r)->error);
    }
    struct Case {
        std::string password;
        // Seconds the clock moves on before this case. A null button means that the failed page
        // offers no way to the receivers, and the two fields after it are then not read.
        double later;
        const char* message;
        const char* button;
        const char* countLine;
        const char* receiver;
    };
    // The expired case has to come last: the clock is never set back, and eight days on the second
    // packet has expired as well.
    for (const Case& c :
         {Case{taken, 0, "来晚了,红包已被抢完...", "查看领取详情", "共1个红包, 已领取1个", "王芳"},
          Case{twice, 0, "你已经领过一次啦,把机会留给其他小伙伴吧!", "查看红包详情", "共3个红包, 已领取1个", "李娜"},
          Case{late, 8 * 24 * 3600, "来晚了,红包已过期...", nullptr, nullptr, nullptr}}) {
        SCOPED_TRACE(c.message);
        clock->set(clock->now() + c.later);
        auto page = passwordPage("100864");
        typePassword(c.password);
        ASSERT_TRUE(tapText("芝麻开门"));
        auto failed = waitTop<KXRPRecvFailedResultViewController>();
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->title(), "红包详情");
        EXPECT_EQ(labelText("redpacket.failed"), c.message);
        // Both titles are looked for, so the expired case proves that neither button is there.
        EXPECT_EQ(shows("查看领取详情") || shows("查看红包详情"), c.button != nullptr);
        if (c.button) {
            ASSERT_TRUE(tapText(c.button));
            auto list = waitTop<KXRPOtherListViewController>();
            ASSERT_TRUE(list);
            ASSERT_TRUE(untilSettled([] { return loadingDone(); }));
            EXPECT_EQ(labelText("receivers.count"), c.countLine);
            EXPECT_TRUE(shows(c.receiver));
        }
        // Back to the password page, whose text is cleared.
        nav->popToViewController(page.get(), false);
        driver().wait(0.5);
        EXPECT_EQ(page->psdTF->text(), "");
    }
    // Once expired, what nobody took went back to 张伟: all 20 of the last packet and the two
    // shares of the second that 李娜 left.
    const int64_t liShare = sandboxPoints("100864") - 860;
    EXPECT_EQ(sandboxPoints("100861"), 1250 - 5 - 30 - 20 + 20 + (30 - liShare));
}

TEST_F(ReceivePacketTest, OtherEndingsLeaveThePageReadyToTryAgain) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* alert;
        bool detail;
    };
    for (const Case& c :
         {Case{"wrong password",
               sandbox::Scripted::withJson(Json{{"status", 300}, {"msg", "红包特令不正确，请重新输入"}}),
               "红包特令不正确，请重新输入", false},
          Case{"dropped", sandbox::Scripted::drop(), "网络请求出现异常", false},
          Case{"signed in elsewhere", sandbox::Scripted::withJson(Json{{"status", -1}, {"msg", "x"}}), "<none>", false},
          // Status 0 is a success, as the request layer counts it.
          Case{"status 0", sandbox::Scripted::withJson(Json{{"status", 0}, {"data", {{"title", "张伟的红包"}}}}),
               "<none>", true}}) {
        SCOPED_TRACE(c.name);
        auto page = passwordPage("100864");
        typePassword("12345678");
        // The script covers one receive request, the one the tap below sends.
        server->script(kReceive, c.reply, 1);
        ASSERT_TRUE(tapText("芝麻开门"));
        // Waits on the request and not on the indicator, which nothing takes down in the -1 case.
        ASSERT_TRUE(runUntil([&] { return !page->request->inFlight(); }));
        driver().wait(0.5);
        EXPECT_EQ(alertMessage(), c.alert);
        EXPECT_FALSE(page->isLoading);
        EXPECT_EQ(top<KXRedpacketDetailViewController>() != nullptr, c.detail);
        // After -1 the app takes the indicator down itself (the seam here only records it).
        if (std::string(c.name) != "signed in elsewhere") EXPECT_FALSE(hubShowing() && !c.detail);
        // Alerts, unused scripts and the page stack would otherwise carry over into the next case.
        ui::AlertView::removeAll();
        server->clearScripts();
        nav.reset();
    }
}

// The longest greeting the send form takes (25 Chinese characters: two lines) reads whole on each
// page that shows a packet, on both screens, with what stands under it moved down.
TEST_F(ReceivePacketTest, TheLongestGreetingReadsWholeOnEveryPacketPage) {
    const std::string greeting = "祝王经理新春快乐万事如意身体健康阖家幸福财源广进！";
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        signIn("100864");
        // Built by hand and shared by the three pages, so they all have the same text to lay out.
        auto packet = KXRedpacketInfo::create();
        packet->title = "王芳的红包";
        packet->greetings = greeting;
        packet->created = "2026-01-01 08:00:25";
        packet->recv_status = 201;
        auto open = KXRecvRetpacketViewController::create();
        open->redpacket = packet;
        auto failed = KXRPRecvFailedResultViewController::create();
        failed->redpacket = packet;
        auto detail = KXRedpacketDetailViewController::create();
        detail->redpacket = packet;
        // The pair type is spelled out so that three different controller pointers convert to one
        // base type.
        for (const auto& [name, page] : {std::pair<const char*, std::shared_ptr<ui::ViewController>>{"open", open},
                                         {"failed", failed},
                                         {"detail", detail}}) {
            SCOPED_TRACE(name);
            show(page);
            auto label = std::dynamic_pointer_cast<ui::Label>(driver().findByText(greeting));
            ASSERT_TRUE(label);
            EXPECT_GT(label->frame().height(), 40) << "two lines";
            // An empty answer means that no fault was found in how the text is drawn; likewise the
            // empty list below for the whole screen.
            EXPECT_EQ(driver().drawnTextFault(greeting), "");
            EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
        }
    }
}
