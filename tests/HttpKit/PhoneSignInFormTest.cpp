/*
 * Runs the phone sign-in form without a screen, in its quick sign-in and its binding mode. The
 * fixture's callbacks write each alert, toast, countdown and row change into one FormScreen, and
 * the session's outcome beside them. A test sets the form's fields, calls validateAction to get a
 * code and startAction to sign in, then waits for the callbacks and compares the record. Local
 * refusals are recorded before the call returns, while server replies need a wait.
 */
#include <algorithm>
#include <vector>

#include "HttpKit/AccountTestEnv.h"
#include "account/PhoneSignInForm.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/UserDefaults.h"

// What the screen would have shown.
struct FormScreen {
    // Entries stand in the order of arrival and pile up over the whole test, so expected lists and
    // counts include the earlier ones.
    std::vector<std::string> shown;  // "alert:..." / "toast:..." / "countdown" / "rows:N" / "session:N"
    // Stays empty until the form reports a started session, which is what the tests wait on.
    std::optional<SessionStart::Outcome> outcome;
};

class PhoneSignInFormTest : public AccountTestEnv {
protected:
    FormScreen screen;

    std::shared_ptr<PhoneSignInForm> makeForm(PhoneSignInForm::Mode mode) {
        auto form = PhoneSignInForm::create(mode);
        auto* s = &screen;
        // The row callback keeps a raw pointer because a shared one would make the form own itself
        // and never be freed. The pointer to screen stays good when a test assigns a new
        // FormScreen, since the object keeps its place.
        auto* f = form.get();
        form->alert = [s](const std::string& m) { s->shown.push_back("alert:" + m); };
        form->toast = [s](const std::string& m) { s->shown.push_back("toast:" + m); };
        form->startCountdown = [s] { s->shown.push_back("countdown"); };
        form->rowsChanged = [s, f] { s->shown.push_back("rows:" + std::to_string(f->rowCount())); };
        form->sessionStarted = [s](const SessionStart::Outcome& o) { s->outcome = o; };
        return form;
    }
    // Waits for the form to be idle and for the entries to have arrived, since either may come
    // first. shownCount is the total since the start, not the number of new entries.
    void settle(const std::shared_ptr<PhoneSignInForm>& form, size_t shownCount) {
        EXPECT_TRUE(runUntil([&] { return !form->isLoading && screen.shown.size() >= shownCount; }));
    }
};

TEST_F(PhoneSignInFormTest, QuickSignInOfANewPhoneAsksForTheInvitationAndOpensTheGiftPage) {
    auto form = makeForm(PhoneSignInForm::Mode::QuickSignIn);
    form->mobilePhone = "13677778888";
    form->startAction();
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"toast:请先发送验证码"}));

    form->validateAction();
    EXPECT_TRUE(form->isLoading);
    form->validateAction();  // a second tap while the code is on its way does nothing
    settle(form, 3);
    // The countdown and the row change may arrive in either order, so all but the first entry are
    // sorted before comparing.
    std::sort(screen.shown.begin() + 1, screen.shown.end());
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"toast:请先发送验证码", "countdown", "rows:3"}));
    // One request in spite of two calls shows that the second tap sent nothing.
    EXPECT_EQ(server->requestsTo("/user/experienceUserLoginSendSMS.action").size(), 1u);

    form->validateCode = smsCode("13677778888");
    form->startAction();
    // A new phone has a third row, the invitation, and the form refuses to start until it is
    // filled.
    EXPECT_EQ(screen.shown.back(), "toast:请输入邀请码");
    form->inviteCode = "VT2026";
    form->startAction();
    ASSERT_TRUE(runUntil([&] { return screen.outcome.has_value(); }));
    EXPECT_EQ(screen.outcome->exit, SessionStart::Exit::GiftPage);
    EXPECT_NE(sent("/user/experienceUserLogin.action", "data").find(R"("loginFlag":0)"), std::string::npos);
    EXPECT_TRUE(KXUserInfo::storedToken().has_value());
}

