/*
 * Sends requests straight to the sandbox portal and checks the rules it keeps by itself: balances,
 * receivers, unique codes, saved state, password guesses, expiry and masked numbers. send and
 * refusal turn a request into the portal's message or "<accepted>", and RedpacketGuessTest adds
 * makeGroup and open for group packets. Requests act for the member who signed in last, so signIn
 * calls set the viewpoint and their order matters. Most results are then confirmed by reading
 * balances from the sandbox, and time passes by moving the shared clock.
 */
#include <set>

#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "sandbox/lib/Server.h"
#include "tests/promotion/RedpacketTestEnv.h"

// What the portal checks whatever the client sends.
class RedpacketServerTest : public RedpacketTestEnv {
protected:
    // Any share count but 0 makes a group packet (packet_type 3); 0 makes one for a single friend
    // (1).
    std::shared_ptr<SentOutcome> send(int64_t total, int64_t type, const std::string& phone, int64_t shares = 0) {
        auto req = KXSendRedpacketReq::create();
        req->total_amount = total;
        req->packet_type = shares ? 3 : 1;
        req->luck_quantity = shares;
        req->type = type;
        req->phone_num = phone;
        return sendAndWait(req);
    }
    // The portal's message arrives as the error's domain, so this compares directly with the text
    // a member would read.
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
    // Several cases sit just past a limit: 1251 against a balance of 1250, 51 shares where 50 are
    // allowed, and 2 coupons for 3 shares, which could not give each share one.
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
    // None of the refused sends may have taken anything off the balance.
    EXPECT_EQ(sandboxPoints("100861"), 1250);
    // The group's sender is the token's member whatever number the form names.
    EXPECT_EQ(refusal(send(1250, 0, "13600136000", 5)), "<accepted>");
    // The whole 1250 may be spent, down to 0. The member whose number was given is neither charged
    // nor paid.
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
    // The list runs newest first, so the packet just sent stands at the front.
    const auto& mine = records->packetList.front();
    EXPECT_EQ(mine->code.value_or(""), code);
    EXPECT_EQ(mine->status, 0);
    const std::string receiveCode = mine->receive_code.value_or("");
    ASSERT_FALSE(receiveCode.empty());

    signIn("200501");
    auto other = KXRecvRedpacketReq::create();
    other->code = receiveCode;
    // Even the right receive code gets a stranger nowhere, and the answer is worded as if the
    // packet did not exist. Asking for the detail by the packet's code gives the same.
    EXPECT_EQ(refusal(sendAndWait(other)), "红包不存在");
    auto peek = KXGetRedpacketDetailReq::create();
    peek->code = code;
    EXPECT_EQ(refusal(sendAndWait(peek)), "红包不存在");

    signIn("100864");
    // The first opening answers 200 and the second 203. The reply is parsed in both cases, and the
    // balances below show that the repeat paid nothing.
    for (int64_t status : {200, 203}) {
        auto r = KXRecvRedpacketReq::create();
        r->code = receiveCode;
        auto got = sendAndWait(r);
        EXPECT_EQ(got->result.as<KXRecvRedpacketResp>()->status, status);
    }
    // 860 less the 35 her starter bills hold from her first sign-in, and the packet's 20.
    EXPECT_EQ(sandboxPoints("100864"), 845);
    EXPECT_EQ(sandboxPoints("100861"), 1230);
}

TEST_F(RedpacketServerTest, PacketsSentWithinOneSecondEachGetTheirOwnCode) {
    // A fixed draw: the four random digits after the second meet again within these 250 sends.
    server->randomness().seed(7);
    signIn("100861");
    std::set<std::string> codes;
    for (int i = 0; i < 250; ++i) {
        auto req = KXSendRedpacketReq::create();
        req->total_amount = 1;
        req->packet_type = 1;
        req->type = 1;
        req->phone_num = "13600136000";
        req->greetings = "第" + std::to_string(i + 1) + "个";  // else the same send played again
        auto out = sendAndWait(req);
        // The text after << is evaluated only when the check fails, so error is not dereferenced
        // on a success.
        ASSERT_FALSE(out->error) << i << ": " << out->error->domain;
        codes.insert(out->result.as<KXSendRedpacketRep>()->packetInfo->code.value_or(""));
    }
    // A set keeps one copy of equal codes, so 250 entries mean that no two sends shared one. The
    // balance agrees: 1250 less 250 packets of 1.
    EXPECT_EQ(codes.size(), 250u);
    EXPECT_EQ(sandboxPoints("100861"), 1000);
}

