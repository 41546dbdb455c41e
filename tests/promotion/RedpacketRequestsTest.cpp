/*
 * Checks the redpacket requests at the level of fields, without any screen. The first test scripts
 * a bare success and reads back what was sent; the others script odd replies and look at the
 * objects parsed from them. They fix three habits that callers rely on: which empty fields are
 * left out, how values of the wrong JSON type are read, and that a refusal can carry a packet
 * beside its error.
 */
#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "sandbox/lib/Scripted.h"
#include "tests/promotion/RedpacketTestEnv.h"

namespace {
using sandbox::Json;
}  // namespace

class RedpacketRequestsTest : public AppTestEnv {
protected:
    // The base SetUp runs first because signIn works in the environment it builds; the requests
    // then go out as this member.
    void SetUp() override {
        AppTestEnv::SetUp();
        signIn("100861");
    }
};

TEST_F(RedpacketRequestsTest, ASendCarriesItsFieldsBesideTheEnvelope) {
    // Given without a count, so it answers both cases of the loop.
    server->script(kAdd, sandbox::Scripted::withJson(Json{{"status", 200}, {"data", Json::object()}}));
    struct Case {
        const char* name;
        int64_t shares, type;
        std::optional<std::string> greetings;
        // Whether each key is expected in the form at all, whatever its value.
        bool sharesSent, typeSent, greetingsSent;
    };
    // A zero share count, a zero type and a missing greeting are left out of the form. The first
    // case therefore sends no luck_quantity, and the second sends neither type nor greetings.
    for (const Case& c : {Case{"to a friend", 0, 1, "新年快乐", false, true, true},
                          Case{"group without greeting", 3, 0, std::nullopt, true, false, false}}) {
        SCOPED_TRACE(c.name);
        auto req = KXSendRedpacketReq::create();
        req->total_amount = 20;
        req->packet_type = c.shares ? 3 : 1;
        req->luck_quantity = c.shares;
        req->type = c.type;
        req->greetings = c.greetings;
        req->phone_num = "13600136000";
        auto out = sendAndWait(req);
        EXPECT_FALSE(out->error);
        EXPECT_EQ(sent(kAdd, "total_amount"), "20");
        // Unlike those fields, these three travel as "0" although the test never sets them.
        for (const char* key : {"packet_low", "packet_high", "packet_avg"}) EXPECT_EQ(sent(kAdd, key), "0") << key;
        EXPECT_EQ(sentHas(kAdd, "luck_quantity"), c.sharesSent);
        if (c.sharesSent) EXPECT_EQ(sent(kAdd, "luck_quantity"), "3");
        EXPECT_EQ(sentHas(kAdd, "type"), c.typeSent);
        EXPECT_EQ(sentHas(kAdd, "greetings"), c.greetingsSent);
        EXPECT_EQ(sent(kAdd, "phone_num"), "13600136000");
        // The fields travel at the top, not inside "data".
        EXPECT_FALSE(sentHas(kAdd, "data") && sent(kAdd, "data").find("total_amount") != std::string::npos);
    }
}

TEST_F(RedpacketRequestsTest, RepliesReadOnlyTextsAndFallBackToTheReceiveTotals) {
    // The sample mixes numbers and numeric strings on purpose, since both have to be read as
    // numbers.
    server->script(kList,
                   sandbox::Scripted::withJson(Json{
                       {"status", 200},
                       {"data",
                        {{"page", 2},
                         {"total", 23},
                         {"total_page", 3},
                         {"total_send_quantity", "0"},
                         {"total_receive_quantity", "12"},
                         {"total_receive_points", "388"},
                         {"items", Json::array({Json{{"code", "RP1"},
                                                     {"total_amount", "20"},
                                                     {"is_luck", "1"},
                                                     {"luck_quantity_used", "2"},
                                                     {"status", "-1"}},
                                                // Numbers as JSON lists or objects are no numbers.
                                                Json{{"code", Json::array()}, {"total_amount", Json::object()}}})}}}}));
    auto list = sendAndWait(KXGetRedpacketListReq::create())->result.as<KXGetRedpacketListResp>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->page, 2);
    EXPECT_EQ(list->total_page, 3);
    // total_send_quantity is "0", so the receive total of 12 is taken; the 23 under "total" does
    // not serve as the quantity.
    EXPECT_EQ(list->total_quantity, 12);
    EXPECT_EQ(list->total_points, 388);
    ASSERT_EQ(list->packetList.size(), 2u);
    EXPECT_EQ(list->packetList[0]->total_amount, 20);
    EXPECT_EQ(list->packetList[0]->luck_quantuty_used, 2);
    EXPECT_EQ(list->packetList[0]->status, -1);
    // The item has no recv_status, and an absent number reads as 0.
    EXPECT_EQ(list->packetList[0]->recv_status, 0);
    // A JSON list in place of a text leaves the field unset, and an object in place of a number
    // gives 0; the item itself stays in the list.
    EXPECT_FALSE(list->packetList[1]->code);
    EXPECT_EQ(list->packetList[1]->total_amount, 0);

    // Here the packet's fields lie directly in "data", and with no "items" the receivers are an
    // empty list.
    server->script(kDetail, sandbox::Scripted::withJson(Json{{"status", 200}, {"data", {{"code", "RP9"}}}}));
    auto detail = sendAndWait(KXGetRedpacketDetailReq::create())->result.as<KXGetRedpacketDetailResp>();
    ASSERT_TRUE(detail && detail->redpacket);
    EXPECT_EQ(detail->redpacket->code.value_or(""), "RP9");
    EXPECT_TRUE(detail->recvList.empty());

    // An empty list and a text in place of a list must both end in no received share, not in a
    // failure to parse.
    for (Json items : {Json::array(), Json("none")}) {
        server->script(
            kReceive,
            sandbox::Scripted::withJson(
                Json{{"status", 201}, {"msg", "红包已被抢完"}, {"data", {{"title", "张伟的红包"}, {"items", items}}}}));
        auto out = sendAndWait(KXRecvRedpacketReq::create());
        auto reply = out->result.as<KXRecvRedpacketResp>();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 201);
        EXPECT_FALSE(reply->recv);
        ASSERT_TRUE(reply->packetInfo);
        EXPECT_EQ(reply->packetInfo->title.value_or(""), "张伟的红包");
        // Status 201 yields an error and a result together: the message becomes the error's
        // domain, while the packet stays readable for a page that has to show it.
        ASSERT_TRUE(out->error);
        EXPECT_EQ(out->error->domain, "红包已被抢完");
    }
}
