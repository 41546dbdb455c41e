/*
 * Tests the sign-in service and the start of a session without any screens. The first fixture
 * wraps the service's callbacks in helpers that run until an answer arrives and return it as a
 * value, while a list records each change of the busy state. The usual path is check, send code,
 * sign in: the check's result is remembered per phone and goes out as the sign-in's login flag.
 * The second fixture hands member records straight to the session start and checks what is saved,
 * who is told and which exit comes back.
 */
#include <vector>

#include "account/KXUserService.h"
#include "account/SessionStart.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "kit/AppShell.h"
#include "platform/foundation/UserDefaults.h"
#include "support/AppTestEnv.h"

// What a service operation answered.
struct ServiceAnswer {
    int calls = 0;
    bool flag = false;
    int result = 99;
    std::shared_ptr<KXUserInfo> member;
    std::optional<std::string> message;
};

class SignInService : public AppTestEnv {
protected:
    std::shared_ptr<KXUserService> service = KXUserService::create();
    // Holds the busy changes in order, so a test can compare the whole sequence and notice a
    // missing or extra one.
    std::vector<bool> busy;

    void SetUp() override {
        AppTestEnv::SetUp();
        service->busyChanged = [this](bool b) { busy.push_back(b); };
    }
    void TearDown() override {
        // The service is released while the test environment is still up.
        service.reset();
        AppTestEnv::TearDown();
    }

    // A false flag alone does not mean a new phone, as a failed check gives it too. A failure also
    // carries a message and leaves registeredStateForPhone at -1, where a new phone has 0.
    ServiceAnswer check(const std::string& phone) {
        ServiceAnswer a;
        service->checkUserIsRegisterdCallback(phone, [&a](bool registered, const std::optional<std::string>& m) {
            ++a.calls;
            a.flag = registered;
            a.message = m;
        });
        EXPECT_TRUE(runUntil([&] { return a.calls > 0; }));
        return a;
    }
    ServiceAnswer sendCode(const std::string& phone) {
        ServiceAnswer a;
        // The callback writes into a local, so the helper has to stay in this frame until the
        // answer is in.
        service->getExuserCodeWithPhoneCallback(phone, [&a](bool sent, const std::optional<std::string>& m) {
            ++a.calls;
            a.flag = sent;
            a.message = m;
        });
        EXPECT_TRUE(runUntil([&] { return a.calls > 0; }));
        return a;
    }
    ServiceAnswer signIn(const std::string& phone, const std::string& code,
                         const std::optional<std::string>& invite = std::nullopt) {
        ServiceAnswer a;
        // The login flag is whatever the service remembers of the phone: 1 or 0 after a check that
        // succeeded, -1 if none did. Tests that skip check() therefore sign in with -1.
        service->exuserLoginWithPhoneCheckCodeInvitationCodeLoginFlagCallback(
            phone, code, invite, service->registeredStateForPhone(phone),
            [&a](const std::shared_ptr<KXUserInfo>& m, const std::optional<std::string>& msg) {
                ++a.calls;
                a.member = m;
                a.message = msg;
            });
        EXPECT_TRUE(runUntil([&] { return a.calls > 0; }));
        return a;
    }
};

TEST_F(SignInService, RegisteredPhoneSignsInOnlyWithTheRightCode) {
    auto checked = check("13800138000");
    EXPECT_TRUE(checked.flag);
    EXPECT_FALSE(checked.message);
    // The data field is compared as exact text, so key order and number format count as well.
    EXPECT_EQ(sent("/user/experienceUserRegisterCheck.action", "data"), R"({"mobilephone":"13800138000"})");

    auto codeSent = sendCode("13800138000");
    EXPECT_TRUE(codeSent.flag);
    // The check ran before this too, yet there is only one pair: sending a code turns the busy
    // state on, the check does not.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    busy.clear();
    std::string code = smsCode("13800138000");
    EXPECT_EQ(code.size(), 6u);

    std::string wrong = code == "000000" ? "111111" : "000000";
    // The wrong attempt does not use the code up; the same code signs in right after it.
    auto refused = signIn("13800138000", wrong);
    EXPECT_FALSE(refused.member);
    EXPECT_EQ(refused.message, "验证码不正确");

    auto ok = signIn("13800138000", code);
    ASSERT_TRUE(ok.member);
    EXPECT_EQ(ok.member->userId, "100861");
    ASSERT_TRUE(ok.member->token);
    // Asks the server whose token it is, which shows that the session is really that member's.
    EXPECT_EQ(server->members().userIdForToken(*ok.member->token), "100861");
    // With no invitation given, the key is left out of the request altogether. The flag 1 comes
    // from the check at the start.
    EXPECT_EQ(sent("/user/experienceUserLogin.action", "data"),
              R"({"checkCode":")" + code + R"(","mobilephone":"13800138000","loginFlag":1})");
    // The screen is busy around each phone sign-in.
    EXPECT_EQ(busy, (std::vector<bool>{true, false, true, false}));
    // A used code does not sign in twice.
    EXPECT_EQ(signIn("13800138000", code).message, "验证码不正确");
}

