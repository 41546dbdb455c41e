/*
 * Drives the red-packet send form through its screen and checks both what the member sees and what
 * the sandbox receives. A test opens the form over the signed-in home with open(), fills it
 * through amount() and greeting(), and sends it with commit() or a plain tap. The sandbox answers
 * by itself or with a reply scripted beforehand, so a script has to be in place before the step
 * that sends the request. The coins animation runs on the app's clock, which is why tests wait, or
 * move the clock, before they look for the page that follows.
 */
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "promotion/redpacket/KXPlaceholderTextView.h"
#include "promotion/redpacket/KXRedPacketNormalSendViewController.h"
#include "sandbox/lib/Scripted.h"
#include "tests/promotion/RedpacketTestEnv.h"

namespace {
using sandbox::Json;
}  // namespace

// The send form opened on the home's stack for 李娜 (13600136000), as the picker opens it.
class SendPacketTest : public RedpacketTestEnv {
protected:
    // Replaced at each open(). A test that opens the form more than once pops the earlier one
    // first, so the stack holds one form at a time.
    std::shared_ptr<KXRedPacketNormalSendViewController> form;

    // Signs in and builds a new home on each call, then sets the receiver before the push so the
    // form has it when it comes on screen. A null phone leads to the question for a number at
    // commit, and an empty name falls back to the number. The wait lets the balance request
    // finish, since the amount checks depend on the balance.
    void open(std::optional<std::string> phone, std::optional<std::string> name) {
        openHome();
        form = KXRedPacketNormalSendViewController::create();
        form->mob_phone = std::move(phone);
        form->name = std::move(name);
        nav->pushViewController(form, false);
        ASSERT_TRUE(untilSettled([] { return loadingDone(); }));
    }
    // Empties the field first, so calls can follow one another. The text goes in through the
    // keyboard and meets the field's input checks key by key, unlike setText().
    void amount(const std::string& text) {
        ASSERT_TRUE(driver().tap(*form->totalField));
        while (form->totalField->hasText()) driver().deleteBackward();
        driver().typeText(text);
    }
    // Adds to whatever greeting is there. A test that wants a fresh one clears the view before
    // calling.
    void greeting(const std::string& text) {
        ASSERT_TRUE(driver().tap(*form->grayView));
        driver().typeText(text);
    }
    // Commits and waits until the sandbox has the packet and the reply was taken in.
    void commit() {
        ASSERT_TRUE(tapId("redpacket.commit"));
        // The count alone would be met while the reply is still on its way, so the request must
        // also have left flight before the form's reaction can be checked.
        ASSERT_TRUE(runUntil([&] { return requestCount(kAdd) > 0 && !form->sendRequest->inFlight(); }));
    }
};

// The balance on the form comes from a user info request made as it opens, one per opening. The
// button starts disabled because no amount has been entered.
TEST_F(SendPacketTest, TheFormNamesTheReceiverAndTheRefreshedBalance) {
    server->ledger().setCoupons("100861", 1300);  // earned elsewhere since sign-in
    open("13600136000", "李娜");
    EXPECT_EQ(form->title(), "普通红包");
    EXPECT_TRUE(shows("准备发送给李娜"));
    EXPECT_TRUE(shows("帐户可用现金券:1300"));
    EXPECT_EQ(requestCount(kUserInfo), 1u);
    EXPECT_FALSE(form->commitBtn->isEnabled());

    // An empty name shows the number.
    nav->popViewController(false);
    open("13600136000", "");
    EXPECT_TRUE(shows("准备发送给13600136000"));
}

