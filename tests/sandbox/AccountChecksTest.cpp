// What the sandbox checks of sign-in as the club's servers must: codes and passwords that cannot
// be guessed, sessions that end, purchases only for a phone whose code was checked.
#include "SandboxTestSupport.h"
#include "sandbox/lib/routes/Account.h"

#include <openssl/evp.h>

#include <atomic>
#include <cmath>

namespace sandboxtest {

// Drives the sandbox server's account forms on a clock that the tests move by hand, so that a
// minute's wait or a thirty-day session passes at once. SetUp starts the clock at the present time
// and hands the server a callback that reads it, and post signs each request with the same clock,
// so the two agree after every advance. The sign-in and code helpers build on post, and the tests
// compare the status or the message of the replies, down to the minutes a refusal names.
class AccountChecksTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // Milliseconds become seconds, the unit advance adds in; post multiplies by 1000 again for
        // its stamp.
        clock = std::stod(nowMillis()) / 1000;
        server->setClock([this] { return clock.load(); });
    }

    // A form POST whose envelope and headers are signed at the sandbox's time.
    Json post(const std::string& path, const Fields& extra, const std::string& data = "{}",
              const std::string& token = "", const std::string& imei = "f3b1c0de5a7e4d2b9c8a6e4f2d0b1a39") {
        // Rounded, not cut off: a product such as 1000.9999 must give 1001.
        std::string stamp = std::to_string(static_cast<long long>(std::llround(clock.load() * 1000)));
        Fields f = signedEnvelope(settings, token, data, imei, stamp);
        // Set after the envelope is made, so signedEnvelope does not see these fields.
        for (const auto& [k, v] : extra) setField(f, k, v);
        return parse(postForm(path, f, installationHeaders(settings, imei, stamp)));
    }
    void advance(double seconds) { clock = clock.load() + seconds; }

    Json sendLoginCode(const std::string& phone) {
        return post("/user/experienceUserLoginSendSMS.action", {}, Json{{"mobilephone", phone}}.dump());
    }
    Json signInByCode(const std::string& phone, const std::string& code, const std::string& imei = "device-a") {
        return post("/user/experienceUserLogin.action", {},
                    Json{{"mobilephone", phone}, {"checkCode", code}, {"invitationCode", "VT2026"}}.dump(), "", imei);
    }
    Json signInByPassword(const std::string& name, const std::string& password, const std::string& imei = "device-a") {
        return post("/user/loginUser.action", {{"loginName", name}, {"password", password}}, "{}", "", imei);
    }
    // The default covers a missing msg only; error_msg itself must be in the reply, since a lookup
    // in a const object cannot add it.
    static std::string messageOf(const Json& reply) { return reply["error_msg"].value("msg", std::string()); }

    // In seconds. Atomic because the server's callback may read it on another thread while a test
    // moves it.
    std::atomic<double> clock{0};
};

TEST_F(AccountChecksTest, ACodeIsVoidAfterFiveWrongTries) {
    const std::string phone = "13700000001";
    ASSERT_EQ(sendLoginCode(phone)["status"], "200");
    std::string code = *sandbox::lastSmsCode(*server, phone);
    // The wrong code must differ from the one sent, or the first try would sign in whenever that
    // was 000000.
    std::string wrong = code == "000000" ? "111111" : "000000";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(messageOf(signInByCode(phone, wrong)), "验证码不正确") << i;
    // The sixth try carries the right code, so its refusal shows the code is void and not merely
    // mismatched.
    EXPECT_EQ(messageOf(signInByCode(phone, code)), "验证码错误次数过多，请重新获取");

    advance(60);
    ASSERT_EQ(sendLoginCode(phone)["status"], "200");
    EXPECT_EQ(signInByCode(phone, *sandbox::lastSmsCode(*server, phone))["status"], "200");
}

TEST_F(AccountChecksTest, APhoneIsSentOneCodeAMinuteAndTenAnHour) {
    const std::string phone = "13700000002";
    ASSERT_EQ(sendLoginCode(phone)["status"], "200");
    EXPECT_EQ(messageOf(sendLoginCode(phone)), "验证码发送太频繁，请1分钟后再试");
    // Every purpose counts towards the phone's rate.
    EXPECT_EQ(messageOf(post("/user/thirdpartyUserRegisterSendSMS.action", {}, Json{{"mobilephone", phone}}.dump())),
              "验证码发送太频繁，请1分钟后再试");
    EXPECT_EQ(sendLoginCode("13700000003")["status"], "200") << "another phone is not held up";
    // Nine more sends, 61 seconds apart, make ten for this phone, at 0, 61 and so on up to 549
    // seconds.
    for (int i = 1; i < 10; ++i) {
        advance(61);
        ASSERT_EQ(sendLoginCode(phone)["status"], "200") << i;
    }
    // At 610 seconds the minute's wait is over, so only the hourly limit can refuse this one.
    advance(61);
    EXPECT_EQ(messageOf(sendLoginCode(phone)), "验证码发送次数过多，请1小时后再试");
    // At 4210 seconds even the tenth send, at 549, is more than an hour old.
    advance(3600);
    EXPECT_EQ(sendLoginCode(phone)["status"], "200");
    // Ten sends and the last one for this phone, and one for the other, make 12; the three refused
    // are not in the log.
    EXPECT_EQ(sandbox::smsLog(*server).size(), 12u) << "refused sends send nothing";
}

