#include <vector>

#include "HttpKit/AccountTestEnv.h"
#include "HttpKit/Login/KXLoginRequest.h"
#include "HttpKit/User/KXGetUserInfoRequest.h"
#include "HttpKit/User/KXPasswordRequests.h"
#include "account/GiftPageFlow.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/UserDefaults.h"

class PasswordAndRecord : public AccountTestEnv {
protected:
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
            EXPECT_EQ(server->members().userIdForToken(reply->userInfo->token.value_or("")), c.userId) << c.name;
        } else {
            EXPECT_FALSE(reply->userInfo) << c.name;
        }
    }
    // The password travels as typed, at the top level; no "data".
    auto rec = server->lastRequest("/user/loginUser.action");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->field("loginName"), "880012345601");
    EXPECT_EQ(rec->field("password"), "wrong-pass");
    EXPECT_FALSE(rec->hasField("checkCode"));
    EXPECT_FALSE(rec->hasField("data"));
}

TEST_F(PasswordAndRecord, RecoverySetsANewPasswordWithTheRightCodeOnly) {
    signIn("100862");
    auto first = KXForGetRequest::create();
    first->phone_mob = "13000000000";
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
    second->phone_code = code == "123123" ? "321321" : "123123";
    second->newpassword = "newpass88";
    auto refused = sendAndWait(second)->result.as<KXNewPassWordResponse>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 300);
    EXPECT_TRUE(sandbox::memberPasswordIs(*server, "100862", "vt123456"));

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
    EXPECT_EQ(server->members().userIdForToken(KXUserInfo::storedToken().value_or("")), "100861");
}

TEST_F(PasswordAndRecord, RealNameRegistrationSendsItsDataOnlyForAStoredMember) {
    auto anonymous = KXRealNameConfirmReq::create();
    anonymous->realName = "赵敏";
    anonymous->certificateNumber = "11010519491231002X";
    EXPECT_FALSE(anonymous->getJsonDictionary()->contains("data"));

    signIn("100863");
    struct Case {
        std::string number;
        int64_t status;
    };
    for (auto c : {Case{"110105194912310021", 300}, Case{"11010519491231002X", 200}}) {
        auto req = KXRealNameConfirmReq::create();
        req->realName = "赵敏";
        req->certificateNumber = c.number;
        auto reply = sendAndWait(req)->result.response;
        ASSERT_TRUE(reply) << c.number;
        EXPECT_EQ(reply->status, c.status) << c.number;
    }
    EXPECT_EQ(
        sent("/user/authentication.action", "data"),
        R"({"userId":"100863","certificateCode":"01","certificateNumber":"11010519491231002X","realName":"赵敏"})");
    auto record = *server->members().record("100863");
    EXPECT_EQ(record["idAuthentication"], "1");
    EXPECT_EQ(record["realName"], "赵敏");
}

TEST_F(PasswordAndRecord, SignOutEndsTheSessionAndTheRecordRefreshKeepsTheToken) {
    auto user = signIn("100862");
    // The gift page refreshes the stored record from the server.
    server->members().put(
        fnd::Value{{"userId", "100862"}, {"points", "1080"}, {"mobilePhone", "13912345678"}, {"userLevel", "1"}});
    auto flow = GiftPageFlow::create();
    std::vector<bool> indicator;
    flow->loadingIndicator = [&](bool v) { indicator.push_back(v); };
    std::shared_ptr<KXUserInfo> refreshed;
    flow->refreshed = [&](const std::shared_ptr<KXUserInfo>& r) { refreshed = r; };
    flow->updateUserInfo();
    ASSERT_TRUE(runUntil([&] { return refreshed != nullptr; }));
    EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
    EXPECT_EQ(sent("/user/queryUserInfo.action", "userId"), "100862");
    auto stored = KXUserInfo::getUserInfo();
    EXPECT_EQ(stored->points, "1080");
    EXPECT_EQ(stored->userLevel, 1);
    EXPECT_EQ(stored->token, user->token);

    auto out = KXSignoutRequest::create();
    auto reply = sendAndWait(out)->result.as<KXSignoutResponse>();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(sentHas("/user/userLogout.action", "cardNumber"));
    EXPECT_FALSE(server->members().userIdForToken(user->token.value_or("")));

    // A revoked session no longer reads the record: the refresh leaves it as it was,
    // the request layer prompts for sign-in and the indicator still goes away.
    refreshed.reset();
    seam->calls.clear();
    flow->updateUserInfo();
    EXPECT_TRUE(runUntil([&] { return indicator.size() == 4; }));
    EXPECT_EQ(indicator, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(seam->calls, (std::vector<std::string>{"loginOther:YES", "dismiss"}));
    EXPECT_FALSE(refreshed);
    EXPECT_EQ(KXUserInfo::getUserInfo()->points, "1080");
}

TEST_F(PasswordAndRecord, RecordRefreshAfterALocalSignOutSavesNothing) {
    signIn("100862");
    auto flow = GiftPageFlow::create();
    bool waiting = true;
    flow->loadingIndicator = [&](bool v) { waiting = v; };
    bool refreshed = false;
    flow->refreshed = [&](const std::shared_ptr<KXUserInfo>&) { refreshed = true; };
    flow->updateUserInfo();
    // The member signs out locally while the record is on its way.
    auto& defaults = fnd::UserDefaults::standard();
    defaults.remove(kUserInfo);
    defaults.setBool(kIsLogin, false);
    KXUserInfo::setStoredToken(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !waiting; }));
    EXPECT_FALSE(refreshed);
    EXPECT_FALSE(defaults.boolean(kIsLogin));
    EXPECT_FALSE(defaults.data(kUserInfo));
}

TEST_F(PasswordAndRecord, RecordRefreshWithoutAStoredMemberSendsNothing) {
    auto flow = GiftPageFlow::create();
    flow->updateUserInfo();
    EXPECT_FALSE(flow->request);
    EXPECT_FALSE(KXGetUserInfoRequest::create()->getJsonDictionary()->contains("userId"));
}

TEST(GiftPageFlow, LeavesByTheFirstRuleThatApplies) {
    using Exit = GiftPageFlow::PopExit;
    struct Case {
        bool needClearCache, buyCard;
        std::optional<size_t> upgradeIndex;
        Exit exit;
    };
    for (auto c : {Case{true, true, 2, Exit::RebuildRoot}, Case{false, true, std::nullopt, Exit::PopToRoot},
                   Case{false, false, 2, Exit::PopToRoot}, Case{false, false, 0, Exit::Dismiss},
                   Case{false, false, std::nullopt, Exit::Dismiss}})
        EXPECT_EQ(GiftPageFlow::popExit(c.needClearCache, c.buyCard, c.upgradeIndex), c.exit);
    EXPECT_EQ(GiftPageFlow::cashText(std::string("2000")), "￥2000");
    EXPECT_EQ(GiftPageFlow::cashText(std::nullopt), "￥");
}