TEST_F(SendPacketTest, TheAmountTakesSixDigitsWithinTheBalance) {
    open("13600136000", "李娜");
    struct Case {
        const char* typed;
        const char* kept;
        bool enabled;
    };
    // Against a balance of 1250: zero is kept but cannot be sent, the letter in "12a3" drops out,
    // and 1250 itself still passes. "1234567" loses its seventh digit, and the 123456 left is
    // above the balance, so the button stays off.
    for (const Case& c : {Case{"0", "0", false}, Case{"20", "20", true}, Case{"12a3", "123", true},
                          Case{"1250", "1250", true}, Case{"1234567", "123456", false}}) {
        SCOPED_TRACE(c.typed);
        amount(c.typed);
        EXPECT_EQ(form->totalField->text(), c.kept);
        EXPECT_EQ(form->commitBtn->isEnabled(), c.enabled);
    }
    // A pasted text with a letter is refused whole.
    amount("12");
    // insertText hands over both characters as one change, so the digit is lost with the letter,
    // whereas typed keys are judged one at a time.
    form->totalField->insertText("3x");
    EXPECT_EQ(form->totalField->text(), "12");
}

TEST_F(SendPacketTest, PassingTheBalanceIsToldOnce) {
    open("13600136000", "李娜");
    // Clears toasts left from opening the form, so the text read below comes from the amount.
    ui::Hud::hideAll();
    amount("125");
    driver().typeText("1");  // 1251, one above the balance
    EXPECT_EQ(toastText(), "您的现金券账户余额不足，请重新输入！");
    EXPECT_FALSE(form->commitBtn->isEnabled());
    // With the first toast gone, an empty toastText() shows that the next digit raised none.
    ui::Hud::hideAll();
    driver().typeText("0");  // 12510, already above: no second toast
    EXPECT_EQ(toastText(), "");
    driver().deleteBackward(3);  // 12
    EXPECT_TRUE(form->commitBtn->isEnabled());
}

// A Chinese character weighs two units and a Latin letter one: 25 characters make 50, a 26th would
// make 52 and is refused, and of 51 letters 50 stay.
TEST_F(SendPacketTest, TheGreetingTakesFiftyUnits) {
    open("13600136000", "李娜");
    greeting("一二三四五六七八九十一二三四五六七八九十一二三四五");
    EXPECT_EQ(form->grayView->text(), "一二三四五六七八九十一二三四五六七八九十一二三四五");
    driver().typeText("六");
    EXPECT_EQ(form->grayView->text(), "一二三四五六七八九十一二三四五六七八九十一二三四五");
    // greeting() does not clear, and the view is full at this point.
    form->grayView->setText("");
    greeting(std::string(51, 'a'));
    EXPECT_EQ(form->grayView->text(), std::string(50, 'a'));
}

TEST_F(SendPacketTest, TheFormSlidesUpForTheGreetingAndBackWhenTheKeyboardGoes) {
    open("13600136000", "李娜");
    greeting("生日快乐");
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_GT(form->contentView->contentOffset().y, 0);
    // drawnTextFault() gives an empty string for text that is properly in sight, so a non-empty
    // one is expected here.
    EXPECT_NE(driver().drawnTextFault("准备发送给李娜"), "");  // slid out of sight above the greeting
    // A tap beside the fields puts the keyboard away and the form back where it stood.
    const gfx::Rect balance = form->balanceLab->convertRectTo(form->balanceLab->bounds(), nullptr);
    // The rectangle is taken after the slide, because the label has moved with the form. The point
    // lies 4 inside its right edge, at half its height.
    driver().tapAt({balance.maxX() - 4, balance.midY()});
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_FALSE(form->grayView->isFirstResponder());
    EXPECT_EQ(form->contentView->contentOffset().y, 0);
    EXPECT_EQ(driver().drawnTextFault("准备发送给李娜"), "");
    EXPECT_EQ(form->grayView->text(), "生日快乐");
}

TEST_F(SendPacketTest, ASentPacketMovesTheCouponsAfterTwoSecondsOfCoins) {
    open("13600136000", "李娜");
    amount("20");
    commit();
    // The reply is in, the coins keep covering the window for 2 s in all.
    EXPECT_TRUE(coinsShowing());
    EXPECT_EQ(sent(kAdd, "total_amount"), "20");
    EXPECT_EQ(sent(kAdd, "packet_type"), "1");
    EXPECT_EQ(sent(kAdd, "type"), "1");
    EXPECT_EQ(sent(kAdd, "phone_num"), "13600136000");
    // No greeting was typed, so the form sends this default text.
    EXPECT_EQ(sent(kAdd, "greetings"), "吉祥如意！恭喜发财！");
    // 1.8 s stays short of the two seconds and the further 0.3 s passes them, which brackets the
    // end of the animation.
    driver().wait(1.8);
    EXPECT_TRUE(coinsShowing());
    driver().wait(0.3);
    auto done = waitTop<KXRPNormalCompleteViewController>();
    ASSERT_TRUE(done);
    EXPECT_FALSE(coinsShowing());
    EXPECT_TRUE(shows("给李娜的红包已经成功发送"));
    // 1250 less the 20 sent.
    EXPECT_EQ(sandboxPoints("100861"), 1230);
    ASSERT_TRUE(tapText("完成"));
    EXPECT_EQ(waitTop<KXRedpacketsHomeViewController>(), home);
}

