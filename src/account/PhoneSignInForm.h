#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/KXUserService.h"
#include "account/SessionStart.h"
#include "platform/foundation/Object.h"

// The logic of the two phone forms: quick sign-in by phone and SMS code, and
// the phone binding after a QQ/WeChat sign-in. The screen keeps the field
// values here, calls the two actions from its buttons and wires the outlets
// below to its alert, toast, rows, countdown and navigation.
class PhoneSignInForm : public fnd::Object {
public:
    enum class Mode { QuickSignIn, Binding };

    FND_CREATE(PhoneSignInForm)
    explicit PhoneSignInForm(Mode mode);

    Mode mode;
    std::shared_ptr<KXUserService> userService = KXUserService::create();

    std::string mobilePhone, validateCode, inviteCode;
    bool didSendCode = false;
    bool isLoading = false;
    int64_t registered = -1;  // 1 registered, 0 new, -1 no answer for the phone
    // The account to bind (binding mode).
    std::string thirdpartyType, thirdpartyOpenid, thirdpartyToken;

    std::function<void(const std::string& message)> alert;  // "提示" with "确定"
    std::function<void(const std::string& message)> toast;
    std::function<void()> rowsChanged;     // the row count may have changed
    std::function<void()> startCountdown;  // row 0's code button
    std::function<void(const SessionStart::Outcome&)> sessionStarted;
    // Quick sign-in: a QQ/WeChat account without a member; open the binding with it.
    std::function<void(const std::string& type, const std::string& openId, const std::string& token)> needsBinding;

    // 3 rows (with the invitation code) while the phone is known to be new, else 2.
    int rowCount() const { return registered == 0 ? 3 : 2; }
    // "验证": checks the phone, asks for the SMS code and whether the phone is registered.
    void validateAction();
    // "开始": checks the form and signs in (quick) or binds (binding).
    void startAction();
    // Quick sign-in with the pair of a QQ or WeChat authorisation.
    void didGetThirdLoginTokenOpenIdLoginType(const std::string& accessToken, const std::string& openId,
                                              const std::string& loginType);

private:
    void say(const std::function<void(const std::string&)>& outlet, const std::optional<std::string>& message);
    void finishSignIn(const std::shared_ptr<KXUserInfo>& member, const std::optional<std::string>& message);
};
