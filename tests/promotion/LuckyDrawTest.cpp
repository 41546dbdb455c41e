/*
 * Tests the lucky draw from its request classes up to its pages, against a sandbox host that deals
 * cards, ranks hands and draws winners unless a scripted reply answers instead. The service tests
 * send requests and read the typed results; the others open pages and check what they show and
 * what they asked the host. The home holds the count of used draws and the current hand, and these
 * decide whether its my-cards button deals or opens a result. A script has to be set just before
 * the step whose request it should answer, and recorded requests pile up until cleared.
 */
#include <algorithm>
#include <map>
#include <set>

#include "HttpKit/Lucky/KXLuckyRequests.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ScrollView.h"
#include "sandbox/lib/lucky/LuckyTable.h"
#include "tests/promotion/LuckyTestEnv.h"

using sandbox::Json;
using sandbox::Scripted;

// The host's requests: which fields each sender puts on the form, and how replies are read.
class LuckyServiceTest : public LuckyTestEnv {
protected:
    // Signs in without opening a page, as these tests send their requests themselves. The id is
    // the one later expected in userId, whatever id a request was given.
    void SetUp() override {
        LuckyTestEnv::SetUp();
        signIn("100861");
    }
};

// Sends three kinds of request and looks at the form fields recorded for each. An unset optional
// is left off the form, while an unset integer still goes out as 0.
TEST_F(LuckyServiceTest, EachSenderPutsItsOwnFieldsBesideTheEnvelope) {
    auto homeList = KXLuckyListReq::create();
    homeList->actType = "findLotteries";
    homeList->lotteryCode = "showHandMay";
    homeList->lotteryTypeCode = "showHand";
    homeList->lotteryStatus = "1";
    homeList->page = "1";
    homeList->pageSize = "10";
    ASSERT_FALSE(sendAndWait(homeList)->error);
    EXPECT_EQ(sent(kLottery, "lotteryStatus"), "1");
    EXPECT_EQ(sent(kLottery, "pageSize"), "10");
    EXPECT_FALSE(sentHas(kLottery, "data"));

    homeList->lotteryStatus.reset();  // the rules page asks for every lottery
    ASSERT_FALSE(sendAndWait(homeList)->error);
    // The first request did carry lotteryStatus, so this holds only because the latest request on
    // the path is the one examined.
    EXPECT_FALSE(sentHas(kLottery, "lotteryStatus"));

    auto prizes = KXLuckyPrizeReq::create();
    prizes->actType = "findLotteyPrizes";
    prizes->lotteryCode = "showHandMay";
    prizes->page = "1";
    prizes->pageSize = "10";
    auto out = sendAndWait(prizes);
    ASSERT_FALSE(out->error);
    // The list request on this same path carried lotteryTypeCode; the prize request has to come
    // without it.
    EXPECT_FALSE(sentHas(kLottery, "lotteryTypeCode"));
    ASSERT_EQ(out->result.as<KXLuckyPrizeResp>()->prizeList.size(), 6u);

    auto own = KXLuckyCheckOtherReq::create();
    own->actType = "getUserCards";
    own->lotteryCode = "showHandMay";
    own->lotteryTypeCode = "showHand";
    own->queryAll = "1";
    // Page numbers are integers in this request and text in the two above. ifSort and
    // ifLotteryRank are left alone on purpose of the checks below.
    own->page = 1;
    own->pageCount = 10;
    ASSERT_FALSE(sendAndWait(own)->error);
    // Integers go even when 0; the member is the signed-in one.
    EXPECT_EQ(sent(kShowHand, "ifSort"), "0");
    EXPECT_EQ(sent(kShowHand, "ifLotteryRank"), "0");
    EXPECT_EQ(sent(kShowHand, "pageCount"), "10");
    EXPECT_EQ(sent(kShowHand, "userId"), "100861");
    EXPECT_EQ(sent(kShowHand, "version"), "1.0.0");
}

