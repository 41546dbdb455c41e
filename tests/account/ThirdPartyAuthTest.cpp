/*
 * Exercises QQ and WeChat authorisation and the member service's sign-in and binding calls
 * directly, without tapping through the sign-in screens. A scripted SDK answer goes into the
 * controller, which reports a token and openId, or a failure, to the listener; the tests then hand
 * such a pair to the service and turn the run loop until its callback has come. WeChat takes a
 * longer way: the return URL goes to the SDK, its delegate posts a notification, and the
 * controller exchanges the code it carries for a token at the sandbox. Answers are queued in the
 * SDK before the login call that uses them.
 */
#include <vector>

#include "account/KXThirdPartyLoginController.h"
#include "account/KXUserService.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/services/LaunchServices.h"
#include "support/AppTestEnv.h"

namespace {

// The bound ids belong to members the sandbox already knows. The unbound ones get result -1 from
// the sign-in until a binding is made for them.
const char* const kBoundQQ = "B7C61E0F5A3D4C2E9F1A8B6D3C2E1F00";
const char* const kUnboundQQ = "0D2F4A6C8E1B3D5F7A9C1E3B5D7F9A11";
const char* const kBoundWeixin = "oWx3u5Lx9kT2mN7pQ4rS6vY8zA1b";
const char* const kUnboundWeixin = "oWx3u5Lx9kT2mN7pQ4rS6vY8zNEW";

}  // namespace

// Records what the authorisation controller reported.
struct AuthListener : KXThirdPartyLoginControllerDelegate {
    // One flat string per callback, in order of arrival. A message is appended only when there is
    // one, so an exact match with "fail 01" also proves that no message came.
    std::vector<std::string> reports;
    void didGetThirdLoginTokenOpenIdLoginType(const std::string& token, const std::string& openId,
                                              const std::string& type) override {
        reports.push_back("ok " + type + " " + token + " " + openId);
    }
    void thirdLoginFailWithMessageLoginType(const std::optional<std::string>& message,
                                            const std::string& type) override {
        reports.push_back("fail " + type + (message ? " " + *message : ""));
    }
};

// Plays the application delegate: WeChat's return address becomes "WeixinLoginNotification".
struct WeixinReturn : sdk::WeChatDelegate {
    // The whole response travels as the notification's object, which lets a test post a response
    // of its own in the same way.
    void onResp(const std::shared_ptr<sdk::WeChatResponse>& resp) override {
        fnd::NotificationCenter::defaultCenter().post(kWeixinLoginNotification, resp);
    }
};

class ThirdPartySignIn : public AppTestEnv {
protected:
    std::shared_ptr<AuthListener> listener = std::make_shared<AuthListener>();
    std::shared_ptr<KXThirdPartyLoginController> controller = KXThirdPartyLoginController::create();
    std::shared_ptr<KXUserService> service = KXUserService::create();
    // Handed over by address whenever WeChat returns, so it has to outlive SetUp and is a member
    // of the fixture.
    WeixinReturn weixinReturn;

    void SetUp() override {
        AppTestEnv::SetUp();
        controller->setDelegate(listener);
        // As the application registers WeChat at launch.
        sdk::WeChatService::shared().registerApp(kWechatAppId());
        // Plays the trip to WeChat and back: the opened URL is fed straight into the SDK, which
        // calls weixinReturn. With no opener set, a login stays unanswered, which the test of
        // repeated attempts relies on.
        sdk::WeChatAuth::setURLOpener(
            [this](const std::string& url) { sdk::WeChatService::shared().handleOpenURL(url, &weixinReturn); });
    }
    void TearDown() override {
        // Both go before the base class tears its environment down. Releasing the controller also
        // takes its WeChat observer out of the shared notification center, so none is carried into
        // the next test.
        controller.reset();
        service.reset();
        AppTestEnv::TearDown();
    }

    struct ThirdAnswer {
        // 99 is none of the results the tests expect (0, 1 and -1), so a callback that never ran
        // cannot pass for an answer.
        int calls = 0, result = 99;
        std::shared_ptr<KXUserInfo> member;
        std::optional<std::string> message;
    };
    // Makes the asynchronous call look synchronous: the callback fills the local answer by
    // reference while the run loop turns, and the answer is returned after that. Result 0 comes
    // with a member, -1 means the account is not bound yet, and 1 is a refusal with a message.
    ThirdAnswer thirdpartyLogin(const std::string& token, const std::string& openId, const std::string& type) {
        ThirdAnswer a;
        service->thirdpartyLoginOpenidTypeCallback(
            token, openId, type,
            [&a](int result, const std::shared_ptr<KXUserInfo>& m, const std::optional<std::string>& msg) {
                ++a.calls;
                a.result = result;
                a.member = m;
                a.message = msg;
            });
        EXPECT_TRUE(runUntil([&] { return a.calls > 0; }));
        return a;
    }
    // Counts all reports since the test began, not new ones, so successive waits in one test ask
    // for 1, 2, 3. More than n also satisfies it; where the exact number matters, the test checks
    // it separately.
    void waitForReports(size_t n) {
        EXPECT_TRUE(runUntil([&] { return listener->reports.size() >= n; }));
    }
};