TEST_F(SendPacketTest, ALateReplyEndsTheCoinsAtOnce) {
    open("13600136000", "李娜");
    amount("20");
    server->script(kAdd, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    ASSERT_TRUE(tapId("redpacket.commit"));
    // The clock jumps after the tap, once the coins have begun, so their two seconds are over
    // before the delayed reply lands. The reply must then end them without a further wait.
    clock->set(clock->now() + 5);
    ASSERT_TRUE(runUntil([&] { return !form->sendRequest->inFlight(); }));
    EXPECT_FALSE(coinsShowing());
    EXPECT_TRUE(waitTop<KXRPNormalCompleteViewController>());
}

TEST_F(SendPacketTest, ARefusedOrSilentSendTakesTheCoinsAwayAndKeepsTheInput) {
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        const char* alert;
        const char* seam;
    };
    // A refusal with status 300 shows the portal's own message, while a 500 and an unreadable body
    // share one text and a dropped connection has another. Status -1 and 918 raise no alert: they
    // are handed to the app through the seam, whose recorded call is checked instead.
    for (const Case& c :
         {Case{"refused", sandbox::Scripted::withJson(Json{{"status", 300}, {"msg", "您的现金券账户余额不足"}}),
               "您的现金券账户余额不足", nullptr},
          Case{"500", sandbox::Scripted::http(500), "服务器请求异常", nullptr},
          Case{"not JSON", sandbox::Scripted::raw("<html>busy</html>"), "服务器请求异常", nullptr},
          Case{"dropped", sandbox::Scripted::drop(), "网络请求出现异常", nullptr},
          Case{"signed in elsewhere", sandbox::Scripted::withJson(Json{{"status", -1}, {"msg", "账号在别处登录"}}),
               "<none>", "loginOther:YES"},
          Case{"not a paid member", sandbox::Scripted::withJson(Json{{"status", 918}, {"msg", "x"}}), "<none>",
               "showUpGrade"}}) {
        SCOPED_TRACE(c.name);
        open("13600136000", "李娜");
        amount("20");
        greeting("生日快乐");
        server->script(kAdd, c.reply, 1);
        commit();
        // Longer than the two seconds of coins, so a success page wrongly put off to their end
        // would have appeared by now.
        driver().wait(2.5);
        EXPECT_FALSE(coinsShowing());
        EXPECT_EQ(alertMessage(), c.alert);
        if (c.seam) EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), c.seam), seam->calls.end());
        EXPECT_EQ(top<KXRedPacketNormalSendViewController>(), form);
        EXPECT_EQ(form->totalField->text(), "20");
        EXPECT_EQ(form->grayView->text(), "生日快乐");
        // A flag left set would mark the form as still sending after the failure.
        EXPECT_FALSE(form->isSending);
        // An alert or form left over would be read by the next case.
        ui::AlertView::removeAll();
        nav->popToRootViewController(false);
        driver().wait(0.5);
    }
    // None of the six failed sends took coupons.
    EXPECT_EQ(sandboxPoints("100861"), 1250);
}