// Covers replies of the wrong shape: a bad element or field is dropped by itself and the rest of
// the reply is still read.
TEST_F(LuckyServiceTest, RepliesKeepWhatReadsAndDropWhatDoesNot) {
    server->script(
        kLottery,
        Scripted::withJson(
            Json{{"status", 200},
                 {"data", {{"items", Json::array({{{"lotteryInfo", "甲"}}, "不是对象", {{"lotteryInfo", 7}}})}}}}));
    auto list = KXLuckyListReq::create();
    auto out = sendAndWait(list);
    auto lotteries = out->result.as<KXLuckyListResp>()->luckyList;
    // Of three elements the bare string is skipped, so index 1 is the third one, whose number 7 is
    // read as text.
    ASSERT_EQ(lotteries.size(), 2u);
    EXPECT_EQ(lotteries[0]->lotteryInfo, "甲");
    EXPECT_EQ(lotteries[1]->lotteryInfo, "7");  // a number arrives as its text

    struct Case {
        const char* name;
        Json used;
        // No value means the field stays unset: an object or an array is not turned into text,
        // unlike a number.
        std::optional<std::string> expected;
    };
    for (const Case& c : {Case{"number", 2, "2"}, Case{"text", "1", "1"}, Case{"object", Json::object(), std::nullopt},
                          Case{"array", Json::array({1}), std::nullopt}}) {
        SCOPED_TRACE(c.name);
        server->script(kShowHand, Scripted::withJson(Json{{"status", 200}, {"data", {{"usedNumber", c.used}}}}), 1);
        auto status = KXLuckyCheckStatusReq::create();
        auto reply = sendAndWait(status)->result.as<KXLuckyCheckStatusResp>();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->usedNumber, c.expected);
        EXPECT_FALSE(reply->alertMsg);
    }
    // This reply has no cards key at all; the result must still exist, with an empty list.
    server->script(kShowHand, Scripted::withJson(Json{{"status", 200}, {"data", {{"takeCardTime", "1"}}}}), 1);
    auto deal = sendAndWait(KXLuckySendCardsReq::create())->result.as<KXLuckySendCardsResp>();
    ASSERT_TRUE(deal);
    EXPECT_TRUE(deal->cardsList.empty());
}

// The member has two draws, so two deals succeed and the third is refused with the host's own
// message.
TEST_F(LuckyServiceTest, TheHostDealsFromItsOwnDeckOnlyWhileDrawsAreLeft) {
    auto deal = [&] {
        auto req = KXLuckySendCardsReq::create();
        req->actType = "dealUserCard";
        req->lotteryCode = "showHandMay";
        req->lotteryTypeCode = "showHand";
        req->userId = "100864";  // another member's id: the token decides
        req->cardCount = 5;
        return sendAndWait(req);
    };
    for (int i = 0; i < 2; ++i) {
        auto out = deal();
        ASSERT_FALSE(out->error) << out->error->domain;
        auto hand = out->result.as<KXLuckySendCardsResp>();
        ASSERT_EQ(hand->cardsList.size(), 5u);
        // A set drops repeats, so five entries prove that no card came twice within the hand.
        // Nothing is claimed across the two hands.
        std::set<int> distinct;
        for (auto& c : hand->cardsList) distinct.insert(c->count);
        EXPECT_EQ(distinct.size(), 5u);
        EXPECT_EQ(hand->userId, "100861");
    }
    auto third = deal();
    ASSERT_TRUE(third->error);
    EXPECT_EQ(third->error->domain, "您本场的抓牌次数已用完");
}

// Categories rise with the strength of the hand from 0 to 8. From 3 upwards the grade is 9 less
// the category, so four aces (7) win grade 2 and three of a kind (3) grade 6; below that the grade
// is 0, no prize.
TEST_F(LuckyServiceTest, HandsRankAsPokerHandsAndTheTopSixWinGrades) {
    struct Case {
        const char* name;
        // Suit is card / 13 and rank is card % 13, with the ace as rank 0. Card 14 is thus the two
        // of hearts, and {9, 10, 11, 12, 0} runs from ten to ace in spades.
        std::vector<int> cards;  // 0-12 spades ace to king, 13-25 hearts ...
        int category, grade;
    };
    // The ace may end a run or start one but not stand in its middle, so jack, queen, king, ace,
    // two ranks as nothing. Four cards rank 0 even when they are suited and in sequence.
    for (const Case& c :
         {Case{"ace-to-five straight flush", {0, 1, 2, 3, 4}, 8, 1},
          Case{"ten-to-ace straight flush", {9, 10, 11, 12, 0}, 8, 1}, Case{"four aces", {0, 13, 26, 39, 5}, 7, 2},
          Case{"full house", {0, 13, 26, 1, 14}, 6, 3}, Case{"flush", {0, 2, 4, 6, 8}, 5, 4},
          Case{"straight of two suits", {0, 14, 2, 16, 4}, 4, 5}, Case{"three of a kind", {0, 13, 26, 1, 2}, 3, 6},
          Case{"two pairs", {0, 13, 1, 14, 2}, 2, 0}, Case{"one pair", {0, 13, 1, 2, 3}, 1, 0},
          Case{"jack to two does not wrap", {10, 11, 12, 0, 14}, 0, 0}, Case{"high card", {0, 15, 4, 19, 8}, 0, 0},
          Case{"four cards", {0, 1, 2, 3}, 0, 0}}) {
        SCOPED_TRACE(c.name);
        const int category = sandbox::LuckyTable::category(c.cards);
        EXPECT_EQ(category, c.category);
        EXPECT_EQ(sandbox::LuckyTable::gradeOf(category), c.grade);
    }
}

