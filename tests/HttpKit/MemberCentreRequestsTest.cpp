/*
 * Exercises the member centre's requests: wallet and coupon bills, points, favourites, notices and
 * help. Some tests sign in, send a request and inspect both the parsed reply and the fields the
 * server recorded. Others skip the network and feed JSON literals to the reply parsers, or read a
 * request's dictionary directly. The favourites test depends on the order of its steps, because
 * the server keeps the removal. The last test signs nobody in and waits for the silent end of a
 * request in place of its result block.
 */
#include "HttpKit/Product/KXCancelFavoriteGoodsRequest.h"
#include "HttpKit/Product/KXGetFavoriteGoodsListRequest.h"
#include "HttpKit/User/KXAccountBalanceReq.h"
#include "HttpKit/User/KXCoinAccountRequest.h"
#include "HttpKit/User/KXGetHelpRequest.h"
#include "HttpKit/User/KXGetMessageRequest.h"
#include "HttpKit/User/KXGetUserPointResponse.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Value.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

namespace {
constexpr const char* kWalletPath = "/user/queryUserCashAccountTradeStream.action";
constexpr const char* kCouponPath = "/user/queryUserVirtualAccountTradeStream.action";
constexpr const char* kFavouritesPath = "/collect/queryUserCollect.action";
constexpr const char* kRemovePath = "/collect/deleteUserCollect.action";

// The parse result is dereferenced unchecked, so the literal must be valid JSON. Numbers in it
// become texts, as they do in replies from the server, so a bare 200 reaches the parser as "200".
fnd::Value replyOf(const char* text) { return *fnd::json::parseNumbersAsText(text); }
}  // namespace

class MemberCentreRequestsTest : public AppTestEnv {};

TEST_F(MemberCentreRequestsTest, WalletPagesHoldTenTenThreeThenNothing) {
    signIn("100861");
    std::vector<size_t> sizes;
    for (int page = 1; page <= 4; ++page) {
        auto req = KXAccountBalanceReq::create();
        req->pageNo = std::to_string(page);
        req->pageSize = "10";
        auto out = sendAndWait(req);
        ASSERT_FALSE(out->error) << out->error->domain;
        auto reply = out->result.as<KXAccountBalanceResponse>();
        ASSERT_TRUE(reply);
        // A page past the end may come without a list, which is recorded as size 0.
        sizes.push_back(reply->accountBalanceInfos ? reply->accountBalanceInfos->size() : 0);
    }
    // The member has 23 records: at ten a page that is 10, 10 and 3, and page 4 is left with none.
    EXPECT_EQ(sizes, (std::vector<size_t>{10, 10, 3, 0}));
    auto rec = server->lastRequest(kWalletPath);
    EXPECT_EQ(rec->data["userId"], "100861");
    EXPECT_EQ(rec->data["pageNo"], "4");
    EXPECT_EQ(rec->data["pageSize"], "10");

    // Paging the server cannot serve is refused with its message.
    auto bad = KXAccountBalanceReq::create();
    // Page numbers start at 1, so "0" is refused. The refusal arrives as an error whose domain
    // holds the server's message.
    bad->pageNo = "0";
    bad->pageSize = "10";
    auto refused = sendAndWait(bad);
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->domain, "页码不正确");
}

TEST_F(MemberCentreRequestsTest, WalletReplySkipsWhatIsNoRecord) {
    // The items hold one object, one text and one number. The object alone becomes a record, hence
    // the size of 1; the strays are dropped without failing the whole reply.
    auto reply = RWBaseResponse::withJsonDictionary<KXAccountBalanceResponse>(replyOf(
        R"({"status":200,"data":{"items":[{"tradeAmount":"0.50","createdTime":"2026-01-01 10:00:00"},"x",3]}})"));
    ASSERT_TRUE(reply->accountBalanceInfos);
    ASSERT_EQ(reply->accountBalanceInfos->size(), 1u);
    EXPECT_EQ((*reply->accountBalanceInfos)[0].tradeAmount, "0.50");
    // An empty list, data that is an array and items that is an object end alike: the list stays
    // unset rather than empty. Code that reads it has to test for its presence before taking the
    // size, as the paging loop above does.
    for (const char* text : {R"({"status":200,"data":{"items":[]}})", R"({"status":200,"data":[]})",
                             R"({"status":200,"data":{"items":{}}})"}) {
        auto none = RWBaseResponse::withJsonDictionary<KXAccountBalanceResponse>(replyOf(text));
        EXPECT_FALSE(none->accountBalanceInfos) << text;
    }
}

