/*
 * Drives password sign-in, password recovery, password change and real-name registration against
 * the test server held by the fixture. Each test fills a request object, sends it with
 * sendAndWait, then checks both ends: the typed reply the app would see, and what the server
 * recorded as fields, stored password or session. The tests rely on seeded members such as
 * "100861" and "100862" with the password "vt123456". Order matters inside a test, because stored
 * tokens, issued codes and changed passwords carry over from one step to the next.
 */
#include <vector>

#include "HttpKit/Login/KXLoginRequest.h"
#include "HttpKit/Login/KXSignoutRequest.h"
#include "HttpKit/User/KXForGetRequest.h"
#include "HttpKit/User/KXGetUserInfoRequest.h"
#include "HttpKit/User/KXModifyPasswordRequest.h"
#include "HttpKit/User/KXNewPassWordRequest.h"
#include "HttpKit/User/KXRealNameConfirmReq.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "support/AppTestEnv.h"

class PasswordAndRecord : public AppTestEnv {
protected:
    // Hands back the raw outcome and asserts nothing, so the same helper serves accepted and
    // refused sign-ins; the caller decides which status it expects.
    std::shared_ptr<SentOutcome> passwordSignIn(const std::string& name, const std::string& password) {
        auto req = KXLoginRequest::create();
        req->loginName = name;
        req->password = password;
        return sendAndWait(req);
    }
};

TEST_F(PasswordAndRecord, PasswordSignInByPhoneOrCardNumber) {
    struct Case {
        std::string name, password;
        int64_t status;
        std::optional<std::string> userId, suggestMsg;
    };
    // A set userId marks a row that must succeed and sends it through the token checks;
    // std::nullopt marks a refusal, which must carry no userInfo. A wrong password and an unknown
    // phone share one message, so a reply does not tell which of the two was wrong.
    std::vector<Case> cases = {
        {"13800138000", "vt123456", 200, "100861", std::nullopt},
        {"8800100862", "vt123456", 200, "100862", std::nullopt},
        {"13800138000", "vt1234567", 300, std::nullopt, "用户名或密码错误"},
        {"13000000000", "vt123456", 300, std::nullopt, "用户名或密码错误"},
        // A card of the stock never activated, with its initial password.
        {"880012345601", "card123456", -90010, std::nullopt, "该卡暂未激活"},
        {"880012345601", "wrong-pass", 300, std::nullopt, "用户名或密码错误"},
    };
    for (auto& c : cases) {
        auto out = passwordSignIn(c.name, c.password);
        auto reply = out->result.as<KXLoginResponse>();
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->status, c.status) << c.name;
        EXPECT_EQ(reply->suggestMsg, c.suggestMsg) << c.name;
        if (c.userId) {
            ASSERT_TRUE(reply->userInfo) << c.name;
            EXPECT_EQ(reply->userInfo->userId, c.userId) << c.name;
            // Looks the returned token up on the server, which shows that the token belongs to
            // this very member and not just that some token came back.
            EXPECT_EQ(server->members().userIdForToken(reply->userInfo->token.value_or("")), c.userId) << c.name;
        } else {
            EXPECT_FALSE(reply->userInfo) << c.name;
        }
    }
    // The password travels as typed, at the top level; no "data".
    auto rec = server->lastRequest("/user/loginUser.action");
    ASSERT_TRUE(rec);
    // The loop leaves its last row as the latest request, so these values belong to the
    // "wrong-pass" row. Adding a row at the end of the table means changing them too.
    EXPECT_EQ(rec->field("loginName"), "880012345601");
    EXPECT_EQ(rec->field("password"), "wrong-pass");
    EXPECT_FALSE(rec->hasField("checkCode"));
    EXPECT_FALSE(rec->hasField("data"));
}