// Asks the same winners query before and after the drawing, then counts the winners per grade.
TEST_F(LuckyServiceTest, NoHandWinsBeforeTheDrawingAndNoGradeHasMoreWinnersThanPrizes) {
    auto winners = [&] {
        auto req = KXLuckyCheckOtherReq::create();
        req->actType = "getUserCards";
        req->lotteryCode = "showHandMay";
        req->lotteryTypeCode = "showHand";
        req->queryAll = "0";
        req->ifSort = 1;
        req->ifLotteryRank = 1;
        req->page = 1;
        // One page of 50 holds the full list, as the grades expected below add up to 23 winners.
        req->pageCount = 50;
        auto out = sendAndWait(req);
        // EXPECT is needed here: ASSERT returns without a value, which does not compile in a
        // lambda that returns a list.
        EXPECT_FALSE(out->error);
        auto reply = out->result.as<KXLuckyCheckOtherResp>();
        // A reply that did not read becomes an empty list, so the checks fail instead of a null
        // pointer being followed.
        return reply ? reply->items : std::vector<std::shared_ptr<KXLuckyStatusInfo>>{};
    };
    // Two fixture players hold straight flushes, eight three of a kind; nobody has won yet.
    EXPECT_TRUE(winners().empty());
    drawTheLottery();
    auto list = winners();
    std::map<std::string, int> perGrade;
    // A winner without a prize is counted under "none", which would break the comparison below
    // rather than go unnoticed.
    for (const auto& w : list) ++perGrade[w->prizes ? w->prizes->prizeGrade.value_or("") : "none"];
    EXPECT_EQ(perGrade, (std::map<std::string, int>{{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 8}}));
    // The one first prize goes to the earlier of the two straight flushes.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front()->userMembershipNum.value_or(""), "8800**0655");
}

class LuckyHomeTest : public LuckyTestEnv {};

// Checks text, badges and positions of the six tiles the sandbox's prizes produce.
TEST_F(LuckyHomeTest, ShowsThePrizesInTwoColumns) {
    openHome();
    ASSERT_EQ(home->prizeViews().size(), 6u);
    // Scrolls down to the tiles before their drawn text is examined; an empty fault text is the
    // passing result.
    home->scrollView()->setContentOffset({0, 380});
    driver().waitIdle();
    EXPECT_EQ(driver().drawnTextFault("极客派 K9 Pro 游戏电竞手机"), "");
    EXPECT_EQ(driver().drawnTextFault("价格:3999现金券"), "");
    EXPECT_EQ(driver().drawnTextFault("价格:129现金券"), "");
    // Grade 1 wears the first badge, grade 3 the third.
    EXPECT_TRUE(showsImage(*home->prizeViews()[0]->gradeView, "kj_title7"));
    EXPECT_TRUE(showsImage(*home->prizeViews()[2]->gradeView, "kj_title9"));
    // Tile k sits in row k / 2 and column k % 2, so tile 3 is the right one of the second row.
    // Tile 2 shares its y of 585 at x 18.
    EXPECT_EQ(home->prizeViews()[3]->frame().origin, gfx::Point(168, 585));
    // Three rows end at 980 and the two rows of the next test at 835, so each row adds 145.
    EXPECT_EQ(home->scrollView()->contentSize().height, 980);
    EXPECT_EQ(home->bottomBand()->frame().maxY(), 980);
}

