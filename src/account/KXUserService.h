#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Login/KXExuserCheckRequest.h"
#include "HttpKit/Login/KXExuserGetCodeRequest.h"
#include "HttpKit/Login/KXExuserLoginRequest.h"
#include "HttpKit/Login/KXThirdPartyLoginRequest.h"
#include "HttpKit/Login/KXThirdPartyRegisterRequest.h"
#include "HttpKit/Login/KXThirdpartyValidateRequest.h"
#include "account/SessionStart.h"
#include "platform/foundation/Object.h"

class KXUserInfo;

// The sign-in service of one screen: registration check, SMS codes, phone
// sign-in, QQ/WeChat sign-in and phone binding. Each operation answers once,
// on the main loop, with plain values. Only status 200 is success.
class KXUserService : public fnd::Object {
public:
    FND_CREATE(KXUserService)
    KXUserService() = default;
    ~KXUserService() override;

    using CheckBlock = std::function<void(bool registered, const std::optional<std::string>& message)>;
    using SentBlock = std::function<void(bool sent, const std::optional<std::string>& message)>;
    using MemberBlock =
        std::function<void(const std::shared_ptr<KXUserInfo>& member, const std::optional<std::string>& message)>;
    // result: -1 the account is not bound yet, 0 signed in, 1 failed.
    using ThirdpartyBlock = std::function<void(int result, const std::shared_ptr<KXUserInfo>& member,
                                               const std::optional<std::string>& message)>;

    // One request per operation, made on first use and reused.
    std::shared_ptr<KXThirdPartyLoginRequest> loginRequest;
    std::shared_ptr<KXExuserCheckRequest> checkRequest;
    std::shared_ptr<KXExuserGetCodeRequest> getCodeRequest;
    std::shared_ptr<KXExuserLoginRequest> exloginRequest;
    std::shared_ptr<KXThirdpartyValidateRequest> validateRequest;
    std::shared_ptr<KXThirdPartyRegisterRequest> registerRequest;

    // The screen's wiring: whether waits show the loading indicator, and the screen's busy flag,
    // set while a code request, a sign-in or a binding runs and cleared however it ends.
    bool showsLoading = false;
    std::function<void(bool busy)> busyChanged;

    // A failed check answers with a message, never as "not registered".
    void checkUserIsRegisterdCallback(const std::string& phone, CheckBlock callback);
    void getExuserCodeWithPhoneCallback(const std::string& phone, SentBlock callback);
    void exuserLoginWithPhoneCheckCodeInvitationCodeLoginFlagCallback(const std::string& phone,
                                                                      const std::string& checkCode,
                                                                      const std::optional<std::string>& invitationCode,
                                                                      int64_t loginFlag, MemberBlock callback);
    void thirdpartyLoginOpenidTypeCallback(const std::string& accessToken, const std::string& openId,
                                           const std::string& type, ThirdpartyBlock callback);
    void getThirdpartyCheckCodeWithPhoneCallback(const std::string& phone, SentBlock callback);
    // A record comes only with success.
    void thirdPartyRegisterWithPhoneCheckCodeInviteCodeTokenOpenidTypeCallback(
        const std::string& phone, const std::string& checkCode, const std::string& inviteCode,
        const std::string& accessToken, const std::string& openId, const std::string& type, MemberBlock callback);
    // Cancels every running operation but the registration check.
    void cancel();
    // The short session start (no same-phone test, no gift page): the root is rebuilt.
    SessionStart::Outcome updateLoginStatusWithUserInfo(const std::shared_ptr<KXUserInfo>& member);

    // What the latest registration check answered for exactly this phone:
    // 1 registered, 0 new, -1 no answer for it (another phone, pending or failed).
    int64_t registeredStateForPhone(const std::string& phone) const;
    // Whether a signed-in record is a new member: the check of its own phone said "new".
    bool isNewMember(const KXUserInfo& member) const;
    // The session start of a phone or QQ/WeChat sign-in or a binding: new member from
    // this sign-in's own check, gift amount the record's points.
    SessionStart::Outcome startSession(const std::shared_ptr<KXUserInfo>& member) const;

    static constexpr const char* kCheckFailedMessage = "请求失败, 请稍后再试";

private:
    enum class Wait { BusyOnly, IndicatorOnly, BusyWithIndicator };
    void send(const std::shared_ptr<RWBaseRequest>& request, Wait wait, RWBaseRequest::ResultBlock done);
    std::string checkedPhone_;
    int64_t checkedState_ = -1;
};
