/*
 * Obtains an access token and open id from QQ or WeChat and hands them to the delegate with the
 * login type. QQ delivers both in its own session object, reported through tencentDidLogin. WeChat
 * takes two steps: its answer arrives as a notification carrying a code, then an HTTP GET
 * exchanges that code for the token and id, which finishExchange reads. The delegate is held
 * weakly and checked before each call, so a listener that has gone is skipped.
 */
#include "account/KXThirdPartyLoginController.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"
#include "core/StringAddition.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/WeChatAuth.h"

namespace {

const char* const kWeixinScope = "snsapi_base,snsapi_userinfo";
const char* const kWeixinState = "123";

}  // namespace

KXThirdPartyLoginController::~KXThirdPartyLoginController() {
    // The WeChat registration must not outlive the controller.
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    if (exchange_) exchange_->cancel();
}

void KXThirdPartyLoginController::loginWithTencent() {
    if (!tencentAuth) {
        tencentAuth = sdk::TencentOAuth::create(kQQAppId(), weakSelf<KXThirdPartyLoginController>());
    }
    tencentAuth->authorize({"get_info", "get_user_info", "get_simple_userinfo"}, false);
}

void KXThirdPartyLoginController::tencentDidLogin() {
    auto d = delegate.lock();
    if (d && tencentAuth)
        d->didGetThirdLoginTokenOpenIdLoginType(tencentAuth->accessToken, tencentAuth->openId, kLoginTypeQQ);
}

// The cancelled flag is not passed on: a cancel and a failure look alike to the delegate, with no
// message.
void KXThirdPartyLoginController::tencentDidNotLogin(bool) {
    if (auto d = delegate.lock()) d->thirdLoginFailWithMessageLoginType(std::nullopt, kLoginTypeQQ);
}

void KXThirdPartyLoginController::loginWithWeixin() {
    sdk::WeChatAuth::sendReq({kWeixinScope, kWeixinState});
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Clears an earlier registration first, so repeated taps leave one observer and wxResponse
    // runs once per answer.
    center.removeObserver(this);
    center.addObserver(self<KXThirdPartyLoginController>(), kWeixinLoginNotification,
                       [weak = weakSelf<KXThirdPartyLoginController>()](const fnd::Notification& n) {
                           if (auto self = weak.lock()) self->wxResponse(n);
                       });
}

std::string KXThirdPartyLoginController::weixinTokenExchangeURL(const std::string& code) {
    // Each inserted value is URL-encoded, so a reserved character such as & cannot split the
    // query.
    std::string base = fnd::Settings::shared().text("wechatOAuthBase");
    return base + "/sns/oauth2/access_token?appid=" + URLEncodedString(kWechatAppId()) +
           "&secret=" + URLEncodedString(kWechatAppSecret()) + "&code=" + URLEncodedString(code) +
           "&grant_type=authorization_code";
}

void KXThirdPartyLoginController::wxResponse(const fnd::Notification& notification) {
    // One answer ends the registration, whatever its result; the next attempt registers again.
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
    // The cast is unchecked, so whoever posts this notification must attach an sdk::WeChatResponse
    // or nothing.
    auto resp = std::static_pointer_cast<sdk::WeChatResponse>(notification.object);
    if (!resp || resp->errCode != 0) return;
    net::HttpRequest request;
    request.method = "GET";
    request.url = weixinTokenExchangeURL(resp->code);
    if (exchange_) exchange_->cancel();
    auto weak = weakSelf<KXThirdPartyLoginController>();
    exchange_ = net::HttpClient::shared().start(
        std::move(request),
        [weak](const net::HttpResponse& reply) {
            if (auto self = weak.lock()) self->finishExchange(reply.body);
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock()) self->finishExchange(std::nullopt);
        });
}

void KXThirdPartyLoginController::finishExchange(const std::optional<std::string>& body) {
    exchange_.reset();
    auto d = delegate.lock();
    if (!d) return;
    std::optional<fnd::Value> parsed;
    if (body) parsed = fnd::json::parse(*body);
    std::optional<std::string> token, openId;
    if (parsed && parsed->is_object()) {
        token = httpkit::textAt(*parsed, "access_token");
        openId = httpkit::textAt(*parsed, "openid");
    }
    // Both values are needed. A missing body, text that is not a JSON object, or a reply lacking
    // either field all end as the same failure.
    if (fnd::hasLength(token) && fnd::hasLength(openId))
        d->didGetThirdLoginTokenOpenIdLoginType(*token, *openId, kLoginTypeWeixin);
    else
        d->thirdLoginFailWithMessageLoginType(std::nullopt, kLoginTypeWeixin);
}