TEST_F(RedpacketServerTest, CouponsMovedSurviveARestart) {
    // Declared outside the lambda so that the directory outlives each server and the next one
    // finds the same state.
    testsupport::TempDir state;
    auto restart = [&] {
        // The old server stops before a new one takes over its state directory.
        server->stop();
        auto file = testsupport::sourceDir() / "config" / "development.json";
        auto settings = sandbox::loadSettings(file);
        settings["sandbox"]["passwordIterations"] = 1000;
        server = std::make_unique<sandbox::Server>(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
        // State directory and clock are set before start, so the server has both when it begins to
        // answer.
        server->keepStateIn(state.path());
        server->setClock([c = clock] { return c->now(); });
        // Port 0 lets the system pick a free port, so the address can change with each restart.
        // That is why the settings are loaded again afterwards with the new baseUrl and the
        // client's HTTP manager is reset.
        server->start(0);
        fnd::Settings::shared().load(file, server->baseUrl());
        DVHttpManager::clean();
    };
    // This first restart only moves the test onto the saved state directory; the one after the
    // send is the restart being tested.
    restart();
    signIn("100861");
    auto sentOut = send(50, 1, "13600136000");
    EXPECT_FALSE(sentOut->error) << sentOut->error->domain;
    restart();
    signIn("100861");
    // The balance the app reads comes back with the packet taken off.
    EXPECT_FALSE(sendAndWait(KXGetRedpacketSendListReq::create())->error);
    EXPECT_EQ(sandboxPoints("100861"), 1200);
    // The friend's balance is untouched, because a packet pays out when it is opened and not when
    // it is sent.
    EXPECT_EQ(sandboxPoints("100864"), 860);
}

class RedpacketGuessTest : public RedpacketServerTest {
protected:
    // Leaves the sender signed in and answers "" when the send was refused.
    std::string makeGroup(int64_t total, int64_t shares) {
        signIn("100861");
        auto reply = send(total, 0, "", shares)->result.as<KXSendRedpacketRep>();
        return reply ? reply->packetInfo->luck_password.value_or("") : "";
    }
    // Signs in on every call, so the tests can switch between members from one line to the next;
    // the last one stays signed in.
    std::shared_ptr<SentOutcome> open(const std::string& member, const std::string& password) {
        signIn(member);
        auto r = KXRecvRedpacketReq::create();
        r->luck_password = password;
        return sendAndWait(r);
    }
};

TEST_F(RedpacketGuessTest, TenWrongPasswordsPauseThatMemberForAnHour) {
    const std::string password = makeGroup(30, 3);
    ASSERT_EQ(password.size(), 8u);
    // Picks a wrong password that cannot happen to be the real one.
    const std::string wrong = password == "00000000" ? "00000001" : "00000000";
    const int64_t before = sandboxPoints("200501");
    // Ten wrong tries are each still answered as wrong; the pause shows from the eleventh request
    // on.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(refusal(open("200501", wrong)), "红包特令不正确，请重新输入") << i;
    // Paused: even the right password opens nothing, and nothing is paid out.
    EXPECT_EQ(refusal(open("200501", password)), "红包特令输错次数过多，请一小时后再试");
    EXPECT_EQ(sandboxPoints("200501"), before);
    // Another member is not held up by these guesses.
    EXPECT_EQ(refusal(open("100864", password)), "<accepted>");
    // One second past the hour of 3600. The right password then works, so the pause ends by time
    // alone.
    clock->set(clock->now() + 3601);
    EXPECT_EQ(refusal(open("200501", password)), "<accepted>");
    EXPECT_GT(sandboxPoints("200501"), before);
}

TEST_F(RedpacketGuessTest, FixturePasswordsAreNotCountedUp) {
    signIn("100861");
    ASSERT_FALSE(sendAndWait(KXGetRedpacketSendListReq::create())->error);
    std::vector<std::string> passwords;
    for (const char* code : {"RPS1006", "RPS1008", "RPS1016"}) passwords.push_back(storedPassword(code));
    for (const auto& p : passwords) {
        EXPECT_EQ(p.size(), 8u);
        // rfind with position 0 looks at the start alone and answers 0 only when the text begins
        // with that prefix.
        EXPECT_NE(p.rfind("6600", 0), 0u) << p;
    }
    EXPECT_NE(passwords[0], passwords[1]);
    EXPECT_NE(passwords[1], passwords[2]);
}

TEST_F(RedpacketGuessTest, OnlyAPacketWithSharesLeftExpires) {
    // Made in this order, the three come back reversed in the sent list: index 0 is the packet of
    // 20, index 1 the packet of 10 and index 2 this one.
    makeGroup(30, 2);
    const std::string allTaken = makeGroup(10, 1);
    const std::string oneTaken = makeGroup(20, 2);
    EXPECT_EQ(refusal(open("100864", allTaken)), "<accepted>");
    EXPECT_EQ(refusal(open("100864", oneTaken)), "<accepted>");
    // Taken once the packets are paid for but before they expire, so the difference further down
    // is purely what came back.
    const int64_t senderBefore = sandboxPoints("100861");
    clock->set(clock->now() + 8 * 24 * 3600);
    signIn("100861");
    auto list = sendAndWait(KXGetRedpacketSendListReq::create())->result.as<KXGetRedpacketListResp>();
    ASSERT_TRUE(list);
    ASSERT_GE(list->packetList.size(), 3u);
    // Newest first: the half-taken packet expired, the one whose share was taken stays received.
    EXPECT_EQ(list->packetList[0]->status, -1);
    EXPECT_EQ(list->packetList[1]->status, 1);
    EXPECT_EQ(list->packetList[2]->status, -1);
    // Given back: the 30 of the untouched packet and what the half-taken one had left.
    EXPECT_GT(sandboxPoints("100861"), senderBefore + 30);
    EXPECT_LT(sandboxPoints("100861"), senderBefore + 50);
}

TEST_F(RedpacketGuessTest, AGroupPacketsReceiversShowTheirFullNumberToTheSenderAndThemselvesOnly) {
    const std::string password = makeGroup(30, 3);
    // The order of these two openings is the order in which the numbers are expected below.
    EXPECT_EQ(refusal(open("100864", password)), "<accepted>");
    EXPECT_EQ(refusal(open("200501", password)), "<accepted>");
    signIn("100861");
    auto sent = sendAndWait(KXGetRedpacketSendListReq::create())->result.as<KXGetRedpacketListResp>();
    ASSERT_TRUE(sent && !sent->packetList.empty());
    const std::string code = sent->packetList.front()->code.value_or("");
    // Reads the receivers' numbers as the given viewer sees them. A refused detail gives an empty
    // list, which then fails the comparison.
    auto numbers = [&](const std::string& viewer) {
        signIn(viewer);
        auto req = KXGetRedpacketDetailReq::create();
        req->code = code;
        auto reply = sendAndWait(req)->result.as<KXGetRedpacketDetailResp>();
        std::vector<std::string> out;
        if (reply)
            for (const auto& r : reply->recvList) out.push_back(r->phone_mob.value_or(""));
        return out;
    };
    struct Case {
        const char* viewer;
        std::vector<std::string> numbers;
    };
    // A masked number keeps its first three and last four digits. The sender sees both in full,
    // each receiver just their own, and a member who took no part still gets the list but with
    // both masked.
    for (const Case& c :
         {Case{"100861", {"13600136000", "13701012345"}}, Case{"100864", {"13600136000", "137****2345"}},
          Case{"200501", {"136****6000", "13701012345"}}, Case{"100863", {"136****6000", "137****2345"}}}) {
        SCOPED_TRACE(c.viewer);
        EXPECT_EQ(numbers(c.viewer), c.numbers);
    }
}