// An odd prize takes a row of its own left half, and a list of three needs two rows.
TEST_F(LuckyHomeTest, ThreePrizesOrNoneSetTheContentHeight) {
    Json three = Json::array();
    for (const char* grade : {"3", "7", "0"})
        three.push_back({{"prizeName", "奖品"}, {"prizeGrade", grade}, {"prizePrice", "10"}});
    // The prize and lottery requests share the path: both get the three.
    server->script(kLottery, Scripted::withJson(Json{{"status", 200}, {"data", {{"items", three}}}}), 2);
    openHome();
    ASSERT_EQ(home->prizeViews().size(), 3u);
    EXPECT_EQ(home->prizeViews()[2]->frame().origin, gfx::Point(18, 585));
    EXPECT_EQ(home->scrollView()->contentSize().height, 835);
    // Grade 3 has a badge; 7 and 0 lie outside the grades 1 to 6 and leave the badge empty.
    EXPECT_TRUE(showsImage(*home->prizeViews()[0]->gradeView, "kj_title9"));
    for (int k : {1, 2}) EXPECT_TRUE(home->prizeViews()[static_cast<size_t>(k)]->gradeView->image().isNull()) << k;

    // The same prize again leaves the tile as it is.
    auto tile = home->prizeViews()[0];
    // The changed label acts as a marker: had setPrize filled the tile again, the prize name would
    // be back.
    tile->nameLab->setText("改过");
    tile->setPrize(tile->prize());
    EXPECT_EQ(tile->nameLab->text(), "改过");
}

// Both requests on the path fail, hence the count of 2. With no tiles the content is exactly as
// tall as the view and the bottom band ends at its lower edge.
TEST_F(LuckyHomeTest, AFailedPrizeListShrinksTheContentToTheView) {
    server->script(kLottery, Scripted::http(500), 2);
    openHome();
    EXPECT_TRUE(home->prizeViews().empty());
    EXPECT_EQ(home->scrollView()->contentSize().height, home->view()->bounds().height());
    EXPECT_EQ(home->bottomBand()->frame().maxY(), home->view()->bounds().height());
}

// Uses up both draws through the button, then taps it a third time, which must open a result and
// not another deal.
TEST_F(LuckyHomeTest, TwoDrawsThenMyCardsOpensTheResultOfTheSecondHand) {
    openHome();
    EXPECT_EQ(home->luckyCount, 2);
    for (int i = 0; i < 2; ++i) {
        auto draw = drawFromHome();
        ASSERT_TRUE(draw);
        EXPECT_EQ(draw->selectViews.size(), 5u);
        // Returns to the home, whose button the next drawFromHome taps.
        nav->popViewController(false);
        driver().waitIdle();
    }
    EXPECT_EQ(home->useLuckyCount, 2);
    EXPECT_TRUE(
        home->myCardBtn->imageForState(ui::ControlStateBit::Normal).sharesPixelsWith(gfx::imageNamed("kj_i2b")));
    // Holds the second hand itself, so the check at the end compares identity and not merely equal
    // cards.
    auto second = home->currLuckyResult;
    ASSERT_TRUE(tapId("lucky.mycards"));
    auto result = waitTop<KXLuckyResultViewController>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->selectCards, second);
}

