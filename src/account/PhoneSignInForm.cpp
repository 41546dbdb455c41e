/*
 * Takes a phone form from a typed number to a started session. validateAction sends two
 * independent requests, one asking whether the phone is registered and one for the SMS code;
 * startAction checks the typed values and submits them; finishSignIn turns the answered member
 * into a session. The mode picks the service calls and the outlet that carries messages. Both
 * actions share isLoading as a lock, and callbacks hold the form weakly, so an answer arriving
 * after the form is gone does nothing.
 */
#include "account/PhoneSignInForm.h"

#include "account/MembershipForm.h"
#include "core/StringValidation.h"

PhoneSignInForm::PhoneSignInForm(Mode m) : mode(m) {}

// Drops the message when the outlet is not wired or the text is missing or empty, so callers can
// hand over a service's optional message untested.
void PhoneSignInForm::say(const std::function<void(const std::string&)>& outlet,
                          const std::optional<std::string>& message) {
    if (outlet && message && !message->empty()) outlet(*message);
}

void PhoneSignInForm::validateAction() {
    // The same flag guards startAction, so a tap on either button is ignored while a code request
    // or a sign-in is running.
    if (isLoading) return;
    if (!checkPhoneNumberValid(mobilePhone)) {
        say(alert, std::string("请输入正确的手机号码"));
        return;
    }
    auto weak = weakSelf<PhoneSignInForm>();
    // A check that fails leaves the phone undecided: a failure is never "new".
    userService->checkUserIsRegisterdCallback(mobilePhone,
                                              [weak](bool isRegistered, const std::optional<std::string>& message) {
                                                  auto self = weak.lock();
                                                  if (!self) return;
                                                  // A message means the lookup failed. registered is
                                                  // not touched, so from its initial -1 rowCount still
                                                  // answers 2, and binding mode stays silent.
                                                  if (message) {
                                                      if (self->mode == Mode::QuickSignIn)
                                                          self->say(self->toast, message);
                                                      return;
                                                  }
                                                  // A false answer stores 0, which raises rowCount
                                                  // from 2 to 3; rowsChanged lets the screen show the
                                                  // extra invitation code row.
                                                  self->registered = isRegistered ? 1 : 0;
                                                  if (self->rowsChanged) self->rowsChanged();
                                              });
    // Set before the code request goes out and released by that request's answer alone; the
    // registration answer may come earlier or later without unlocking the form.
    isLoading = true;
    if (mode == Mode::QuickSignIn) {
        // Quick sign-in counts the code as sent as soon as it is requested, and a failed answer
        // does not take that back. Binding sets the flag only on success.
        didSendCode = true;
        userService->getExuserCodeWithPhoneCallback(mobilePhone,
                                                    [weak](bool sent, const std::optional<std::string>& message) {
                                                        auto self = weak.lock();
                                                        if (!self) return;
                                                        self->isLoading = false;
                                                        if (sent && self->startCountdown) self->startCountdown();
                                                        if (!sent) self->say(self->toast, message);
                                                    });
        return;
    }
    userService->getThirdpartyCheckCodeWithPhoneCallback(
        mobilePhone, [weak](bool sent, const std::optional<std::string>&) {
            auto self = weak.lock();
            if (!self) return;
            // The indicator is an optional hook on the service, so it is tested before the call.
            if (self->userService->loadingIndicator) self->userService->loadingIndicator(false);
            self->isLoading = false;
            if (sent) {
                self->didSendCode = true;
                if (self->startCountdown) self->startCountdown();
            } else {
                self->say(self->alert, std::string("发送手机号码失败"));
            }
        });
}

void PhoneSignInForm::startAction() {
    if (isLoading) return;
    auto weak = weakSelf<PhoneSignInForm>();
    if (mode == Mode::QuickSignIn) {
        // The check runs before the lock is set, so a failing form can be corrected and submitted
        // again at once.
        if (auto failure =
                AccountFormChecks::quickSignIn(mobilePhone, didSendCode, validateCode, registered, inviteCode)) {
            say(toast, failure);
            return;
        }
        isLoading = true;
        userService->exuserLoginWithPhoneCheckCodeInvitationCodeLoginFlagCallback(
            mobilePhone, validateCode, inviteCode, registered,
            [weak](const std::shared_ptr<KXUserInfo>& member, const std::optional<std::string>& message) {
                // finishSignIn clears isLoading for both success and failure, so the lock cannot
                // outlast the answer.
                if (auto self = weak.lock()) self->finishSignIn(member, message);
            });
        return;
    }
    if (auto failure = AccountFormChecks::binding(didSendCode, validateCode, registered, inviteCode)) {
        say(alert, failure);
        return;
    }
    isLoading = true;
    userService->thirdPartyRegisterWithPhoneCheckCodeInviteCodeTokenOpenidTypeCallback(
        mobilePhone, validateCode, inviteCode, thirdpartyToken, thirdpartyOpenid, thirdpartyType,
        [weak](const std::shared_ptr<KXUserInfo>& member, const std::optional<std::string>& message) {
            auto self = weak.lock();
            if (!self) return;
            if (self->userService->loadingIndicator) self->userService->loadingIndicator(false);
            self->finishSignIn(member, message);
        });
}

// Result -1 means the account has to be bound first, 1 shows the service's message, and any other
// value starts a session with the member. A refused outcome is also passed to sessionStarted here,
// so its receiver must handle Refused. This path neither reads nor sets isLoading.
void PhoneSignInForm::didGetThirdLoginTokenOpenIdLoginType(const std::string& accessToken, const std::string& openId,
                                                           const std::string& loginType) {
    auto weak = weakSelf<PhoneSignInForm>();
    userService->thirdpartyLoginOpenidTypeCallback(
        accessToken, openId, loginType,
        [weak, accessToken, openId, loginType](int result, const std::shared_ptr<KXUserInfo>& member,
                                               const std::optional<std::string>& message) {
            auto self = weak.lock();
            if (!self) return;
            if (result == -1) {
                // needsBinding takes type, openId, token, the reverse of this method's parameters.
                // All three are strings, so a swap would still compile.
                if (self->needsBinding) self->needsBinding(loginType, openId, accessToken);
            } else if (result == 1) {
                self->say(self->toast, message);
            } else if (self->sessionStarted) {
                // startSession runs as the argument of the outlet call, so without a wired
                // sessionStarted no session is started.
                self->sessionStarted(self->userService->startSession(member));
            }
        });
}

void PhoneSignInForm::finishSignIn(const std::shared_ptr<KXUserInfo>& member,
                                   const std::optional<std::string>& message) {
    isLoading = false;
    // No member means the request failed, and the service's message is the only explanation there
    // is.
    if (!member) {
        say(mode == Mode::QuickSignIn ? toast : alert, message);
        return;
    }
    auto outcome = userService->startSession(member);
    // A refusal is shown here and ends the flow, so on this path sessionStarted only receives
    // outcomes of sessions that did start.
    if (outcome.exit == SessionStart::Exit::Refused) {
        say(mode == Mode::QuickSignIn ? toast : alert, outcome.message);
        return;
    }
    if (sessionStarted) sessionStarted(outcome);
}