TEST_F(MemberCentreRequestsTest, CouponFilterSendsItsTradeTypeAndTheServerKeepsToIt) {
    signIn("100861");
    struct Case {
        int64_t tradeType;
        const char* sent;  // "" for absent
        size_t total;
    };
    // The two types add up to the unfiltered total: 20 + 27 = 47. At 20 a page those 47 fill pages
    // of 20, 20 and 7, so four pages are enough for each case. Trade type 0 means no filter, and
    // the field is then left out.
    for (const Case& c : {Case{0, "", 47}, Case{1, "01", 20}, Case{2, "02", 27}}) {
        SCOPED_TRACE(c.tradeType);
        size_t got = 0;
        for (int64_t page = 1; page <= 4; ++page) {
            auto req = KXCoinAccountRequest::create();
            req->page = page;
            req->num_per_page = 20;
            req->tradeType = c.tradeType;
            auto out = sendAndWait(req);
            auto reply = out->result.as<KXCoinAccountResponse>();
            ASSERT_TRUE(reply);
            // Later pages can lie past the end, as when type 1 has used up its 20 records on page
            // 1, so a missing list adds nothing to the count.
            if (reply->msgDataList)
                for (const auto& r : *reply->msgDataList) {
                    ++got;
                    if (c.tradeType) EXPECT_EQ(r->tradeType, c.sent);
                }
        }
        EXPECT_EQ(got, c.total);
        // This is the request for page 4 of the case just run; the paging loop has to finish
        // before the record is read.
        auto rec = server->lastRequest(kCouponPath);
        EXPECT_EQ(rec->data.contains("tradeType"), c.tradeType != 0);
        if (c.tradeType) EXPECT_EQ(rec->data["tradeType"], c.sent);
        EXPECT_EQ(rec->data["accountType"], "100");
        EXPECT_EQ(rec->data["pageSize"], "20");
    }
    auto other = KXCoinAccountRequest::create();
    // The account type is translated on its way out: the untouched default went out as "100"
    // above, 1 becomes "200", and a value such as 5 has no code, so the field is dropped. Reading
    // the dictionary directly needs no sending.
    other->acountType = 1;
    EXPECT_EQ((*other->getDataDictionary())["accountType"], "200");
    other->acountType = 5;
    EXPECT_FALSE(other->getDataDictionary()->contains("accountType"));
}

TEST_F(MemberCentreRequestsTest, CouponRecordParsesItsTimeAndLaysOutItsRow) {
    auto record = KXCoinAccount::fromDictionary(replyOf(
        R"({"createdTime":"2025-12-31 23:59:59","tradeDescription":"邀请好友注册成功，好友手机号 139****5678，奖励现金券五百张，已到账","tradeAmount":"500"})"));
    ASSERT_TRUE(record->createdDate());
    EXPECT_EQ(fnd::DateFormatter::format(*record->createdDate(), "yyyy-MM-dd HH:mm:ss"), "2025-12-31 23:59:59");
    // The frames checked below belong to a row 320 wide, the width given here.
    double tall = record->cellHeight(320);
    EXPECT_EQ(record->iconViewF(), (gfx::Rect{15, 15, 20, 20}));
    EXPECT_EQ(record->inFoTextLabelF().x(), 40);
    // The text starts at x 40 and leaves at least 75 free on the right, so at a width of 320 it
    // may take up to 205.
    EXPECT_LE(record->inFoTextLabelF().width(), 320 - 40 - 75);
    EXPECT_GT(record->inFoTextLabelF().height(), 20) << "several lines";
    EXPECT_EQ(record->dateTextLabelF().y(), record->inFoTextLabelF().maxY() + 5);
    // The amount is 80 by 40, flush with the right edge (320 - 80 = 240) and centred on the text,
    // which is why half its height, 20, is taken from the text's middle.
    EXPECT_EQ(record->coinLabelF(), (gfx::Rect{240, record->inFoTextLabelF().midY() - 20, 80, 40}));
    EXPECT_EQ(tall, record->dateTextLabelF().maxY() + 5);
    // The height from the first call is returned even for another width. A record laid out at 320
    // therefore does not adapt to 640.
    EXPECT_EQ(record->cellHeight(640), tall) << "kept once computed";

    // A time that does not fit the expected pattern gives no date, yet the row can still be laid
    // out. Its short description needs less height than the long one above.
    auto shortOne = KXCoinAccount::fromDictionary(replyOf(R"({"createdTime":"昨天","tradeDescription":"签到"})"));
    EXPECT_FALSE(shortOne->createdDate());
    EXPECT_LT(shortOne->cellHeight(320), tall);
}