TEST_F(SignInService, NewPhoneNeedsAnInvitationAndBecomesANewExperienceMember) {
    EXPECT_FALSE(check("13600001111").flag);
    EXPECT_EQ(service->registeredStateForPhone("13600001111"), 0);
    sendCode("13600001111");
    std::string code = smsCode("13600001111");
    // Refused only for the missing invitation, so the code remains good for the next try.
    EXPECT_EQ(signIn("13600001111", code).message, "请输入邀请码");

    auto ok = signIn("13600001111", code, "VT2026");
    ASSERT_TRUE(ok.member);
    EXPECT_EQ(ok.member->userLevel, 0);
    EXPECT_EQ(ok.member->mobilePhone, "13600001111");
    EXPECT_TRUE(service->isNewMember(*ok.member));

    // A member judged new goes to the gift page, with the points from the record as the amount on
    // its card.
    auto out = service->startSession(ok.member);
    EXPECT_EQ(out.exit, SessionStart::Exit::GiftPage);
    EXPECT_EQ(out.cashCard, ok.member->points);
    EXPECT_TRUE(out.needClearCache);
}

TEST_F(SignInService, ExpiredCodeIsRefused) {
    sendCode("13800138000");
    std::string code = smsCode("13800138000");
    // Makes the stored codes older instead of moving the clock, to one second past their lifetime.
    sandbox::ageSmsCodes(*server, sandbox::kSmsCodeLifetimeSeconds + 1);
    EXPECT_EQ(signIn("13800138000", code).message, "验证码已过期，请重新获取");

    // The simulator reads the same log over HTTP; the app's replies never carry it.
    std::optional<fnd::Value> log;
    net::HttpRequest get;
    get.url = server->baseUrl() + "/sandbox/sms";
    auto task = net::HttpClient::shared().start(
        get, [&](const net::HttpResponse& r) { log = fnd::json::parse(r.body); },
        [&](const fnd::Error&) { log = fnd::Value(); });
    ASSERT_TRUE(runUntil([&] { return log.has_value(); }));
    ASSERT_TRUE(log->is_array() && !log->empty());
    EXPECT_EQ(log->back()["phone"], "13800138000");
    EXPECT_EQ(log->back()["code"], code);
    auto direct = KXExuserGetCodeRequest::create();
    direct->mobilephone = "13800138000";
    // The whole reply is searched for the code just sent, so it would be found under any key.
    auto reply = sendAndWait(direct)->result.response;
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->jsonDic.dump().find(smsCode("13800138000")), std::string::npos);
}

TEST_F(SignInService, CodeLifetimeRunsOnTheClockAppAndSandboxShare) {
    sendCode("13800138000");
    std::string code = smsCode("13800138000");
    // Nothing is aged on the server here; moving the shared clock must be enough to expire the
    // code. The second half stops 10 seconds short of the lifetime, and the code still works.
    clock->set(clock->now() + sandbox::kSmsCodeLifetimeSeconds + 1);
    EXPECT_EQ(signIn("13800138000", code).message, "验证码已过期，请重新获取");

    sendCode("13800138000");
    code = smsCode("13800138000");
    clock->set(clock->now() + sandbox::kSmsCodeLifetimeSeconds - 10);
    EXPECT_TRUE(signIn("13800138000", code).member);
}