TEST_F(PhoneSignInFormTest, AFailedCheckNeverAddsTheInvitationRow) {
    for (auto mode : {PhoneSignInForm::Mode::QuickSignIn, PhoneSignInForm::Mode::Binding}) {
        // Both modes run in one test, so the record is emptied first; otherwise the second pass
        // would search the first one's entries.
        screen = FormScreen();
        server->script("/user/experienceUserRegisterCheck.action",
                       sandbox::Scripted::withJson({{"status", "0"}, {"data", "0"}}), 1);
        auto form = makeForm(mode);
        form->mobilePhone = "13677779999";
        form->validateAction();
        // The form can stop loading while the registration check is still under way. Waiting for
        // that request too keeps a late reply from adding a row after the assertions.
        ASSERT_TRUE(runUntil([&] {
            return !form->isLoading &&
                   !DVHttpManager::getInstantane().hasLiveRequest(form->userService->checkRequest->tag);
        }));
        if (mode == PhoneSignInForm::Mode::QuickSignIn) {
            EXPECT_NE(std::find(screen.shown.begin(), screen.shown.end(), "toast:请求失败, 请稍后再试"),
                      screen.shown.end());
        }
        // After a failed check registered stays at -1, which is neither answer, and the form keeps
        // its two rows.
        EXPECT_EQ(form->registered, -1);
        EXPECT_EQ(form->rowCount(), 2);
        for (auto& s : screen.shown) EXPECT_EQ(s.find("rows:"), std::string::npos) << s;
        server->clearRequests();
    }
}

TEST_F(PhoneSignInFormTest, BindingOfAKnownPhoneSignsInWithoutGiftPage) {
    auto form = makeForm(PhoneSignInForm::Mode::Binding);
    std::vector<bool> indicator;
    form->userService->loadingIndicator = [&](bool v) { indicator.push_back(v); };
    form->thirdpartyType = "01";
    form->thirdpartyOpenid = "0D2F4A6C8E1B3D5F7A9C1E3B5D7F9A11";
    form->thirdpartyToken = "qq-token-unbound";
    form->mobilePhone = "12345";
    form->validateAction();
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"alert:请输入正确的手机号码"}));

    fnd::UserDefaults::standard().setString(kPhoneNumber, "13912345678");
    form->mobilePhone = "13912345678";
    form->validateAction();
    settle(form, 3);
    std::sort(screen.shown.begin() + 1, screen.shown.end());
    // The phone belongs to a member already, so the form reports two rows and asks for no
    // invitation.
    EXPECT_EQ(screen.shown, (std::vector<std::string>{"alert:请输入正确的手机号码", "countdown", "rows:2"}));
    EXPECT_TRUE(form->didSendCode);

    form->startAction();
    // This mode reports a missing entry as an alert, where quick sign-in uses a toast.
    EXPECT_EQ(screen.shown.back(), "alert:请输入验证码");
    form->validateCode = smsCode("13912345678");
    form->startAction();
    ASSERT_TRUE(runUntil([&] { return screen.outcome.has_value(); }));
    EXPECT_EQ(screen.outcome->exit, SessionStart::Exit::DismissSignIn);
    EXPECT_EQ(sandbox::thirdpartyBinding(*server, "01", "0D2F4A6C8E1B3D5F7A9C1E3B5D7F9A11"), "100862");
    // Two busy spells, one for sending the code and one for the binding. The refused phone number
    // and the missing code switch nothing on.
    EXPECT_EQ(indicator, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PhoneSignInFormTest, QQPairOfAnUnboundAccountOpensTheBinding) {
    auto form = makeForm(PhoneSignInForm::Mode::QuickSignIn);
    std::vector<std::string> binding;
    form->needsBinding = [&](const std::string& type, const std::string& openId, const std::string& token) {
        binding = {type, openId, token};
    };
    // The arguments run token, open id, type, while needsBinding receives type, open id, token.
    // All three are texts, so the compiler would not notice a swap.
    form->didGetThirdLoginTokenOpenIdLoginType("qq-token-unbound", "0D2F4A6C8E1B3D5F7A9C1E3B5D7F9A11", "01");
    ASSERT_TRUE(runUntil([&] { return !binding.empty(); }));
    EXPECT_EQ(binding, (std::vector<std::string>{"01", "0D2F4A6C8E1B3D5F7A9C1E3B5D7F9A11", "qq-token-unbound"}));

    form->didGetThirdLoginTokenOpenIdLoginType("forged", "0D2F4A6C8E1B3D5F7A9C1E3B5D7F9A11", "01");
    // Waits for the toast, because binding still holds the values of the first call and would end
    // the wait at once.
    ASSERT_TRUE(runUntil([&] { return !screen.shown.empty(); }));
    EXPECT_EQ(screen.shown.back(), "toast:授权已失效，请重新授权");
}
