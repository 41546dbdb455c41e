/*
 * Sends the activity, goods, add-reminder and cancel-reminder requests to the sandbox server and
 * checks both the fields that went out and the models parsed from the replies. The fixture's
 * helpers build a request, wait for its result and hand back the typed reply. The clock and the
 * signed-in member are the state behind the answers: the clock decides which slot runs, and the
 * member decides whose reminder a goods row reports. A cancel needs the id found in a goods row,
 * so it follows an add and a fresh read.
 */
#include "HttpKit/Mall/KXSeckillActivityListReq.h"
#include "HttpKit/Mall/KXSeckillAddRemindReq.h"
#include "HttpKit/Mall/KXSeckillCancelRemindReq.h"
#include "HttpKit/Mall/KXSeckillGoodsListRequest.h"
#include "support/AppTestEnv.h"

// The flash-sale requests against the sandbox's activities, goods and reminders.
class SeckillRequestsTest : public AppTestEnv {
protected:
    // A missing reply or list records a failure and yields an empty vector, so a caller's size
    // check stops the test before it indexes anything.
    std::vector<std::shared_ptr<KXSeckillActivityModel>> activities() {
        auto out = sendAndWait(KXSeckillActivityListReq::create());
        auto reply = out->result.as<KXSeckillActivityListResp>();
        EXPECT_TRUE(reply && reply->activityList);
        return reply && reply->activityList ? *reply->activityList
                                            : std::vector<std::shared_ptr<KXSeckillActivityModel>>{};
    }
    // Page and size travel as strings. The size of 20 matches the counts the tests expect for each
    // page.
    std::shared_ptr<KXSeckillGoodsListResponse> goods(const std::string& activity, int page, int size = 20) {
        auto req = KXSeckillGoodsListRequest::create();
        req->activityId = activity;
        req->pageNo = std::to_string(page);
        req->pageSize = std::to_string(size);
        return sendAndWait(req)->result.as<KXSeckillGoodsListResponse>();
    }
    // Returns the base response whatever its status, so a refused reminder can be compared with
    // 200 just like an accepted one.
    std::shared_ptr<RWBaseResponse> remind(const std::string& activity, const std::string& product) {
        auto req = KXSeckillAddRemindReq::create();
        req->activityId = activity;
        req->productCode = product;
        auto out = sendAndWait(req);
        return out->result.response;
    }
};

TEST_F(SeckillRequestsTest, ThreeSlotsWhoseTimesFollowTheServersClock) {
    auto list = activities();
    ASSERT_EQ(list.size(), 3u);
    auto sent = server->lastRequest("/seckill/getSeckillActivityList.action");
    auto data = fnd::json::parse(sent->field("data"));
    ASSERT_TRUE(data);
    // These three go out as JSON numbers, while the goods request sends its page number as a
    // string.
    EXPECT_EQ((*data)["limit"], 3);
    EXPECT_EQ((*data)["pPageNo"], 1);
    EXPECT_EQ((*data)["pPageSize"], 20);
    // 2026-01-01 08:00 Beijing: the slots begin at 10, 14 and 20 o'clock, as the home's banner says; the
    // one of 20 o'clock runs through the night.
    EXPECT_EQ(list[0]->activityId, "SK01");
    EXPECT_EQ(list[0]->activityStatus, "30");
    EXPECT_EQ(list[0]->activityStatusName, "抢购中");
    EXPECT_EQ(list[0]->beginTime, "2025-12-31 20:00");
    EXPECT_EQ(list[0]->endTime, "2026-01-01 10:00");
    // The server's time carries seconds; the begin and end times stop at the minute.
    EXPECT_EQ(list[0]->serviceCurrentTime, "2026-01-01 08:00:00");
    EXPECT_EQ(list[1]->activityId, "SK02");
    EXPECT_EQ(list[1]->activityStatus, "20");
    EXPECT_EQ(list[1]->activityStatusName, "即将开始");
    EXPECT_EQ(list[1]->beginTime, "2026-01-01 10:00");
    EXPECT_EQ(list[1]->endTime, "2026-01-01 14:00");
    EXPECT_EQ(list[2]->activityId, "SK03");
    EXPECT_EQ(list[2]->beginTime, "2026-01-01 14:00");
    EXPECT_EQ(list[2]->endTime, "2026-01-01 20:00");

    // At 10:01 the 10 o'clock slot runs, and the night's, ended, comes back at 20 o'clock.
    clock->set(clock->now() + 2 * 3600 + 60);
    list = activities();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->activityId, "SK02");
    EXPECT_EQ(list[0]->activityStatus, "30");
    EXPECT_EQ(list[0]->serviceCurrentTime, "2026-01-01 10:01:00");
    EXPECT_EQ(list[1]->activityId, "SK03");
    EXPECT_EQ(list[1]->activityStatus, "20");
    // SK01 ended at 10:00, so it moves behind SK03 and returns as a coming slot with its next run,
    // 20:00 to 10:00 the following day.
    EXPECT_EQ(list[2]->activityId, "SK01");
    EXPECT_EQ(list[2]->activityStatus, "20");
    EXPECT_EQ(list[2]->beginTime, "2026-01-01 20:00");
    EXPECT_EQ(list[2]->endTime, "2026-01-02 10:00");
}

