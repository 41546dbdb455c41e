#include "SandboxTestSupport.h"

namespace sandboxtest {

class MemberTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        server->route(
            "POST", "/test/whoami.action",
            [](const sandbox::Context& ctx) {
                return sandbox::Context::ok({{"userId", ctx.userId}, {"member", ctx.member.value_or(nullptr)}});
            },
            sandbox::RouteOptions::memberOnly());
    }
};

TEST_F(MemberTest, TokenDecidesTheMemberWhateverUserIdTheClientSends) {
    std::string token = server->createSession("100861");
    EXPECT_EQ(token.size(), 32u);
    // signedEnvelope also sends "userId" 100862, a claim the server must ignore.
    Json reply = parse(postSigned("/test/whoami.action", token));
    ASSERT_EQ(reply["status"], "200");
    EXPECT_EQ(reply["data"]["userId"], "100861");
    EXPECT_EQ(reply["data"]["member"]["realName"], "张伟");
    EXPECT_EQ(reply["data"]["member"]["userLogo"]["imageUrl"], server->baseUrl() + "/images/portrait/100861_");

    Json cart = parse(postSigned("/cart/countUserCartQuantity.action", token));
    EXPECT_EQ(cart["status"], "200");
    EXPECT_EQ(cart["data"]["totalQuantity"], "3");

    server->setCartQuantity("100861", 7);
    EXPECT_EQ(parse(postSigned("/cart/countUserCartQuantity.action", token))["data"]["totalQuantity"], "7");
}

TEST_F(MemberTest, WithoutALiveTokenTheMemberIsSignedInElsewhere) {
    std::string revoked = server->createSession("100862");
    server->revokeSession(revoked);
    std::string live = server->createSession("100862");
    struct Case {
        const char* name;
        std::string token;
        const char* message;
    };
    const Case cases[] = {
        {"unknown token", "0123456789abcdef0123456789abcdef", "您的账号已在其他设备登录"},
        {"revoked token", revoked, "您的账号已在其他设备登录"},
        {"no token", "", "请先登录"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* path : {"/test/whoami.action", "/cart/countUserCartQuantity.action"}) {
            Json reply = parse(postSigned(path, c.token));
            if (c.token.empty() && std::string(path) == "/cart/countUserCartQuantity.action") {
                // A visitor's cart count is asked too (the mine tab shows it signed out): none.
                EXPECT_EQ(reply["status"], "200");
                EXPECT_EQ(reply["data"]["totalQuantity"], "0");
                continue;
            }
            EXPECT_EQ(reply["status"], "-1");
            EXPECT_EQ(reply["error_msg"]["msg"], c.message);
        }
    }
    EXPECT_EQ(parse(postSigned("/test/whoami.action", live))["data"]["userId"], "100862");
}

TEST_F(MemberTest, StoreHoldsTheFixtureMembers) {
    auto ids = server->members().userIds();
    ASSERT_GE(ids.size(), 3u);
    auto paid = server->members().record("100861");
    ASSERT_TRUE(paid);
    EXPECT_EQ((*paid)["userLevel"], "1");
    EXPECT_EQ((*paid)["memberCardNumber"], "8800100861");
    auto byPhone = server->members().recordByPhone("13912345678");
    ASSERT_TRUE(byPhone);
    EXPECT_EQ((*byPhone)["userLevel"], "0");
    EXPECT_FALSE(server->members().record("999999"));
    EXPECT_THROW(server->createSession("999999"), std::invalid_argument);

    // Tests may add their own.
    server->members().put(
        {{"userId", "300001"}, {"mobilePhone", "13500000001"}, {"realName", "赵敏"}, {"userLevel", "1"}});
    std::string token = server->createSession("300001");
    EXPECT_EQ(*server->members().userIdForToken(token), "300001");
}

}  // namespace sandboxtest