TEST_F(SignInService, FailedRegistrationCheckIsAFailureNeverANewPhone) {
    struct Case {
        const char* name;
        sandbox::Scripted scripted;
        std::string message;
    };
    // Only the server's refusal passes its own message on; the other three cases end in fixed
    // texts. Whatever the cause, the phone's state must be -1, because 0 would treat it as new.
    std::vector<Case> cases = {
        {"success status other than 200", sandbox::Scripted::withJson({{"status", "0"}, {"data", "0"}}),
         "请求失败, 请稍后再试"},
        {"server refusal", sandbox::Scripted::reply("500", "系统繁忙"), "系统繁忙"},
        {"not JSON", sandbox::Scripted::raw("<html/>"), "服务器请求异常"},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常"},
    };
    for (auto& c : cases) {
        server->script("/user/experienceUserRegisterCheck.action", c.scripted, 1);
        auto a = check("13600002222");
        EXPECT_FALSE(a.flag) << c.name;
        EXPECT_EQ(a.message, c.message) << c.name;
        EXPECT_EQ(service->registeredStateForPhone("13600002222"), -1) << c.name;
    }
}

// Both checks start before either is answered. Only the second callback runs, and the first phone
// stays at -1, although the server knows it as registered.
TEST_F(SignInService, SecondCheckCancelsTheFirstWithoutAnAnswer) {
    std::vector<std::string> answers;
    service->checkUserIsRegisterdCallback("13800138000", [&](bool r, const std::optional<std::string>&) {
        answers.push_back(std::string("first:") + (r ? "1" : "0"));
    });
    service->checkUserIsRegisterdCallback("13600003333", [&](bool r, const std::optional<std::string>&) {
        answers.push_back(std::string("second:") + (r ? "1" : "0"));
    });
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, (std::vector<std::string>{"second:0"}));
    EXPECT_EQ(service->registeredStateForPhone("13600003333"), 0);
    EXPECT_EQ(service->registeredStateForPhone("13800138000"), -1);
}

TEST_F(SignInService, SignInReplyTakesTheSessionFromItsLoginResult) {
    fnd::Value user = *server->member("100862");
    // A decoy: if the reply fell back on the user record, this token would turn up in the results
    // below.
    user["token"] = "token-of-the-record";
    struct Case {
        const char* name;
        fnd::Value data;
        std::optional<std::string> token, userId;
    };
    std::vector<Case> cases = {
        {"login result token wins",
         {{"loginResult", {{"userId", "100862"}, {"token", "tok-1"}}}, {"user", user}},
         "tok-1",
         "100862"},
        {"no login result: no token, no member id", {{"user", user}}, std::nullopt, std::nullopt},
    };
    for (auto& c : cases) {
        server->script("/user/experienceUserLogin.action",
                       sandbox::Scripted::withJson({{"status", "200"}, {"data", c.data}}), 1);
        // Sent without the service, so the test sees the parsed reply before the service can
        // refuse it.
        auto req = KXExuserLoginRequest::create();
        auto out = sendAndWait(req);
        auto reply = out.get()->result.as<KXExuserLoginResponse>();
        ASSERT_TRUE(reply && reply->userinfo) << c.name;
        EXPECT_EQ(reply->userinfo->token, c.token) << c.name;
        EXPECT_EQ(reply->userinfo->userId, c.userId) << c.name;
    }
    // The service never hands a record that cannot hold a session to its caller.
    server->script("/user/experienceUserLogin.action",
                   sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"user", user}}}}), 1);
    auto a = signIn("13912345678", "123456");
    EXPECT_FALSE(a.member);
    EXPECT_EQ(a.message, SessionStart::kRefusedMessage);
}

class SessionStartTest : public AppTestEnv {
protected:
    // Builds a real sandbox member's record but sets the token by hand, so a test can also leave
    // it out or make it empty.
    std::shared_ptr<KXUserInfo> record(const std::string& userId, std::optional<std::string> token) {
        auto r = KXUserInfo::initWithDictionary(*server->member(userId));
        r->token = std::move(token);
        return r;
    }
};