TEST_F(SeckillRequestsTest, GoodsComePageByPageWithTheActivity) {
    signIn("100861");
    auto first = goods("SK01", 1);
    ASSERT_TRUE(first && first->activity);
    EXPECT_EQ(first->activity->activityId, "SK01");
    EXPECT_EQ(first->activity->activityStatus, "30");
    EXPECT_EQ(first->dataList.size(), 20u);
    auto data = fnd::json::parse(server->lastRequest("/seckill/getSeckillActivityProductList.action")->field("data"));
    // The request was given no user id by the helper; it is that of the member signed in above.
    EXPECT_EQ((*data)["userId"], "100861");
    EXPECT_EQ((*data)["pageNo"], "1");
    // Two full pages of 20 and this one of 5 make 45 goods. The page after them is still a reply,
    // with an empty list.
    EXPECT_EQ(goods("SK01", 3)->dataList.size(), 5u);
    EXPECT_TRUE(goods("SK01", 4)->dataList.empty());
    auto row = first->dataList[0];
    EXPECT_TRUE(row->productCode && row->productName && row->seckillPrice && row->marketPrice);
    EXPECT_GT(row->totalStock, 0);
    EXPECT_EQ(row->isHaveReminded, 0);
    EXPECT_NE(row->productPicUrl->find(server->baseUrl()), std::string::npos);
    auto unknown = goods("NOPE", 1);
    // An unknown activity is answered with a goods response too, and its status tells the refusal.
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->status, 200);
}

TEST_F(SeckillRequestsTest, RemindersBelongToTheTokensMember) {
    // Nobody signed in: the gateway refuses with its sign-in status, which the app handles centrally.
    auto anonymous = KXSeckillAddRemindReq::create();
    anonymous->activityId = std::string("SK02");
    anonymous->productCode = std::string("x");
    bool ended = false;
    // The completion block below is empty because this refusal is reported through endedSilently.
    // The flag turns true for status -1 and no other.
    anonymous->endedSilently = [&ended](SilentEnd, int64_t status) { ended = status == -1; };
    anonymous->sendReuqest([](const RequestResult&, const std::optional<fnd::Error>&) {});
    EXPECT_TRUE(until([&] { return ended; }));

    signIn("100861");
    auto page = goods("SK02", 1);
    ASSERT_FALSE(page->dataList.empty());
    auto product = *page->dataList[0]->productCode;
    // Copied before the reminder is set, as the base for the count check below.
    const auto before = *page->dataList[0]->totalRemindNum;
    auto set = remind("SK02", product);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    auto again = remind("SK02", product);
    EXPECT_NE(again->status, 200);
    auto row = goods("SK02", 1)->dataList[0];
    EXPECT_EQ(row->isHaveReminded, 1);
    EXPECT_GT(row->remindId, 0);
    // The refused second attempt must not count: two calls, yet the total rises by one. The totals
    // are strings, hence the conversion.
    EXPECT_EQ(std::stol(*row->totalRemindNum), std::stol(before) + 1);
    // A running activity or a product it does not offer takes no reminder.
    EXPECT_NE(remind("SK01", product)->status, 200);
    EXPECT_NE(remind("SK02", "999999")->status, 200);

    // Another member sees the count, not the reminder, and cannot cancel it.
    signIn("100862");
    auto other = goods("SK02", 1)->dataList[0];
    EXPECT_EQ(other->isHaveReminded, 0);
    EXPECT_EQ(*other->totalRemindNum, *row->totalRemindNum);
    auto cancel = KXSeckillCancelRemindReq::create();
    cancel->setRemindId(std::to_string(row->remindId));
    // The cancel carries just the reminder's id, so the refusal has to come from comparing its
    // owner with the signed-in member.
    EXPECT_NE(sendAndWait(cancel)->result.response->status, 200);

    signIn("100861");
    auto mine = KXSeckillCancelRemindReq::create();
    mine->setRemindId(std::to_string(row->remindId));
    // The same id works for its owner, which also shows that the other member's attempt left the
    // reminder in place.
    EXPECT_EQ(sendAndWait(mine)->result.response->status, 200);
    EXPECT_EQ(goods("SK02", 1)->dataList[0]->isHaveReminded, 0);
}