TEST_F(ThirdPartySignIn, BoundQQAccountSignsInWithTheAuthorisedPair) {
    sdk::TencentOAuth::scriptAnswer(sdk::QQAuthAnswer::authorized("qq-token-100861", kBoundQQ));
    controller->loginWithTencent();
    waitForReports(1);
    EXPECT_EQ(listener->reports[0], std::string("ok 01 qq-token-100861 ") + kBoundQQ);
    EXPECT_EQ(sdk::TencentOAuth::authorizations(),
              (std::vector<std::string>{"get_info,get_user_info,get_simple_userinfo"}));
    EXPECT_EQ(controller->tencentAuth->appId, kQQAppId());

    // The controller only obtains the pair; signing in is a separate call to the service, made
    // here with the same values the listener received.
    auto a = thirdpartyLogin("qq-token-100861", kBoundQQ, "01");
    EXPECT_EQ(a.result, 0);
    ASSERT_TRUE(a.member);
    EXPECT_EQ(a.member->userId, "100861");
    EXPECT_EQ(server->members().userIdForToken(a.member->token.value_or("")), "100861");
    // Comparing the body as one string also fixes the order of the keys and rules out extra
    // fields.
    EXPECT_EQ(sent("/user/thirdpartyUserLogin.action", "data"),
              std::string(R"({"thirdpartyType":"01","thirdpartyToken":"qq-token-100861","thirdpartyOpenId":")") +
                  kBoundQQ + R"("})");
    // A token QQ did not issue for this account is refused.
    auto forged = thirdpartyLogin("qq-token-unbound", kBoundQQ, "01");
    EXPECT_EQ(forged.result, 1);
    EXPECT_EQ(forged.message, "授权已失效，请重新授权");
}

TEST_F(ThirdPartySignIn, QQRefusalsReportFailureAndReuseTheAuthorisationObject) {
    // The three answers are used up in this order, one per loginWithTencent call.
    sdk::TencentOAuth::scriptAnswer(sdk::QQAuthAnswer::cancelled());
    sdk::TencentOAuth::scriptAnswer(sdk::QQAuthAnswer::failed());
    sdk::TencentOAuth::scriptAnswer(sdk::QQAuthAnswer::noNetwork());
    controller->loginWithTencent();
    auto first = controller->tencentAuth;
    waitForReports(1);
    controller->loginWithTencent();
    waitForReports(2);
    controller->loginWithTencent();
    // The third attempt must stay silent, so there is no report to wait for. Letting the main run
    // loop run dry gives a wrongly sent report the chance to arrive before the list is compared.
    EXPECT_TRUE(runUntil([] { return !fnd::RunLoop::main().hasPendingTasks(); }));
    EXPECT_EQ(controller->tencentAuth, first);
    // No network is ignored; cancel and failure report type "01" without a message.
    EXPECT_EQ(listener->reports, (std::vector<std::string>{"fail 01", "fail 01"}));
}

