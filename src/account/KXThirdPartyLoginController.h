#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/services/QQAuth.h"

namespace fnd {
struct Notification;
}
namespace net {
class HttpTask;
}

// The listener of QQ and WeChat authorisation.
class KXThirdPartyLoginControllerDelegate {
public:
    virtual ~KXThirdPartyLoginControllerDelegate() = default;
    virtual void didGetThirdLoginTokenOpenIdLoginType(const std::string& /*accessToken*/, const std::string& /*openId*/,
                                                      const std::string& /*loginType*/) {}
    virtual void thirdLoginFailWithMessageLoginType(const std::optional<std::string>& /*message*/,
                                                    const std::string& /*loginType*/) {}
};

// Obtains the access token and open id of a QQ or WeChat account for the
// QQ/WeChat sign-in ("01" QQ, "02" WeChat). Shows nothing itself.
class KXThirdPartyLoginController : public fnd::Object, public sdk::TencentSessionDelegate {
public:
    FND_CREATE(KXThirdPartyLoginController)
    KXThirdPartyLoginController() = default;
    ~KXThirdPartyLoginController() override;

    std::weak_ptr<KXThirdPartyLoginControllerDelegate> delegate;
    std::shared_ptr<sdk::TencentOAuth> tencentAuth;  // made on the first QQ attempt and kept

    void setDelegate(std::weak_ptr<KXThirdPartyLoginControllerDelegate> d) { delegate = std::move(d); }
    void loginWithTencent();
    void loginWithWeixin();
    // WeChat's answer, posted as "WeixinLoginNotification" with a sdk::WeChatResponse.
    void wxResponse(const fnd::Notification& notification);

    // QQ's answers.
    void tencentDidLogin() override;
    void tencentDidNotLogin(bool cancelled) override;

    // The access-token exchange address for an authorisation code (app id and secret from the settings).
    static std::string weixinTokenExchangeURL(const std::string& code);

    static constexpr const char* kLoginTypeQQ = "01";
    static constexpr const char* kLoginTypeWeixin = "02";

private:
    void finishExchange(const std::optional<std::string>& body);
    std::shared_ptr<net::HttpTask> exchange_;
};
