/*
 * Drives the group packet form with simulated taps and typing, then checks the screen, the
 * recorded requests and the coupon balance the sandbox holds. SetUp opens the form through the
 * home, so a test begins once the form's loads have ended. Three tests stay with the form's own
 * checks: the button state, the count limit and the alerts. The other two commit the form; one
 * follows a success to the password card and the share sheet, the other scripts a bad reply per
 * case and expects the form to survive it.
 */
#include <algorithm>

#include "promotion/redpacket/KXLuckPacketCreateViewController.h"
#include "promotion/redpacket/KXPlaceholderTextView.h"
#include "sandbox/lib/Scripted.h"
#include "tests/promotion/RedpacketTestEnv.h"

// The group packet form of 张伟 (1250 cash coupons), opened from the home.
class GroupPacketTest : public RedpacketTestEnv {
protected:
    // Kept so that tests can compare it with the top page and tell that the same form, not a new
    // one, is showing.
    std::shared_ptr<KXLuckPacketCreateViewController> form;

    // The order matters: the home has to be up before its button can be tapped, and the loads must
    // end before a test relies on the balance.
    void SetUp() override {
        RedpacketTestEnv::SetUp();
        openHome();
        ASSERT_TRUE(tapId("redpacket.luck"));
        form = waitTop<KXLuckPacketCreateViewController>();
        ASSERT_TRUE(form);
        ASSERT_TRUE(untilSettled([] { return loadingDone(); }));
    }
    // Replaces the text key by key: the tap gives focus, the deletions empty the field, then the
    // new text is typed. An empty text just clears the field. A failed tap leaves this helper but
    // not the calling test, as ASSERT_TRUE returns from the function it stands in.
    void type(ui::TextField& field, const std::string& text) {
        ASSERT_TRUE(driver().tap(field));
        while (field.hasText()) driver().deleteBackward();
        driver().typeText(text);
    }
};

// Types each pair in both orders, so the button state has to come out the same whichever field
// changed last. 30 coupons over 50 packets passes, so the form asks for no coupon per packet.
TEST_F(GroupPacketTest, TheCommitButtonFollowsTotalCountAndBalance) {
    EXPECT_EQ(form->title(), "特令红包");
    EXPECT_TRUE(shows("帐户可用现金券:1250"));
    struct Case {
        const char *total, *count;
        bool enabled;
    };
    // A total equal to the balance counts from either field.
    for (const Case& c : {Case{"1250", "3", true}, Case{"1251", "3", false}, Case{"0", "3", false},
                          Case{"30", "50", true}, Case{"30", "0", false}, Case{"30", "", false}}) {
        SCOPED_TRACE(std::string(c.total) + "/" + c.count);
        // Emptying the count first makes it the last field to change here; the second half makes
        // it the total.
        type(*form->numField, "");
        type(*form->totalField, c.total);
        type(*form->numField, c.count);
        EXPECT_EQ(form->commitBtn->isEnabled(), c.enabled);
        type(*form->numField, "");
        type(*form->totalField, "");
        type(*form->numField, c.count);
        type(*form->totalField, c.total);
        EXPECT_EQ(form->commitBtn->isEnabled(), c.enabled);
    }
    // After a refresh that lowered the balance the button follows it.
    type(*form->totalField, "1000");
    type(*form->numField, "3");
    ASSERT_TRUE(form->commitBtn->isEnabled());
    // Changes the host's ledger alone. The form learns of it through updateInfo, and 1000 typed
    // against 900 then turns the enabled button off.
    server->ledger().setCoupons("100861", 900);
    form->updateInfo();
    ASSERT_TRUE(untilSettled([] { return loadingDone(); }));
    EXPECT_TRUE(shows("帐户可用现金券:900"));
    EXPECT_FALSE(form->commitBtn->isEnabled());
}

// The toast belongs to crossing the limit, not to being above it: 51 brings it up, 510 stays
// silent.
TEST_F(GroupPacketTest, MoreThanFiftyPacketsIsToldOnce) {
    type(*form->totalField, "100");
    // Clears older toasts, so that toastText can only read one raised by the next keystrokes.
    ui::Hud::hideAll();
    type(*form->numField, "51");
    EXPECT_EQ(toastText(), "您选择的红包个数不能超过50个！");
    EXPECT_FALSE(form->commitBtn->isEnabled());
    ui::Hud::hideAll();
    driver().typeText("0");
    EXPECT_EQ(form->numField->text(), "510");
    EXPECT_EQ(toastText(), "");
    // Two deletions take 510 through 51 to 5, which is back within the limit.
    driver().deleteBackward(2);
    EXPECT_TRUE(form->commitBtn->isEnabled());
}