TEST_F(PasswordAndRecord, RecoverySetsANewPasswordWithTheRightCodeOnly) {
    signIn("100862");
    auto first = KXForGetRequest::create();
    first->phone_mob = "13000000000";
    // An unregistered number is read through error rather than through a typed reply, unlike the
    // refusals by status further down.
    EXPECT_EQ(sendAndWait(first)->error->domain, "该手机号码尚未注册");

    first->phone_mob = "13912345678";
    auto stepOne = sendAndWait(first);
    auto step1 = stepOne->result.as<KXForGetResponse>();
    ASSERT_TRUE(step1);
    EXPECT_EQ(step1->status, 200);
    EXPECT_EQ(step1->dic.value("phoneMob", ""), "13912345678");
    std::string code = smsCode("13912345678");

    auto second = KXNewPassWordRequest::create();
    second->phone_mob = step1->dic.value("phoneMob", "");
    // Guarantees a wrong code whatever the server issued: if the real code happens to be "123123",
    // "321321" is sent, otherwise "123123".
    second->phone_code = code == "123123" ? "321321" : "123123";
    second->newpassword = "newpass88";
    auto refused = sendAndWait(second)->result.as<KXNewPassWordResponse>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 300);
    EXPECT_TRUE(sandbox::memberPasswordIs(*server, "100862", "vt123456"));

    // The same request object goes out again with just the code replaced, so this also shows that
    // one refused attempt does not use up the code.
    second->phone_code = code;
    EXPECT_EQ(sendAndWait(second)->result.as<KXNewPassWordResponse>()->status, 200);
    EXPECT_EQ(sent("/user/findPasswordSecond.action", "mobile"), "13912345678");
    EXPECT_EQ(sent("/user/findPasswordSecond.action", "newPassword"), "newpass88");
    EXPECT_TRUE(sandbox::memberPasswordIs(*server, "100862", "newpass88"));
    // The old session ends; the member signs in again with the new password.
    EXPECT_FALSE(server->members().userIdForToken(KXUserInfo::storedToken().value_or("")));
    EXPECT_EQ(passwordSignIn("13912345678", "vt123456")->result.response->status, 300);
    EXPECT_EQ(passwordSignIn("13912345678", "newpass88")->result.response->status, 200);
}

TEST_F(PasswordAndRecord, ChangeNeedsTheOldPasswordAndKeepsTheSession) {
    auto user = signIn("100861");
    auto req = KXModifyPasswordRequest::create();
    req->user_id = user->userId;
    req->password_old = "not-the-old";
    req->password_new = "changed66";
    auto refused = sendAndWait(req)->result.as<KXModifyPasswordRespone>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 300);
    EXPECT_EQ(refused->suggestMsg, "旧密码不正确");

    // The wrong old password was refused with 300 above; this second request differs from the
    // first in password_old alone.
    req = KXModifyPasswordRequest::create();
    req->user_id = user->userId;
    req->password_old = "vt123456";
    req->password_new = "changed66";
    auto ok = sendAndWait(req)->result.as<KXModifyPasswordRespone>();
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_TRUE(ok->success);
    EXPECT_EQ(ok->msg, "修改成功");
    EXPECT_EQ(sent("/user/modifyPassword.action", "userId"), "100861");
    EXPECT_TRUE(sandbox::memberPasswordIs(*server, "100861", "changed66"));
    // Unlike recovery, which ends the session, a change leaves the stored token valid for the same
    // member.
    EXPECT_EQ(server->members().userIdForToken(KXUserInfo::storedToken().value_or("")), "100861");
}

TEST_F(PasswordAndRecord, RealNameRegistrationSendsItsDataOnlyForAStoredMember) {
    auto anonymous = KXRealNameConfirmReq::create();
    anonymous->realName = "赵敏";
    anonymous->certificateNumber = "11010519491231002X";
    // This must run before signIn below: both fields are filled, yet without a stored member the
    // whole "data" object is left out.
    EXPECT_FALSE(anonymous->getJsonDictionary()->contains("data"));

    signIn("100863");
    struct Case {
        std::string number;
        int64_t status;
    };
    // The two numbers differ in their last character alone, 1 against X, so the refusal hangs on
    // that character. The accepted number goes second, so the data compared after the loop is its
    // own.
    for (auto c : {Case{"110105194912310021", 300}, Case{"11010519491231002X", 200}}) {
        auto req = KXRealNameConfirmReq::create();
        req->realName = "赵敏";
        req->certificateNumber = c.number;
        auto reply = sendAndWait(req)->result.response;
        ASSERT_TRUE(reply) << c.number;
        EXPECT_EQ(reply->status, c.status) << c.number;
    }
    // The comparison is on the raw text, so the order of the keys counts as well. The test never
    // sets certificateCode; the request supplies "01" itself.
    EXPECT_EQ(
        sent("/user/authentication.action", "data"),
        R"({"userId":"100863","certificateCode":"01","certificateNumber":"11010519491231002X","realName":"赵敏"})");
    auto record = *server->members().record("100863");
    EXPECT_EQ(record["idAuthentication"], "1");
    EXPECT_EQ(record["realName"], "赵敏");
}