TEST_F(MemberCentreRequestsTest, PointsLogReplyReadsItsPageAndTotals) {
    // Of the three entries the bare 7 is skipped, which leaves two. The second has an array for
    // its points, so it is kept as a record with that field unset. The points inside an entry and
    // the points beside the list are separate values.
    auto reply = RWBaseResponse::withJsonDictionary<KXGetUserPointResponse>(replyOf(
        R"({"status":200,"data":{"messageData":[{"created":"0","points":"50","logs":"签到"},7,{"points":[3]}],"totalItems":"12","points":"880"}})"));
    ASSERT_TRUE(reply->PointArray);
    ASSERT_EQ(reply->PointArray->size(), 2u);
    EXPECT_EQ((*reply->PointArray)[0].created, "0");
    EXPECT_FALSE((*reply->PointArray)[1].points) << "a number is not text";
    EXPECT_EQ(reply->totalItems, 12);
    EXPECT_EQ(reply->points, "880");
    // With a text as data there is nothing to read: the list is unset and the total falls back to
    // 0.
    auto empty = RWBaseResponse::withJsonDictionary<KXGetUserPointResponse>(replyOf(R"({"status":200,"data":"x"})"));
    EXPECT_FALSE(empty->PointArray);
    EXPECT_EQ(empty->totalItems, 0);
}

TEST_F(MemberCentreRequestsTest, FavouriteRequestsWriteTheirFieldsBesideTheEnvelope) {
    auto plain = KXGetFavoriteGoodsListRequest::create();
    // Builds the envelope without sending it. Nobody is signed in and no field has been set, so
    // the paging values seen here are the request's defaults and the member id is missing.
    fnd::Value env = *plain->getJsonDictionary();
    EXPECT_EQ(env["pageNo"], "0");
    EXPECT_EQ(env["pageSize"], "10");
    EXPECT_FALSE(env.contains("userId"));
    EXPECT_FALSE(env.contains("productId"));
    EXPECT_FALSE(env.contains("data"));
    EXPECT_EQ(env["businessType"], "01");

    auto remove = KXCancelFavoriteGoodsRequest::create();
    // Set but empty differs from unset: the empty product id is written as "", while the member
    // id, which was not set, is left out.
    remove->goods_id = "";
    fnd::Value r = *remove->getJsonDictionary();
    EXPECT_EQ(r["productId"], "") << "present though empty";
    EXPECT_EQ(r["businessType"], "01");
    EXPECT_FALSE(r.contains("userId"));

    struct Case {
        const char* reply;
        bool result;
    };
    // The removal counts as done for a JSON true and nothing else. The text "1", the number 1 and
    // a missing result all read as false, so a reply of another shape cannot pass for success.
    for (const Case& c :
         {Case{R"({"status":200,"data":{"result":true}})", true},
          Case{R"({"status":200,"data":{"result":false}})", false},
          Case{R"({"status":200,"data":{"result":"1"}})", false}, Case{R"({"status":200,"data":{"result":1}})", false},
          Case{R"({"status":200,"data":{}})", false}}) {
        auto reply = RWBaseResponse::withJsonDictionary<KXCancelFavoriteGoodsResponse>(replyOf(c.reply));
        EXPECT_EQ(reply->result, c.result) << c.reply;
    }
}

