/*
 * Turns each account operation into a request and its raw result into plain callback values. An
 * operation creates its request on first use, fills it and passes it to send, which ties the wait
 * to the busy flag and the loading indicator. The registration check goes its own way: it bypasses
 * send and records its answer with the phone it was asked for. That record later tells
 * startSession whether the member is new, so the check must have been answered on this same
 * service object.
 */
#include "account/KXUserService.h"

#include "account/SessionExit.h"
#include "core/KXUserInfo.h"
#include "kit/loading/BusyRequest.h"

namespace {

// All three must hold: no error, a response present, and status 200. A missing response therefore
// counts as failure.
bool serviceSucceeded(const RequestResult& r, const std::optional<fnd::Error>& error) {
    return !error && r.response && r.response->status == 200;
}

// The error's message; a success status other than 200 carries none.
std::optional<std::string> serviceMessage(const std::optional<fnd::Error>& error) {
    if (error) return error->domain;
    return std::nullopt;
}

}  // namespace

// cancel spares the registration check, so the destructor has to stop that one separately.
KXUserService::~KXUserService() {
    cancel();
    if (checkRequest) checkRequest->cancel();
}

void KXUserService::send(const std::shared_ptr<RWBaseRequest>& request, Wait wait, RWBaseRequest::ResultBlock done) {
    // Left empty for IndicatorOnly, so a third-party sign-in never reaches busyChanged.
    std::function<void(bool)> setBusy;
    if (wait != Wait::IndicatorOnly)
        setBusy = [this](bool busy) {
            if (busyChanged) busyChanged(busy);
        };
    // The indicator needs both the operation's wish and the screen's consent: with showsLoading
    // false no wait shows it, and BusyOnly does not show it either way.
    bool indicator = wait != Wait::BusyOnly && showsLoading;
    sendBusy(request, self(), std::move(setBusy), std::move(done), BusyOptions{.showLoading = indicator});
}

void KXUserService::checkUserIsRegisterdCallback(const std::string& phone, CheckBlock callback) {
    if (!checkRequest) checkRequest = KXExuserCheckRequest::create();
    // The one request object is reused, so an earlier check is stopped before the phone is
    // replaced.
    checkRequest->cancel();
    checkRequest->mobilephone = phone;
    checkedPhone_ = phone;
    // Back to undecided before sending. Otherwise the former phone's answer would be read as the
    // new phone's while the check is pending, or after it failed.
    checkedState_ = -1;
    checkRequest->sendReuqest([weak = weakSelf<KXUserService>(), phone, callback](
                                  const RequestResult& r, const std::optional<fnd::Error>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (serviceSucceeded(r, error)) {
            bool registered = r.as<KXExuserCheckResponse>() && r.as<KXExuserCheckResponse>()->registered;
            // Compares the phone captured at sending with the latest one asked for. If A was sent
            // and then B, a late answer for A leaves B's state at -1.
            if (self->checkedPhone_ == phone) self->checkedState_ = registered ? 1 : 0;
            if (callback) callback(registered, std::nullopt);
            return;
        }
        // Checks reply with some message on every failure, since callers take a missing message to
        // mean that the answer is valid.
        if (callback) callback(false, serviceMessage(error).value_or(kCheckFailedMessage));
    });
}

void KXUserService::getExuserCodeWithPhoneCallback(const std::string& phone, SentBlock callback) {
    if (!getCodeRequest) getCodeRequest = KXExuserGetCodeRequest::create();
    getCodeRequest->mobilephone = phone;
    send(getCodeRequest, Wait::BusyOnly, [callback](const RequestResult& r, const std::optional<fnd::Error>& error) {
        if (!callback) return;
        if (serviceSucceeded(r, error))
            callback(true, std::nullopt);
        else
            callback(false, serviceMessage(error));
    });
}

// A null member in the callback means failure, and the message may be absent too. A status 200
// alone is not enough: the record must also pass SessionStart::canStart.
void KXUserService::exuserLoginWithPhoneCheckCodeInvitationCodeLoginFlagCallback(
    const std::string& phone, const std::string& checkCode, const std::optional<std::string>& invitationCode,
    int64_t loginFlag, MemberBlock callback) {
    if (!exloginRequest) exloginRequest = KXExuserLoginRequest::create();
    exloginRequest->mobilePhone = phone;
    exloginRequest->checkCode = checkCode;
    exloginRequest->invitationCode = invitationCode;
    exloginRequest->loginFlag = loginFlag;
    send(exloginRequest, Wait::BusyWithIndicator,
         [callback](const RequestResult& r, const std::optional<fnd::Error>& error) {
             if (!callback) return;
             if (!serviceSucceeded(r, error)) {
                 callback(nullptr, serviceMessage(error));
                 return;
             }
             auto reply = r.as<KXExuserLoginResponse>();
             auto member = reply ? reply->userinfo : nullptr;
             // A success without a record that can hold a session is no sign-in.
             if (!SessionStart::canStart(member))
                 callback(nullptr, std::string(SessionStart::kRefusedMessage));
             else
                 callback(member, std::nullopt);
         });
}