TEST_F(ThirdPartySignIn, UnboundAccountIsBoundToANewPhoneThenSignsIn) {
    auto unbound = thirdpartyLogin("qq-token-unbound", kUnboundQQ, "01");
    // Neither a member nor a message: this is how a caller tells "not bound yet" from a refusal,
    // which has result 1 and a text.
    EXPECT_EQ(unbound.result, -1);
    EXPECT_FALSE(unbound.member);
    EXPECT_FALSE(unbound.message);

    // The binding screen's calls: the code and the check at once, then the binding.
    int answers = 0;
    // Both flags start opposite to the expected outcome, so each check passes only if its callback
    // really wrote the value.
    bool sent = false, registered = true;
    // Both requests are under way together. Counting the answers instead of chaining the calls
    // keeps the test independent of which one comes back first.
    service->getThirdpartyCheckCodeWithPhoneCallback("13611112222", [&](bool s, const std::optional<std::string>&) {
        sent = s;
        ++answers;
    });
    service->checkUserIsRegisterdCallback("13611112222", [&](bool r, const std::optional<std::string>&) {
        registered = r;
        ++answers;
    });
    ASSERT_TRUE(runUntil([&] { return answers == 2; }));
    EXPECT_TRUE(sent);
    EXPECT_FALSE(registered);
    std::string code = smsCode("13611112222");

    struct Bind {
        int calls = 0;
        std::shared_ptr<KXUserInfo> member;
        std::optional<std::string> message;
    };
    // Phone, token and openId stay the same between attempts; only the code and the invitation
    // vary, so the two outcomes below differ by the SMS code alone.
    auto bind = [&](const std::string& checkCode, const std::string& invite) {
        Bind b;
        service->thirdPartyRegisterWithPhoneCheckCodeInviteCodeTokenOpenidTypeCallback(
            "13611112222", checkCode, invite, "qq-token-unbound", kUnboundQQ, "01",
            [&b](const std::shared_ptr<KXUserInfo>& m, const std::optional<std::string>& msg) {
                ++b.calls;
                b.member = m;
                b.message = msg;
            });
        EXPECT_TRUE(runUntil([&] { return b.calls > 0; }));
        return b;
    };
    // Picks a code that cannot be right by chance: "999999", or "888888" should the sandbox have
    // issued "999999".
    auto wrong = bind(code == "999999" ? "888888" : "999999", "VT2026");
    EXPECT_FALSE(wrong.member);
    EXPECT_EQ(wrong.message, "验证码不正确");
    // A refused attempt must leave the account unbound, otherwise the retry below would not start
    // from a clean state.
    EXPECT_EQ(sandbox::thirdpartyBinding(*server, "01", kUnboundQQ), "");

    auto bound = bind(code, "VT2026");
    ASSERT_TRUE(bound.member);
    EXPECT_EQ(bound.member->mobilePhone, "13611112222");
    EXPECT_EQ(sandbox::thirdpartyBinding(*server, "01", kUnboundQQ), bound.member->userId.value_or("?"));
    // The service still holds the check that found this phone unregistered, and the new member has
    // that same phone, so the session opens on the gift page.
    auto out = service->startSession(bound.member);
    EXPECT_EQ(out.exit, SessionStart::Exit::GiftPage);
    EXPECT_EQ(out.cashCard, bound.member->points);

    // Bound now: the next QQ sign-in goes straight in, and is no new member.
    auto again = thirdpartyLogin("qq-token-unbound", kUnboundQQ, "01");
    EXPECT_EQ(again.result, 0);
    ASSERT_TRUE(again.member);
    EXPECT_EQ(again.member->userId, bound.member->userId);
}

// The check leaves state 0, not registered, in the service for a phone that has nothing to do with
// the QQ member. The state is kept per phone, and an existing member signing in on the same
// service must not inherit it and be shown the gift page.
TEST_F(ThirdPartySignIn, StaleCheckOfAnotherPhoneDoesNotMakeAQQMemberNew) {
    bool done = false;
    service->checkUserIsRegisterdCallback("13622223333", [&](bool, const std::optional<std::string>&) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    // Confirms that the stale state is really there; without it the final check would prove
    // nothing.
    ASSERT_EQ(service->registeredStateForPhone("13622223333"), 0);

    auto a = thirdpartyLogin("qq-token-100861", kBoundQQ, "01");
    ASSERT_EQ(a.result, 0);
    auto out = service->startSession(a.member);
    EXPECT_NE(out.exit, SessionStart::Exit::GiftPage);
}

TEST_F(ThirdPartySignIn, WeixinCodeIsExchangedForTheTokenWithTheSecretFromTheSettings) {
    // The sandbox ties the code to this openId, which is how the id can turn up in the report
    // although the scripted answer holds only the code.
    std::string code = sandbox::issueWechatCode(*server, kUnboundWeixin);
    sdk::WeChatAuth::scriptAnswer(sdk::WeChatAuthAnswer::authorized(code));
    controller->loginWithWeixin();
    waitForReports(1);
    ASSERT_EQ(sdk::WeChatAuth::sentRequests().size(), 1u);
    EXPECT_EQ(sdk::WeChatAuth::sentRequests()[0].scope, "snsapi_base,snsapi_userinfo");
    EXPECT_EQ(sdk::WeChatAuth::sentRequests()[0].state, "123");
    auto exchange = server->lastRequest("/wechat/sns/oauth2/access_token");
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->method, "GET");
    EXPECT_EQ(exchange->field("appid"), setting("wechatAppId"));
    EXPECT_EQ(exchange->field("secret"), setting("wechatAppSecret"));
    EXPECT_EQ(exchange->field("code"), code);
    EXPECT_EQ(exchange->field("grant_type"), "authorization_code");
    ASSERT_EQ(listener->reports.size(), 1u);
    // rfind with start 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(listener->reports[0].rfind("ok 02 ", 0), 0u);
    EXPECT_NE(listener->reports[0].find(kUnboundWeixin), std::string::npos);
    // The observer lives only as long as one attempt: once the answer is in, it is gone.
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(kWeixinLoginNotification), 0u);

    // The issued token signs in; the account is not bound yet.
    std::string token = listener->reports[0].substr(6, listener->reports[0].find(' ', 6) - 6);
    EXPECT_EQ(thirdpartyLogin(token, kUnboundWeixin, "02").result, -1);
}