TEST_F(LuckyHomeTest, ListFailureFromMyCardsOpensNothing) {
    openHome();
    // Set after the home has loaded, so it answers the lottery request of the button and not one
    // of the home's own.
    server->script(kLottery, Scripted::reply("500", "活动维护中"), 1);
    ASSERT_TRUE(tapId("lucky.mycards"));
    ASSERT_TRUE(until([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "活动维护中");
    closeAlert();
    driver().waitIdle();
    EXPECT_EQ(top<KXLuckyHomeViewController>(), home);
    EXPECT_FALSE(hubShowing());
}

// One draw allowed, one used and no hand in the reply: there is nothing to deal and nothing to
// show, so the button can only tell the member so. The script comes before openHome because the
// home's own status load has to read it.
TEST_F(LuckyHomeTest, AllDrawsUsedWithoutAHandSaysNoDrawIsLeft) {
    server->script(
        kShowHand,
        Scripted::withJson(Json{
            {"status", 200}, {"data", {{"lotteryNumber", "1"}, {"usedNumber", "1"}, {"userCardList", Json::array()}}}}),
        1);
    openHome();
    ASSERT_TRUE(tapId("lucky.mycards"));
    ASSERT_TRUE(until([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "您本场的抓牌次数已用完");
    EXPECT_EQ(top<KXLuckyHomeViewController>(), home);
}

class LuckyDealTest : public LuckyTestEnv {};

// Deals five known cards and follows them from the fan to their slots, then turns two of them.
TEST_F(LuckyDealTest, DealtCardsLeaveTheFanLeftToRightAndTurnOnATap) {
    openHome();
    // The home's status load is over by now, so the deal is the request that gets this reply.
    server->script(kShowHand, Scripted::withJson(dealReply({3, 10, 25, 40, 51})), 1);
    auto draw = drawFromHome();
    ASSERT_TRUE(draw);
    EXPECT_EQ(labelText("lucky.dealTime"), "抓牌时间 01-01 09:00:05");
    // The drawing time of the lottery, in the device's zone.
    std::vector<std::string> shown;
    for (auto& l : draw->timeLabs) shown.push_back(l->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"2027", "01", "15", "01", "00", "00"}));
    ASSERT_EQ(draw->selectViews.size(), 5u);
    // Left edges are 56 apart; with cards 53 wide that leaves a gap of 3.
    const double slots[] = {20, 76, 132, 188, 244};
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(draw->selectViews[k]->frame(), gfx::Rect(slots[k], 160, 53, 79)) << k;
    EXPECT_EQ(soundsPlayed("audio_deal_card.wav"), 1u);

    ASSERT_TRUE(tapId("lucky.card.0"));
    driver().waitIdle();
    // The face image is named after the card's count, so the first card dealt, 3, shows image "3"
    // in the leftmost slot.
    EXPECT_TRUE(showsImage(*draw->selectViews[0], "3"));
    ASSERT_TRUE(tapId("lucky.card.4"));
    driver().waitIdle();
    EXPECT_TRUE(showsImage(*draw->selectViews[4], "51"));
    EXPECT_EQ(soundsPlayed("audio_out_card.wav"), 2u);
    // A turned card turns no more.
    driver().tap(*draw->selectViews[0]);
    driver().waitIdle();
    EXPECT_EQ(soundsPlayed("audio_out_card.wav"), 2u);
    EXPECT_EQ(home->useLuckyCount, 1);
    EXPECT_EQ(home->currLuckyResult->cards.size(), 5u);
}

// A card moves once and only if the fan of 52 has it. The second 7 is dropped from the faces too,
// whereas 60 stays among the faces but has no card to move.
TEST_F(LuckyDealTest, RepeatedOrForeignCardsMoveFewerCards) {
    struct Case {
        const char* name;
        std::initializer_list<int> counts;
        size_t moved;
        std::vector<std::string> faces;
    };
    for (const Case& c :
         {Case{"repeat", {7, 7, 1, 2, 3}, 4, {"7", "1", "2", "3"}},
          Case{"outside the deck", {60, 5, 9, 12, 30}, 4, {"60", "5", "9", "12", "30"}}, Case{"no cards", {}, 0, {}}}) {
        SCOPED_TRACE(c.name);
        openHome("100862");
        server->script(kShowHand, Scripted::withJson(dealReply(c.counts)), 1);
        ASSERT_TRUE(tapId("lucky.mycards"));
        auto draw = waitTop<KXLuckyDrawViewController>();
        ASSERT_TRUE(draw);
        // drawFromHome would not do here, as it waits for at least one moved card and the last
        // case has none. The deal time shows that the reply has arrived.
        ASSERT_TRUE(driver().waitUntil([&] { return !labelText("lucky.dealTime").empty() && driver().isSettled(); }));
        EXPECT_EQ(draw->selectViews.size(), c.moved);
        EXPECT_EQ(draw->cardsSet, c.faces);
        EXPECT_FALSE(alertShown());
        // openHome waits for request counts, which the requests of the previous case would satisfy
        // at once.
        server->clearRequests();
    }
}

// After a failed deal three things must happen: the host's message is shown, the home asks for the
// status again, and closing the alert leads back to it.
TEST_F(LuckyDealTest, AFailedDealTellsTheHomeAndClosesWithTheAlert) {
    openHome();
    server->script(kShowHand, Scripted::reply("500", "牌桌繁忙，请稍后再试"), 1);
    // Taken before the tap, so the two further requests awaited below are the failed deal and the
    // home's new status query.
    const size_t statusQueries = requestCount(kShowHand);
    ASSERT_TRUE(tapId("lucky.mycards"));
    auto draw = waitTop<KXLuckyDrawViewController>();
    ASSERT_TRUE(draw);
    ASSERT_TRUE(driver().waitUntil([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "牌桌繁忙，请稍后再试");
    // The home asks the host again.
    ASSERT_TRUE(until([&] { return requestCount(kShowHand) >= statusQueries + 2 && loadingDone(); }));
    EXPECT_FALSE(hubShowing());
    EXPECT_EQ(server->lastRequest(kShowHand)->field("actType"), "userLotteryRule");
    closeAlert();
    EXPECT_TRUE(untilSettled([&] { return top<KXLuckyHomeViewController>() == home; }));
}

// Pops the draw page before its delayed deal has gone out. The hand must still reach the home, or
// the member would lose the only draw without seeing it.
TEST_F(LuckyDealTest, LeavingBeforeTheDealKeepsTheHandUnderMyCards) {
    openHome("100862");
    ASSERT_TRUE(tapId("lucky.mycards"));
    auto draw = waitTop<KXLuckyDrawViewController>();
    ASSERT_TRUE(draw);
    // Releases the test's own hold, so that it does not keep the popped page alive.
    draw.reset();
    nav->popViewController(false);
    // The deal still goes out when its delay ends, and the host deals.
    ASSERT_TRUE(driver().waitUntil([&] { return home->useLuckyCount == 1 && home->currLuckyResult; }));
    EXPECT_EQ(home->currLuckyResult->cards.size(), 5u);
    EXPECT_EQ(server->lastRequest(kShowHand)->field("actType"), "dealUserCard");
    EXPECT_FALSE(hubShowing());
    // The spent draw now opens the result with that hand.
    ASSERT_TRUE(tapId("lucky.mycards"));
    auto result = waitTop<KXLuckyResultViewController>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->handViews().size(), 5u);
}

// For these two statuses no alert may show; the overlay is dismissed and the home finds out by
// itself whether the draw was spent.
TEST_F(LuckyDealTest, SignedInElsewhereOrNotPaidEndsTheOverlay) {
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        openHome("100862");
        server->script(kShowHand, Scripted::reply(status, "请重新登录"), 1);
        ASSERT_TRUE(tapId("lucky.mycards"));
        ASSERT_TRUE(waitTop<KXLuckyDrawViewController>());
        // The app takes the overlay down for these; the home asks the host what became of the draw.
        ASSERT_TRUE(driver().waitUntil([&] { return requestCount(kShowHand) >= 3 && loadingDone(); }));
        EXPECT_EQ(server->lastRequest(kShowHand)->field("actType"), "userLotteryRule");
        EXPECT_NE(std::find(seam->calls.begin(), seam->calls.end(), "dismiss"), seam->calls.end());
        EXPECT_FALSE(alertShown());
        // Without this the dismiss recorded for the first status would satisfy the check for the
        // second.
        seam->calls.clear();
        server->clearRequests();
    }
}

class LuckyResultTest : public LuckyTestEnv {
protected:
    // Shows a result page for a given hand and lottery, both set before the page appears, and
    // waits for its query of the member's own record. The wait counts requests from the last
    // clearing, so callers clear them between two calls.
    std::shared_ptr<KXLuckyResultViewController> open(std::shared_ptr<KXLuckyStatusInfo> hand,
                                                      std::shared_ptr<KXLuckyInfo> lottery) {
        signIn("100861");
        auto page = KXLuckyResultViewController::create();
        page->selectCards = std::move(hand);
        page->luckyInfo = std::move(lottery);
        show(page);
        EXPECT_TRUE(until([&] { return requestCount(kShowHand) >= 1 && loadingDone(); }));
        driver().waitIdle();
        return page;
    }
    // Builds a hand from card numbers alone; the taking time is the same for all hands.
    static std::shared_ptr<KXLuckyStatusInfo> hand(std::initializer_list<int> counts) {
        auto h = KXLuckyStatusInfo::create();
        for (int c : counts) {
            auto card = KXLuckyCards::create();
            card->count = c;
            h->cards.push_back(card);
        }
        // Milliseconds since 1970: 01:00:05 UTC on 1 January 2026, shown as 09:00:05 in a zone
        // eight hours ahead. The last 999 milliseconds are cut, not rounded up.
        h->takeCardTime = "1767229205999";
        return h;
    }
    static std::shared_ptr<KXLuckyInfo> lottery(const char* status) {
        auto l = KXLuckyInfo::create();
        l->lotteryStatus = status;
        // 17:00 UTC on 14 January 2027, which is 01:00 on the 15th eight hours further east; hence
        // the day the running page shows.
        l->lotteryTime = "1799946000000";
        return l;
    }
    // Collects the labels directly inside the time area in their order there. The list is empty
    // when the area shows a picture in place of the time.
    std::vector<std::string> timeTexts(const KXLuckyResultViewController& page) {
        std::vector<std::string> out;
        for (auto& v : page.timeBgView->subviews())
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) out.push_back(l->text());
        return out;
    }
};

// Faces and backs always add up to the 52 cards of the deck. {4, 4, 8} gives 2 faces and 50 backs,
// and 52 is one past the last card, so {52, 3} gives 1 and 51.
TEST_F(LuckyResultTest, TheHandComesOutOfTheDeckOnce) {
    server->script(kShowHand, Scripted::reply("500", "忙"));
    struct Case {
        const char* name;
        std::initializer_list<int> counts;
        size_t faces, backs;
    };
    for (const Case& c : {Case{"five", {0, 13, 26, 39, 51}, 5, 47}, Case{"repeat", {4, 4, 8}, 2, 50},
                          Case{"outside", {52, 3}, 1, 51}, Case{"none", {}, 0, 52}}) {
        SCOPED_TRACE(c.name);
        auto page = open(hand(c.counts), lottery("1"));
        EXPECT_EQ(page->handViews().size(), c.faces);
        EXPECT_EQ(page->backViews().size(), c.backs);
        EXPECT_EQ(labelText("lucky.takeTime"), "抓牌时间 01-01 09:00:05");
        server->clearRequests();
    }
}

// Walks through the three states in turn: still running, drawn with a prize, drawn without one.
TEST_F(LuckyResultTest, TheTimeAreaTellsTheLotterysState) {
    // Running: the drawing time; the own-record reply changes nothing while the lottery runs.
    auto running = open(hand({1, 2, 3, 4, 5}), lottery("1"));
    EXPECT_EQ(timeTexts(*running), (std::vector<std::string>{"2027", "01", "15", "01", "00", "00"}));
    EXPECT_EQ(server->lastRequest(kShowHand)->field("queryAll"), "1");
    server->clearRequests();

    // Drawn: the member's hand as the host now tells it decides between prize and none.
    auto winning = hand({0, 1, 2, 3, 4});
    // The hand passed to open has no prize; the name and the picture can only come from this
    // reply, which therefore has to be set first.
    server->script(
        kShowHand,
        Scripted::withJson(
            Json{{"status", 200},
                 {"data",
                  {{"items",
                    Json::array({{{"takeCardTime", "1767229205999"},
                                  {"prizes", {{"prizeName", "星耀 Mini 智能蓝牙音箱"}, {"prizeGrade", "5"}}}}})}}}}),
        1);
    auto drawn = open(winning, lottery("0"));
    EXPECT_EQ(labelText("lucky.prizeName"), "星耀 Mini 智能蓝牙音箱");
    EXPECT_TRUE(showsImage(*drawn->timeBgView, "kj_ok"));
    server->clearRequests();

    server->script(kShowHand, Scripted::withJson(Json{{"status", 200}, {"data", {{"items", Json::array()}}}}), 1);
    // A status that is not a number is handled as drawn. The empty record also takes away the hand
    // the page was given, which is why selectCards ends up null.
    auto none = open(hand({1, 2}), lottery("abc"));
    EXPECT_TRUE(showsImage(*none->timeView, "kj_m1"));
    EXPECT_TRUE(timeTexts(*none).empty());
    EXPECT_FALSE(none->selectCards);
}

class LuckyListsTest : public LuckyTestEnv {};

// Loads the other players' hands page by page while the signed-in member has none, so the own row
// shows a zero time and card backs.
TEST_F(LuckyListsTest, OtherPlayersPageByTenUntilAnEmptyPage) {
    signIn("100861");
    auto list = KXLuckyCardListViewController::create();
    show(list);
    ASSERT_TRUE(until([&] { return list->cardsList.size() == 10 && !list->isLoading; }));
    EXPECT_EQ(labelText("lucky.mine.time"), "00:00:00");
    EXPECT_TRUE(showsImage(*list->myCardView->cardViews[0], "kj_small"));
    // Names and card numbers as the host masked them.
    EXPECT_TRUE(driver().findByTextContaining("**  8800"));
    // 38 hands in pages of ten, then the empty fifth page ends the list.
    EXPECT_EQ(scrollToEnd(
                  *list->tableView, kShowHand, [&] { return !list->isLoading; }, [&] { return !list->hasMore; }),
              4u);
    EXPECT_EQ(list->cardsList.size(), 38u);
    EXPECT_EQ(server->lastRequest(kShowHand)->field("page"), "5");
    EXPECT_EQ(server->lastRequest(kShowHand)->field("ifSort"), "0");
}

// Leaves the list while its second page is on the way. That page must not count as loaded, or ten
// hands would be missing after the return.
TEST_F(LuckyListsTest, LeftWhileLoadingThePageIsAskedAgain) {
    signIn("100861");
    auto list = KXLuckyCardListViewController::create();
    show(list);
    ASSERT_TRUE(until([&] { return list->cardsList.size() == 10 && !list->isLoading; }));
    // Three seconds keep the request open long enough to leave the page in the middle of it.
    server->script(kShowHand, Scripted::delayed(std::chrono::milliseconds(3000)), 1);
    for (int i = 0; i < 5 && !list->isLoading; ++i) ASSERT_TRUE(dragUp(*list->tableView));
    ASSERT_TRUE(list->isLoading);
    // Calls the page's own hooks in the order a real departure would, without taking it off the
    // screen.
    list->viewWillDisappear(false);
    list->viewDidDisappear(false);
    EXPECT_FALSE(list->isLoading);
    EXPECT_FALSE(hubShowing());
    list->viewWillAppear(false);
    // Twenty hands with page 2 as the last request show that the page was asked for again and not
    // skipped.
    ASSERT_TRUE(dragUntil(*list->tableView, [&] { return list->cardsList.size() == 20 && !list->isLoading; }));
    EXPECT_EQ(server->lastRequest(kShowHand)->field("page"), "2");
}

TEST_F(LuckyListsTest, WinnersShowTheirPrizesAndAnErrorClosesTheList) {
    // Has to come before the list is opened, as there are no winners until the lottery is drawn.
    drawTheLottery();
    openHome();
    ASSERT_TRUE(tapId("lucky.winners"));
    auto winners = waitTop<KXLuckyWinnerViewController>();
    ASSERT_TRUE(winners);
    ASSERT_TRUE(until([&] { return winners->winnerList.size() == 10 && !winners->isLoading; }));
    EXPECT_EQ(server->lastRequest(kShowHand)->field("ifLotteryRank"), "1");
    EXPECT_EQ(winners->winnerList.front()->prizes->prizeGrade, "1");
    EXPECT_TRUE(driver().findByText("极客派 K9 Pro 游戏电竞手机"));

    // The first ten winners are in, so the error meets the second page. It must end the paging
    // and, once the alert is closed, lead back to the home.
    server->script(kShowHand, Scripted::reply("500", "名单整理中"), 1);
    ASSERT_TRUE(dragUntil(*winners->tableView, [&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "名单整理中");
    EXPECT_FALSE(winners->hasMore);
    closeAlert();
    EXPECT_TRUE(untilSettled([&] { return top<KXLuckyHomeViewController>() == home; }));
}

// Fills one cell twice, as a table does when it reuses rows; nothing of the first winner may
// remain for the second.
TEST_F(LuckyListsTest, AWinnerRowWithoutPrizeClearsWhatItShowed) {
    auto cell = KXLuckyWinnerCell::create("orderStatusCellId");
    auto won = KXLuckyStatusInfo::create();
    // Set but empty, which differs from unset: the name line becomes the empty name, two spaces
    // and the card number. With no real name at all the cell falls back to userName.
    won->userRealName = "";
    won->userName = "vt**";
    won->userMembershipNum = "8800****1234";
    won->prizes = KXLuckyPrize::create();
    won->prizes->prizeName = "星耀 Mini 智能蓝牙音箱";
    won->prizes->prizeGrade = "2";
    cell->setCardInfo(won);
    EXPECT_EQ(cell->prizeLab->text(), "星耀 Mini 智能蓝牙音箱");
    EXPECT_EQ(cell->nameLab->text(), "  8800****1234");  // an empty real name still counts
    EXPECT_TRUE(showsImage(*cell->ratingView, "kj_title8"));
    auto plain = KXLuckyStatusInfo::create();
    plain->userName = "vt**";
    cell->setCardInfo(plain);
    EXPECT_EQ(cell->prizeLab->text(), "");
    EXPECT_EQ(cell->nameLab->text(), "vt**");
    EXPECT_TRUE(cell->ratingView->image().isNull());
}

// A page given its lottery sends no request; one without fetches it and stores it in lukcy.
TEST_F(LuckyListsTest, RulesFetchTheLotteryOnlyWithoutOne) {
    signIn("100861");
    auto given = KXLuckyRuleViewController::create();
    given->lukcy = KXLuckyInfo::create();
    given->lukcy->lotteryInfo = "每人一手";
    show(given);
    driver().waitIdle();
    EXPECT_EQ(requestCount(kLottery), 0u);
    EXPECT_TRUE(driver().findByText("每人一手"));

    auto fetched = KXLuckyRuleViewController::create();
    show(fetched);
    ASSERT_TRUE(until([&] { return fetched->lukcy != nullptr; }));
    driver().waitIdle();
    // The first page sent nothing, so this single request belongs to the second.
    EXPECT_EQ(requestCount(kLottery), 1u);
    EXPECT_FALSE(sentHas(kLottery, "lotteryStatus"));
    EXPECT_EQ(sent(kLottery, "page"), "1");
    auto rules = driver().findByTextContaining("同花顺一等奖");
    ASSERT_TRUE(rules);
    // The height shows that the label grew to hold the long rules text rather than cutting it to a
    // line.
    EXPECT_GT(rules->frame().height(), 200);
}