// Calls createPacket directly, since the button is disabled for such input. A later check
// overwrites the message of an earlier one: 0 and 0 fail both number checks and report the count,
// and a greeting of 51 characters then wins over both.
TEST_F(GroupPacketTest, TheLastFailingCheckIsReported) {
    struct Case {
        const char *total, *count;
        std::string greeting;
        const char* message;
    };
    for (const Case& c : {Case{"0", "3", "", "现金券数必须大于零"}, Case{"0", "0", "", "红包数必须大于0"},
                          Case{"0", "0", std::string(51, 'a'), "祝福语长度过长，请重新输入！"}}) {
        form->totalField->setText(c.total);
        form->numField->setText(c.count);
        form->grayView->setText(c.greeting);
        form->createPacket();
        EXPECT_EQ(alertMessage(), c.message);
        // Closed per case, so the next alertMessage cannot read this alert.
        closeAlert();
    }
    EXPECT_EQ(requestCount(kAdd), 0u);
    // A greeting alone does not count as filled: back goes at once.
    form->totalField->setText("");
    form->numField->setText("");
    form->backToRootViewController();
    EXPECT_FALSE(alertShown());
    EXPECT_EQ(waitTop<KXRedpacketsHomeViewController>(), home);
}

// Follows one packet of 30 coupons in 3 parts from the commit to the shared card and back to the
// home.
TEST_F(GroupPacketTest, AMadePacketShowsItsPasswordCardAndShares) {
    type(*form->totalField, "30");
    type(*form->numField, "3");
    ASSERT_TRUE(tapId("luck.commit"));
    // Waits for the reply only. The coins are still up at that point and the send page follows
    // within the 2.1 seconds waited below.
    ASSERT_TRUE(runUntil([&] { return requestCount(kAdd) > 0 && !form->sendRequest->inFlight(); }));
    EXPECT_TRUE(coinsShowing());
    EXPECT_EQ(sent(kAdd, "packet_type"), "3");
    EXPECT_EQ(sent(kAdd, "luck_quantity"), "3");
    EXPECT_EQ(sent(kAdd, "phone_num"), "13800138000");
    EXPECT_EQ(sent(kAdd, "greetings"), "恭喜发财！万事如意！");
    EXPECT_FALSE(sentHas(kAdd, "type"));
    driver().wait(2.1);
    auto page = waitTop<KXSendLuckPacketViewController>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(coinsShowing());
    // 1250 less the 30 just spent.
    EXPECT_EQ(sandboxPoints("100861"), 1220);
    const std::string password = page->sendedPacketInfo->luck_password.value_or("");
    EXPECT_EQ(password.size(), 8u);

    ASSERT_TRUE(tapText("生成特令"));
    auto card = waitTop<KXRPCodeGenerateViewController>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title(), "群红包");
    EXPECT_EQ(labelText("luck.code"), password);
    EXPECT_TRUE(shows("群红包现金券总额:30现金券"));
    ASSERT_TRUE(tapText("分享给朋友"));
    EXPECT_TRUE(sdk::SocialService::shared().isShareSheetOpen());
    // isShare follows the share sheet: set while it is open, cleared when it closes.
    EXPECT_TRUE(card->isShare);
    sdk::SocialService::shared().closeShareSheet();
    EXPECT_FALSE(card->isShare);

    // Back from the send page skips the form.
    nav->popViewController(false);
    driver().wait(0.5);
    page->backToRootViewController();
    EXPECT_EQ(waitTop<KXRedpacketsHomeViewController>(), home);
}

// Reuses one form for six bad replies; each must remove the coins, keep both fields and leave the
// balance alone.
TEST_F(GroupPacketTest, AFailedCreationTakesTheCoinsAwayAndKeepsTheInput) {
    using sandbox::Json;
    using sandbox::Scripted;
    struct Case {
        const char* name;
        Scripted reply;
        const char* alert;
        const char* seam;
    };
    for (const Case& c :
         {Case{"refused", Scripted::withJson(Json{{"status", 300}, {"msg", "红包个数须在1到50个之间"}}),
               "红包个数须在1到50个之间", nullptr},
          Case{"500", Scripted::http(500), "服务器请求异常", nullptr},
          Case{"not JSON", Scripted::raw("<html>busy</html>"), "服务器请求异常", nullptr},
          Case{"dropped", Scripted::drop(), "网络请求出现异常", nullptr},
          Case{"signed in elsewhere", Scripted::withJson(Json{{"status", -1}, {"msg", "账号在别处登录"}}), "<none>",
               "loginOther:YES"},
          Case{"not a paid member", Scripted::withJson(Json{{"status", 918}, {"msg", "x"}}), "<none>",
               "showUpGrade"}}) {
        SCOPED_TRACE(c.name);
        // The count grows over the cases, so each commit is measured against the value before it.
        const size_t before = requestCount(kAdd);
        type(*form->totalField, "30");
        type(*form->numField, "3");
        server->script(kAdd, c.reply, 1);
        ASSERT_TRUE(tapId("luck.commit"));
        ASSERT_TRUE(runUntil([&] { return requestCount(kAdd) > before && !form->sendRequest->inFlight(); }));
        // Longer than the 2.1 seconds after which a success has moved on, so a wrongly opened send
        // page would be noticed.
        driver().wait(2.5);
        EXPECT_FALSE(coinsShowing());
        EXPECT_EQ(alertMessage(), c.alert);
        if (c.seam) EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), c.seam), seam->calls.end());
        EXPECT_EQ(top<KXLuckPacketCreateViewController>(), form);
        EXPECT_EQ(form->totalField->text(), "30");
        EXPECT_EQ(form->numField->text(), "3");
        ui::AlertView::removeAll();
        driver().waitIdle();
    }
    EXPECT_EQ(sandboxPoints("100861"), 1250);
}