TEST_F(ThirdPartySignIn, WeixinAnswersWithoutAPairEndQuietlyOrAsFailure) {
    // Refused or cancelled in WeChat: no report and no exchange.
    sdk::WeChatAuth::scriptAnswer(sdk::WeChatAuthAnswer::cancelled());
    controller->loginWithWeixin();
    // A cancelled login reports nothing, so the observer's removal is the sign that the answer has
    // been handled.
    EXPECT_TRUE(
        runUntil([] { return fnd::NotificationCenter::defaultCenter().observerCount(kWeixinLoginNotification) == 0; }));
    EXPECT_TRUE(listener->reports.empty());
    EXPECT_TRUE(server->requestsTo("/wechat/sns/oauth2/access_token").empty());

    // A code WeChat does not know: its error object is a failure of type "02".
    sdk::WeChatAuth::scriptAnswer(sdk::WeChatAuthAnswer::authorized("not-a-code"));
    controller->loginWithWeixin();
    waitForReports(1);
    EXPECT_EQ(listener->reports, (std::vector<std::string>{"fail 02"}));

    // A code is good once.
    std::string code = sandbox::issueWechatCode(*server, kBoundWeixin);
    // The same code is queued for two logins. The first exchange uses it up and the second is
    // refused by the sandbox, so the reports end with one success and one "fail 02".
    sdk::WeChatAuth::scriptAnswer(sdk::WeChatAuthAnswer::authorized(code));
    sdk::WeChatAuth::scriptAnswer(sdk::WeChatAuthAnswer::authorized(code));
    controller->loginWithWeixin();
    waitForReports(2);
    controller->loginWithWeixin();
    waitForReports(3);
    EXPECT_EQ(listener->reports[1].rfind("ok 02 ", 0), 0u);
    EXPECT_EQ(listener->reports[2], "fail 02");
}

TEST_F(ThirdPartySignIn, RepeatedWeixinAttemptsKeepOneObserverAndGoneListenersHearNothing) {
    std::string code = sandbox::issueWechatCode(*server, kBoundWeixin);
    sdk::WeChatAuth::scriptAnswer(sdk::WeChatAuthAnswer::authorized(code));
    sdk::WeChatAuth::setURLOpener(nullptr);  // WeChat has not come back yet
    controller->loginWithWeixin();
    controller->loginWithWeixin();
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(kWeixinLoginNotification), 1u);

    // One answer, one report.
    auto resp = std::make_shared<sdk::WeChatResponse>();
    resp->kind = sdk::WeChatResponse::Kind::Auth;
    resp->code = code;
    // The same response is delivered twice in a row. The first delivery ends the attempt, so the
    // second must find no observer and start no further exchange.
    fnd::NotificationCenter::defaultCenter().post(kWeixinLoginNotification, resp);
    fnd::NotificationCenter::defaultCenter().post(kWeixinLoginNotification, resp);
    waitForReports(1);
    EXPECT_EQ(listener->reports.size(), 1u);

    // A controller that goes away leaves no registration behind.
    controller->loginWithWeixin();
    controller.reset();
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(kWeixinLoginNotification), 0u);

    // A listener released before the exchange answers hears nothing.
    auto other = KXThirdPartyLoginController::create();
    auto shortLived = std::make_shared<AuthListener>();
    other->setDelegate(shortLived);
    other->loginWithWeixin();
    // The earlier code is spent, so the late answer needs a fresh one to get through the exchange.
    resp->code = sandbox::issueWechatCode(*server, kBoundWeixin);
    fnd::NotificationCenter::defaultCenter().post(kWeixinLoginNotification, resp);
    // Released while the exchange is still running. Waiting until no HTTP call is live makes sure
    // its answer reaches a controller whose listener is gone.
    shortLived.reset();
    EXPECT_TRUE(runUntil([] { return net::HttpClient::shared().liveCount() == 0; }));
}