TEST_F(AccountChecksTest, TenWrongPasswordsLockTheAccountForAQuarterOfAnHour) {
    struct Case {
        const char* name;
        std::function<Json(const std::string&)> attempt;
        const char* right;
        const char* wrongMessage;
    } cases[] = {
        {"member sign-in", [&](const std::string& p) { return signInByPassword("13800138000", p); }, "vt123456",
         "用户名或密码错误"},
        {"card check",
         [&](const std::string& p) {
             return post("/user/activateUserStepOne.action",
                         {{"memberCardNumber", "880012345601"}, {"memberCardPassword", p}});
         },
         "card123456", "卡号或密码错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each try has a different password, so it is the tries that count, not repeats of one
        // password.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(messageOf(c.attempt("wrong-" + std::to_string(i))), c.wrongMessage);
        EXPECT_EQ(messageOf(c.attempt(c.right)), "密码错误次数过多，请15分钟后再试");
        // 840 of the 900 seconds have passed, so the message must name the one minute left.
        advance(14 * 60);
        EXPECT_EQ(messageOf(c.attempt(c.right)), "密码错误次数过多，请1分钟后再试");
        // 901 seconds after the lock began. The refused try at 840 seconds has not prolonged it.
        advance(61);
        EXPECT_EQ(c.attempt(c.right)["status"], "200");
    }
}

TEST_F(AccountChecksTest, PasswordsAreKeptAsPbkdf2OfTheSetCost) {
    // The cost in the configuration file is checked apart from the test server's, whose entry
    // below shows 1000 rounds.
    EXPECT_EQ(sandbox::loadSettings(testsupport::sourceDir() / "config" /
                                    "development.json")["sandbox"]["passwordIterations"],
              600000);
    ASSERT_EQ(signInByPassword("13800138000", "vt123456")["status"], "200");
    Json entry = server->members().state("100861", "passwordHash");
    ASSERT_TRUE(entry.is_object());
    EXPECT_FALSE(entry.contains("pending"));
    EXPECT_EQ(entry["iterations"], 1000);
    std::string salt = entry["salt"];
    unsigned char out[32];
    std::string password = "vt123456";
    // The hash is worked out here independently of the server. The salt goes in as the characters
    // stored, without decoding, and the 32 bytes of output become 64 lowercase hex digits.
    PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      int(salt.size()), 1000, EVP_sha256(), sizeof out, out);
    std::string hex;
    char buf[3];
    for (unsigned char b : out) std::snprintf(buf, sizeof buf, "%02x", b), hex += buf;
    EXPECT_EQ(entry["hash"], hex);
    EXPECT_EQ(signInByPassword("13800138000", "vt123456")["status"], "200") << "the hashed entry verifies";
}

TEST_F(AccountChecksTest, SessionsEndWithTimeAPasswordChangeAndANewSignInOnTheDevice) {
    // A session lasts 30 days.
    std::string token = signInByPassword("13800138000", "vt123456", "device-a")["data"]["token"];
    Json cart = post("/cart/countUserCartQuantity.action", {}, "{}", token);
    EXPECT_EQ(cart["status"], "200");
    // Ten seconds short of the end; the next step lands ten seconds past it. The session ends
    // although it was used in between, so its 30 days run from the sign-in and not from the last
    // use.
    advance(30 * 86400 - 10);
    EXPECT_EQ(post("/cart/countUserCartQuantity.action", {}, "{}", token)["status"], "200");
    advance(20);
    EXPECT_EQ(post("/cart/countUserCartQuantity.action", {}, "{}", token)["status"], "-1");

    // Signing in again on a device ends the device's old session; other devices keep theirs.
    std::string first = signInByPassword("13800138000", "vt123456", "device-a")["data"]["token"];
    std::string other = signInByPassword("13800138000", "vt123456", "device-b")["data"]["token"];
    std::string second = signInByPassword("13800138000", "vt123456", "device-a")["data"]["token"];
    // These three requests carry post's default imei, not the device's own, so the answers depend
    // on the token alone.
    EXPECT_EQ(post("/cart/countUserCartQuantity.action", {}, "{}", first)["status"], "-1");
    EXPECT_EQ(post("/cart/countUserCartQuantity.action", {}, "{}", other)["status"], "200");
    EXPECT_EQ(post("/cart/countUserCartQuantity.action", {}, "{}", second)["status"], "200");

    // A password change ends every other session of the member.
    Json changed = post("/user/modifyPassword.action", {{"oldPassword", "vt123456"}, {"newPassword", "vt654321"}}, "{}",
                        second, "device-a");
    ASSERT_EQ(changed["status"], "200");
    // This token answered 200 just above, so the password change is what ended it.
    EXPECT_EQ(post("/cart/countUserCartQuantity.action", {}, "{}", other)["status"], "-1");
    EXPECT_EQ(post("/cart/countUserCartQuantity.action", {}, "{}", second)["status"], "200");
}

TEST_F(AccountChecksTest, TheOnePagePurchaseNeedsACheckedCode) {
    const std::string phone = "13700000004";
    Fields purchase{{"name", "林晓"},
                    {"phone", phone},
                    {"invitationCode", "VT2026"},
                    {"idCardType", "01"},
                    {"idCardNum", "110108198803074520"}};
    ASSERT_EQ(post("/order/buy_card_online_send_sms.action", {{"phoneMob", phone}})["status"], "200");
    // The code has been sent by now, so the refusal shows that sending alone does not open the
    // purchase.
    EXPECT_EQ(messageOf(post("/order/buy_card_online.action", purchase)), "请先验证手机号码")
        << "a code sent, not checked";
    Json checked =
        post("/order/buy_card_online_check_sms_code.action",
             {{"phoneMob", phone}, {"checkCode", *sandbox::lastSmsCode(*server, phone)}, {"invitationCode", "VT2026"}});
    ASSERT_EQ(checked["status"], "200");
    // The same fields as in the refused purchase; only the checked code has changed the answer.
    EXPECT_EQ(post("/order/buy_card_online.action", purchase)["status"], "200");
}

}  // namespace sandboxtest