void KXUserService::thirdpartyLoginOpenidTypeCallback(const std::string& accessToken, const std::string& openId,
                                                      const std::string& type, ThirdpartyBlock callback) {
    if (!loginRequest) loginRequest = KXThirdPartyLoginRequest::create();
    loginRequest->thirdpartyToken = accessToken;
    loginRequest->thirdpartyOpenid = openId;
    loginRequest->thirdpartyType = type;
    send(loginRequest, Wait::IndicatorOnly, [callback](const RequestResult& r, const std::optional<fnd::Error>& error) {
        if (!callback) return;
        // Tested before the success check, so code 100 gives -1 whatever the status or error says.
        // Placed after it, a reply with code 100 and a status other than 200 would be reported as
        // 1, a failure.
        if (r.response && r.response->code == 100) {
            callback(-1, nullptr, std::nullopt);
            return;
        }
        if (!serviceSucceeded(r, error)) {
            callback(1, nullptr, serviceMessage(error));
            return;
        }
        auto reply = r.as<KXThirdPartyLoginResponse>();
        auto member = reply ? reply->userinfo : nullptr;
        if (!SessionStart::canStart(member))
            callback(1, nullptr, std::string(SessionStart::kRefusedMessage));
        else
            callback(0, member, std::nullopt);
    });
}

void KXUserService::getThirdpartyCheckCodeWithPhoneCallback(const std::string& phone, SentBlock callback) {
    if (!validateRequest) validateRequest = KXThirdpartyValidateRequest::create();
    validateRequest->mobilePhone = phone;
    send(validateRequest, Wait::BusyWithIndicator,
         [callback](const RequestResult& r, const std::optional<fnd::Error>& error) {
             if (!callback) return;
             bool sent = serviceSucceeded(r, error);
             // Success carries no message; a failure carries one only when there is an error.
             callback(sent, sent ? std::optional<std::string>() : serviceMessage(error));
         });
}

void KXUserService::thirdPartyRegisterWithPhoneCheckCodeInviteCodeTokenOpenidTypeCallback(
    const std::string& phone, const std::string& checkCode, const std::string& inviteCode,
    const std::string& accessToken, const std::string& openId, const std::string& type, MemberBlock callback) {
    if (!registerRequest) registerRequest = KXThirdPartyRegisterRequest::create();
    // Stops a binding still running on this object before its fields are overwritten.
    registerRequest->cancel();
    registerRequest->mobilePhone = phone;
    registerRequest->checkCode = checkCode;
    registerRequest->invitationCode = inviteCode;
    registerRequest->thirdpartyToken = accessToken;
    registerRequest->thirdpartyOpenid = openId;
    registerRequest->thirdpartyType = type;
    send(registerRequest, Wait::BusyWithIndicator,
         [callback](const RequestResult& r, const std::optional<fnd::Error>& error) {
             if (!callback) return;
             if (!serviceSucceeded(r, error)) {
                 callback(nullptr, serviceMessage(error));
                 return;
             }
             auto reply = r.as<KXThirdPartyRegisterResponse>();
             auto member = reply ? reply->userinfo : nullptr;
             if (!SessionStart::canStart(member))
                 callback(nullptr, std::string(SessionStart::kRefusedMessage));
             else
                 callback(member, std::nullopt);
         });
}

void KXUserService::cancel() {
    if (loginRequest) loginRequest->cancel();
    if (getCodeRequest) getCodeRequest->cancel();
    if (exloginRequest) exloginRequest->cancel();
    if (validateRequest) validateRequest->cancel();
    if (registerRequest) registerRequest->cancel();
}

// Starts the session, lets SessionExit act on the outcome without a navigation controller, and
// returns that same outcome to the caller.
SessionStart::Outcome KXUserService::updateLoginStatusWithUserInfo(const std::shared_ptr<KXUserInfo>& member) {
    auto outcome = SessionStart::startShort(member);
    // Rebuilds the root (or tells why the record was refused).
    SessionExit::leave(outcome, nullptr);
    return outcome;
}

int64_t KXUserService::registeredStateForPhone(const std::string& phone) const {
    // The match is exact, so one changed digit turns a known 0 or 1 into -1.
    return phone == checkedPhone_ ? checkedState_ : -1;
}

bool KXUserService::isNewMember(const KXUserInfo& member) const {
    // Only a recorded 0 makes a member new. A record without a phone, a failed check and a check
    // of another phone all give false.
    return member.mobilePhone && registeredStateForPhone(*member.mobilePhone) == 0;
}

SessionStart::Outcome KXUserService::startSession(const std::shared_ptr<KXUserInfo>& member) const {
    // A null member is passed on with isNew false and no points, leaving the refusal to
    // SessionStart.
    bool isNew = member && isNewMember(*member);
    return SessionStart::start(member, isNew, member ? member->points : std::nullopt);
}
