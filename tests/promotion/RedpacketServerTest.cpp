#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "sandbox/lib/Server.h"
#include "tests/promotion/RedpacketTestEnv.h"

// What the portal checks whatever the client sends.
class RedpacketServerTest : public RedpacketTestEnv {
protected:
    std::shared_ptr<SentOutcome> send(int64_t total, int64_t type, const std::string& phone, int64_t shares = 0) {
        auto req = KXSendRedpacketReq::create();
        req->total_amount = total;
        req->packet_type = shares ? 3 : 1;
        req->luck_quantity = shares;
        req->type = type;
        req->phone_num = phone;
        return sendAndWait(req);
    }
    std::string refusal(const std::shared_ptr<SentOutcome>& out) {
        return out->error ? out->error->domain : std::string("<accepted>");
    }
};

TEST_F(RedpacketServerTest, ASendIsRefusedUnlessTheBalanceAndTheReceiverAllowIt) {
    signIn("100861");
    struct Case {
        const char* name;
        int64_t total, type;
        std::string phone;
        int64_t shares;
        const char* refusal;
    };
    for (const Case& c : {Case{"over the balance", 1251, 1, "13600136000", 0, "您的现金券账户余额不足"},
                          Case{"no member", 10, 1, "13507550001", 0, "对方还不是会员，不能接收红包"},
                          Case{"to oneself", 10, 1, "13800138000", 0, "不能给自己发红包"},
                          Case{"by name", 10, 3, "李娜", 0, "请输入对方的手机号码"},
                          Case{"zero", 0, 1, "13600136000", 0, "现金券数不能为零！"},
                          Case{"51 shares", 100, 0, "", 51, "红包个数须在1到50个之间"},
                          Case{"shares above the total", 2, 0, "", 3, "每个红包至少1现金券"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(send(c.total, c.type, c.phone, c.shares)), c.refusal);
    }
    EXPECT_EQ(sandboxPoints("100861"), 1250);
    // The group's sender is the token's member whatever number the form names.
    EXPECT_EQ(refusal(send(1250, 0, "13600136000", 5)), "<accepted>");
    EXPECT_EQ(sandboxPoints("100861"), 0);
    EXPECT_EQ(sandboxPoints("100864"), 860);
}

TEST_F(RedpacketServerTest, APacketToOneFriendOpensForThatFriendOnlyAndOnce) {
    signIn("100861");
    auto out = send(20, 1, "13600136000");
    auto reply = out->result.as<KXSendRedpacketRep>();
    ASSERT_TRUE(reply);
    const std::string code = reply->packetInfo->code.value_or("");
    // The sender never learns the receive code; the friend finds it in the records.
    EXPECT_FALSE(reply->packetInfo->receive_code);
    signIn("100864");
    auto records = sendAndWait(KXGetRedpacketListReq::create())->result.as<KXGetRedpacketListResp>();
    ASSERT_TRUE(records && !records->packetList.empty());
    const auto& mine = records->packetList.front();
    EXPECT_EQ(mine->code.value_or(""), code);
    EXPECT_EQ(mine->status, 0);
    const std::string receiveCode = mine->receive_code.value_or("");
    ASSERT_FALSE(receiveCode.empty());

    signIn("200501");
    auto other = KXRecvRedpacketReq::create();
    other->code = receiveCode;
    EXPECT_EQ(refusal(sendAndWait(other)), "红包不存在");
    auto peek = KXGetRedpacketDetailReq::create();
    peek->code = code;
    EXPECT_EQ(refusal(sendAndWait(peek)), "红包不存在");

    signIn("100864");
    for (int64_t status : {200, 203}) {
        auto r = KXRecvRedpacketReq::create();
        r->code = receiveCode;
        auto got = sendAndWait(r);
        EXPECT_EQ(got->result.as<KXRecvRedpacketResp>()->status, status);
    }
    EXPECT_EQ(sandboxPoints("100864"), 880);
    EXPECT_EQ(sandboxPoints("100861"), 1230);
}

TEST_F(RedpacketServerTest, CouponsMovedSurviveARestart) {
    testsupport::TempDir state;
    auto restart = [&] {
        server->stop();
        auto file = testsupport::sourceDir() / "config" / "development.json";
        auto settings = sandbox::loadSettings(file);
        settings["sandbox"]["passwordIterations"] = 1000;
        server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
        server->keepStateIn(state.path());
        server->setClock([c = clock] { return c->now(); });
        server->start(0);
        fnd::Settings::shared().load(file, server->baseUrl());
        DVHttpManager::clean();
    };
    restart();
    signIn("100861");
    auto sentOut = send(50, 1, "13600136000");
    EXPECT_FALSE(sentOut->error) << sentOut->error->domain;
    restart();
    signIn("100861");
    // The balance the app reads comes back with the packet taken off.
    EXPECT_FALSE(sendAndWait(KXGetRedpacketSendListReq::create())->error);
    EXPECT_EQ(sandboxPoints("100861"), 1200);
    EXPECT_EQ(sandboxPoints("100864"), 860);
}