TEST_F(MemberCentreRequestsTest, FavouritesPageAndRemovalBelongToTheTokensMember) {
    signIn("100861");
    auto list = KXGetFavoriteGoodsListRequest::create();
    // The page is set explicitly because the default seen above is 0.
    list->page = 1;
    list->userid = "100861";
    auto out = sendAndWait(list);
    auto reply = out->result.as<KXGetFavoriteGoodsListResponse>();
    ASSERT_TRUE(reply && reply->goodsList);
    ASSERT_EQ(reply->goodsList->size(), 10u);
    auto first = (*reply->goodsList)[0];
    // Checks that the cents survive parsing. A price of 59.90 would be 5990 cents and leave a
    // remainder of 90, while a price cut down to whole units would leave 0.
    EXPECT_NE(first->price.cents() % 100, 0) << "an exact price with cents: " << first->price.text();
    EXPECT_TRUE(first->storeId && !first->storeId->empty());
    EXPECT_TRUE(first->storeName && !first->storeName->empty());
    EXPECT_EQ(sent(kFavouritesPath, "userId"), "100861");
    // The fields travel beside the envelope's own, so the server finds no JSON data block to
    // decode.
    EXPECT_FALSE(server->lastRequest(kFavouritesPath)->dataIsJson);

    // Another member's list or favourite is not this token's to read or change.
    auto foreign = KXGetFavoriteGoodsListRequest::create();
    foreign->page = 1;
    foreign->userid = "100862";
    EXPECT_EQ(sendAndWait(foreign)->error->domain, "无权查看他人的收藏");
    auto foreignRemove = KXCancelFavoriteGoodsRequest::create();
    // The product is one that really is in the signed-in member's list, so the member id is what
    // differs from the removal that succeeds below.
    foreignRemove->goods_id = first->productId;
    foreignRemove->userid = "100862";
    EXPECT_EQ(sendAndWait(foreignRemove)->error->domain, "无权修改他人的收藏");

    auto remove = KXCancelFavoriteGoodsRequest::create();
    remove->goods_id = first->productId;
    remove->userid = "100861";
    auto removed = sendAndWait(remove);
    ASSERT_FALSE(removed->error);
    EXPECT_TRUE(removed->result.as<KXCancelFavoriteGoodsResponse>()->result);
    // Sending the same request again fails because the server has already dropped the favourite.
    // The first sending must come before this check.
    EXPECT_EQ(sendAndWait(remove)->error->domain, "该商品不在您的收藏夹中");
    auto again = sendAndWait(list);
    // The same list request is sent once more; the product that headed the first page has gone
    // from that place.
    EXPECT_NE((*again->result.as<KXGetFavoriteGoodsListResponse>()->goodsList)[0]->productId, first->productId);
}

TEST_F(MemberCentreRequestsTest, NoticesAndHelpComeFromThePortal) {
    auto notices = KXGetMessageRequest::create();
    notices->page = "1";
    notices->num_per_page = "10";
    auto out = sendAndWait(notices);
    auto reply = out->result.as<KXGetMessageResponse>();
    ASSERT_TRUE(reply && reply->MessageArray);
    EXPECT_EQ(reply->MessageArray->size(), 10u);
    // The total covers the whole list and not the page: 10 notices arrived out of 12.
    EXPECT_EQ(reply->totalItems, 12);
    EXPECT_TRUE((*reply->MessageArray)[0].content);
    EXPECT_TRUE((*reply->MessageArray)[0].add_time);
    EXPECT_FALSE((*reply->MessageArray)[0].title) << "only the text and the time are read";
    auto rec = server->lastRequest("/mall/v2/api/users/message_list");
    // This portal request carries its paging as plain fields and has no data block, unlike the
    // bill requests, whose paging was read from data.
    EXPECT_EQ(rec->field("page"), "1");
    EXPECT_EQ(rec->field("num_per_page"), "10");
    EXPECT_FALSE(rec->hasField("data"));

    auto help = KXGetHelpRequest::create();
    help->version_no = "4.3.0";
    help->type = "1";
    auto helpOut = sendAndWait(help);
    auto helpReply = helpOut->result.as<KXGetHelpResponse>();
    ASSERT_TRUE(helpReply);
    EXPECT_EQ(helpReply->helpDic["version_no"], "4.3.0");
    // An array in place of an object leaves the help dictionary as an empty object and not a null,
    // so it can still be searched by key.
    auto notData = RWBaseResponse::withJsonDictionary<KXGetHelpResponse>(replyOf(R"({"status":200,"data":[1]})"));
    EXPECT_TRUE(notData->helpDic.is_object() && notData->helpDic.empty());
}

TEST_F(MemberCentreRequestsTest, BillsAndFavouritesAnswerOnlyASignedInMember) {
    // No session: the gateway answers -1, which the app handles centrally (no result block).
    for (const std::shared_ptr<RWBaseRequest>& req :
         {std::static_pointer_cast<RWBaseRequest>(KXAccountBalanceReq::create()),
          std::static_pointer_cast<RWBaseRequest>(KXCoinAccountRequest::create()),
          std::static_pointer_cast<RWBaseRequest>(KXGetFavoriteGoodsListRequest::create())}) {
        // Emptied on each pass so that the first call found afterwards belongs to this request and
        // not to the one before.
        seam->calls.clear();
        bool ended = false;
        // The flag is raised only for a centrally handled end with status -1. A silent end for
        // another reason leaves it down, and the wait below then fails.
        req->endedSilently = [&](SilentEnd why, int64_t status) {
            ended = why == SilentEnd::CentrallyHandled && status == -1;
        };
        req->sendReuqest([](const RequestResult&, const std::optional<fnd::Error>&) { FAIL() << "no result block"; });
        ASSERT_TRUE(runUntil([&] { return ended; })) << req->interfaceURL;
        EXPECT_EQ(seam->calls.front(), "loginOther:YES");
    }
}
