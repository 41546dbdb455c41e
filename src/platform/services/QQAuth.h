#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace sdk {

// The QQ open platform's answers to an authorisation, by role.
class TencentSessionDelegate {
public:
    virtual ~TencentSessionDelegate() = default;
    virtual void tencentDidLogin() {}
    virtual void tencentDidNotLogin(bool /*cancelled*/) {}
    virtual void tencentDidNotNetWork() {}
    virtual void tencentDidLogout() {}
    virtual void getUserInfoResponse(const fnd::Value& /*response*/) {}
};

// What the stand-in answers an authorisation with.
struct QQAuthAnswer {
    enum class Kind { Authorized, Cancelled, Failed, NoNetwork } kind = Kind::Failed;
    std::string accessToken, openId;

    static QQAuthAnswer authorized(std::string accessToken, std::string openId);
    static QQAuthAnswer cancelled();
    static QQAuthAnswer failed();
    static QQAuthAnswer noNetwork();
};

// The QQ authorisation object. The stand-in answers each authorize() on a
// later turn of the main loop with the next scripted answer (tests and the
// simulator queue them), or with the default answer, a failure unless set.
class TencentOAuth : public fnd::Object {
public:
    FND_CREATE(TencentOAuth)
    TencentOAuth(std::string appId, std::weak_ptr<TencentSessionDelegate> delegate);

    std::string appId;
    std::weak_ptr<TencentSessionDelegate> sessionDelegate;
    std::string accessToken, openId;  // set by a successful authorisation

    bool authorize(const std::vector<std::string>& permissions, bool inSafari);

    static void scriptAnswer(QQAuthAnswer answer);
    static void setDefaultAnswer(QQAuthAnswer answer);
    // Asks the person at the window when nothing was scripted; unset, the default answers.
    static void setAsker(std::function<void(std::function<void(QQAuthAnswer)>)> asker);
    // Every authorize() the stand-in saw: its permissions joined by ",", then " safari" when asked.
    static const std::vector<std::string>& authorizations();
    static void resetStandIn();
};

}  // namespace sdk