TEST_F(SessionStartTest, RunsInOrderAndLeavesByTheFirstExitThatApplies) {
    struct Case {
        const char* name;
        std::optional<std::string> storedPhone;
        bool newMember;
        SessionStart::Exit exit;
        bool needClearCache;
    };
    const std::string phone = "13912345678";
    // Being new is looked at before the phone: a new member with the same phone still gets the
    // gift page. needClearCache is true only on that exit, and only when the stored phone is not
    // the member's.
    std::vector<Case> cases = {
        {"new member, no phone stored", std::nullopt, true, SessionStart::Exit::GiftPage, true},
        {"new member, same phone", phone, true, SessionStart::Exit::GiftPage, false},
        {"same phone", phone, false, SessionStart::Exit::DismissSignIn, false},
        {"other phone", std::string("13800138000"), false, SessionStart::Exit::RebuildRoot, false},
        {"no phone stored", std::nullopt, false, SessionStart::Exit::RebuildRoot, false},
    };
    auto& defaults = fnd::UserDefaults::standard();
    for (auto& c : cases) {
        // The rounds share the defaults, and the previous one has just saved a session there.
        defaults.remove(kPhoneNumber);
        defaults.remove(kUserInfo);
        defaults.setBool(kIsLogin, false);
        if (c.storedPhone) defaults.setString(kPhoneNumber, *c.storedPhone);
        // What the application sees when it is told of the sign-in.
        bool told = false;
        // The checks run inside the observer because order matters: the flag, phone, record and
        // token must all be saved before the notice goes out, as its receivers read them.
        auto token = fnd::NotificationCenter::defaultCenter().addObserver(kLoginSuccNotification, [&](auto&) {
            told = true;
            EXPECT_TRUE(defaults.boolean(kIsLogin));
            EXPECT_EQ(defaults.string(kPhoneNumber), phone);
            auto stored = KXUserInfo::getUserInfo();
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->userId, "100862");
            EXPECT_EQ(KXUserInfo::storedToken(), "session-1");
        });
        auto out = SessionStart::start(record("100862", "session-1"), c.newMember, std::string("80"));
        EXPECT_TRUE(told) << c.name;
        EXPECT_EQ(out.exit, c.exit) << c.name;
        EXPECT_EQ(out.needClearCache, c.needClearCache) << c.name;
        if (c.exit == SessionStart::Exit::GiftPage) {
            EXPECT_EQ(out.cashCard, "80") << c.name;
        }
    }
}

TEST_F(SessionStartTest, NeverSavesASessionWithoutRecordOrToken) {
    auto& defaults = fnd::UserDefaults::standard();
    // The three unusable inputs are no record, a record without a token and one with an empty
    // token. Both ways to start must refuse each of them and leave no flag, no record and no
    // notice, even for a new member with an amount.
    for (auto r : {std::shared_ptr<KXUserInfo>(), record("100862", std::nullopt), record("100862", std::string())}) {
        defaults.setBool(kIsLogin, false);
        int told = 0;
        auto token =
            fnd::NotificationCenter::defaultCenter().addObserver(kLoginSuccNotification, [&](auto&) { ++told; });
        for (auto out : {SessionStart::start(r, true, std::string("2000")), SessionStart::startShort(r)}) {
            EXPECT_EQ(out.exit, SessionStart::Exit::Refused);
            EXPECT_EQ(out.message, SessionStart::kRefusedMessage);
        }
        EXPECT_EQ(told, 0);
        EXPECT_FALSE(defaults.boolean(kIsLogin));
        EXPECT_FALSE(defaults.data(kUserInfo));
    }
}

TEST_F(SessionStartTest, ShortFormRebuildsTheRootWithoutThePhoneTest) {
    // Records the calls in order, so the test can tell that the root is rebuilt first, with
    // animation, and the transition comes after it.
    struct RecordingShell : AppShell {
        std::vector<std::string> calls;
        void loadContentView(bool animated) override { calls.push_back(animated ? "root:YES" : "root:NO"); }
        void showStarAnimation() override { calls.push_back("transition"); }
    };
    auto shell = std::make_shared<RecordingShell>();
    AppShell::setShared(shell);
    // The same phone as before: the short form rebuilds the root all the same.
    fnd::UserDefaults::standard().setString(kPhoneNumber, "13912345678");
    // With this stored phone, start() would answer DismissSignIn for a member who is not new.
    auto out = KXUserService::create()->updateLoginStatusWithUserInfo(record("100862", "s-2"));
    EXPECT_EQ(out.exit, SessionStart::Exit::RebuildRoot);
    EXPECT_TRUE(fnd::UserDefaults::standard().boolean(kIsLogin));
    EXPECT_EQ(KXUserInfo::storedToken(), "s-2");
    EXPECT_EQ(shell->calls, (std::vector<std::string>{"root:YES", "transition"}));
    // The shared shell is global, so it is cleared for the tests that follow.
    AppShell::setShared(nullptr);
}