TEST_F(SendPacketTest, WithoutANumberTheMemberIsAskedForOne) {
    open(std::nullopt, "李娜");
    amount("20");
    ASSERT_TRUE(tapId("redpacket.commit"));
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertMessage(), "请输入对方的手机号码");
    EXPECT_EQ(requestCount(kAdd), 0u);
    auto ask = ui::AlertView::visibleAlerts().back();
    // The spaces are dropped before sending: "136 0013 6000" arrives as "13600136000".
    ask->textFieldAtIndex(0)->setText("136 0013 6000");
    driver().answerAlert("确定");
    ASSERT_TRUE(runUntil([&] { return requestCount(kAdd) > 0; }));
    EXPECT_EQ(sent(kAdd, "type"), "1");
    EXPECT_EQ(sent(kAdd, "phone_num"), "13600136000");
    driver().wait(2.1);
    EXPECT_TRUE(waitTop<KXRPNormalCompleteViewController>());
    EXPECT_TRUE(shows("给李娜的红包已经成功发送"));
}

TEST_F(SendPacketTest, CommitMessagesAndLeavingAFilledForm) {
    open("13600136000", "李娜");
    // Set directly, and completeAction() called directly, because the screen would not let these
    // through: a zero amount disables the button and typing stops the greeting at 50 units. This
    // reaches the checks made at commit itself.
    form->totalField->setText("0");
    form->completeAction();
    EXPECT_EQ(alertMessage(), "现金券数不能为零！");
    closeAlert();
    form->grayView->setText(std::string(51, 'a'));
    form->completeAction();
    EXPECT_EQ(alertMessage(), "祝福语长度过长，请重新输入！");
    closeAlert();
    EXPECT_EQ(requestCount(kAdd), 0u);

    form->backToRootViewController();
    EXPECT_EQ(alertMessage(), "是否放弃正在编辑的红包?");
    driver().answerAlert("取消");
    EXPECT_EQ(top<KXRedPacketNormalSendViewController>(), form);
    form->backToRootViewController();
    driver().answerAlert("确定");
    EXPECT_EQ(waitTop<KXRedpacketsHomeViewController>(), home);
}

TEST_F(SendPacketTest, AFailedBalanceRefreshKeepsTheStoredBalance) {
    // Scripted before open(), since opening the form is what sends the balance request.
    server->script(kUserInfo, sandbox::Scripted::drop(), 1);
    open("13600136000", "李娜");
    EXPECT_EQ(alertMessage(), "获取用户信息失败");
    closeAlert();
    EXPECT_TRUE(shows("帐户可用现金券:1250"));
    EXPECT_FALSE(hubShowing());
    amount("20");
    EXPECT_TRUE(form->commitBtn->isEnabled());
}

// The coins' caption, on the small screen and the common one: drawn whole, and over none of the
// form's texts under the dimmed window (the commit button's "塞进红包", the note under it).
TEST_F(SendPacketTest, TheCoinsCaptionLiesClearOfTheFormsTexts) {
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        open("13600136000", "李娜");
        amount("20");
        server->script(kAdd, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
        ASSERT_TRUE(tapId("redpacket.commit"));
        ASSERT_TRUE(coinsShowing());
        auto caption = driver().findByText("红包正在塞入现金券...");
        ASSERT_TRUE(caption);
        EXPECT_EQ(driver().checkDrawnText(*caption), "");
        // Labels sit in different parents, so both rectangles are converted to one common space
        // before they are compared.
        const gfx::Rect drawn =
            caption->convertRectTo(std::static_pointer_cast<ui::Label>(caption)->drawnTextRect(), nullptr);
        for (const auto& label : driver().findAll<ui::Label>()) {
            // Skips the caption itself, its siblings in the coins' own view, and empty labels,
            // which draw nothing to collide with.
            if (label == caption || label->superview() == caption->superview() || label->text().empty()) continue;
            const gfx::Rect under = label->convertRectTo(label->drawnTextRect(), nullptr);
            EXPECT_FALSE(drawn.intersects(under)) << label->text();
        }
        if (screen.width == 320) shot("redpacket-coins.png");
        ASSERT_TRUE(runUntil([&] { return !form->sendRequest->inFlight(); }));
        driver().wait(2.5);
        // The coins must be gone before the stack is popped and the next screen size opened.
        ASSERT_TRUE(untilSettled([&] { return !coinsShowing(); }));
        nav->popToRootViewController(false);
        ui::AlertView::removeAll();
    }
}
