/*
 * Drives the hotel review page against a scripted hotel service and checks what it asks for, draws
 * and keeps. A test opens the page, directly or from the hotel detail, then scrolls and compares
 * the requests sent with the rows, scores and footer shown. The fixture's `page` is what the
 * helpers act on, so opening comes before reading or scrolling. Scripted replies must be queued
 * before the step that fetches them, and request counts run on through the whole test. The last
 * two tests need no page: they check the score bar and the parsing of records and requests
 * directly.
 */
#include "HotelTestEnv.h"
#include "HttpKit/Hotel/KXHotelCommentReuqest.h"
#include "hotel/Screens.h"
#include "hotel/detail/KXHotelDetailViewController.h"
#include "hotel/review/KXHotelPointView.h"
#include "hotel/review/KXHotelReviewCells.h"
#include "hotel/review/KXHotelReviewViewController.h"
#include "kit/loading/KXTableViewFooterView.h"

namespace {

// Scripts, request counts and sent-field lookups all go by this path, so they speak of the same
// request.
constexpr const char* kCommentPath = "/hotel/v2/json/hotels/get_hotel_comment/";

// A reply of the hotel service: a summary (or none) and one page of reviews.
nlohmann::ordered_json commentReply(std::optional<nlohmann::ordered_json> rating, nlohmann::ordered_json comments) {
    // The list is put in even when it is empty, while "rating" is left out altogether without a
    // summary. A missing summary is thus a different reply from a summary of zeros.
    nlohmann::ordered_json result = {{"comment", std::move(comments)}};
    if (rating) result["rating"] = *rating;
    return {{"status", "200"}, {"result", result}};
}

// The users are numbered from 住客1 to 住客n, with the same score and text for all. With n = 0 the
// result is an empty array, not null, because the list starts as an array.
nlohmann::ordered_json someReviews(int n) {
    auto list = nlohmann::ordered_json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"Rating", "4.0"}, {"UID", "住客" + std::to_string(i + 1)}, {"Content", "不错"}});
    return list;
}

}  // namespace

// Holds the page under test and the helpers around it. Section 0 of the table has the summary in
// row 0 and the four scores in row 1; section 1 has one row for each review.
class HotelReviewsTest : public HotelTestEnv {
protected:
    // Null until a test opens the page; the helpers below dereference it without a check.
    std::shared_ptr<KXHotelReviewViewController> page;

    void SetUp() override {
        HotelTestEnv::SetUp();
        registerHotelScreens();
    }

    // The reviews of a hotel as the detail opens them, once the first page is in.
    void openReviews(const std::string& id) {
        // A plain base screen goes to the bottom of the navigation stack, so that the review page
        // is pushed as a second screen.
        show(KXHotelViewBaseController::create());
        page = KXHotelReviewViewController::create();
        auto hotel = KXHotelInfoDetail::create();
        // The id is all the page needs of the hotel here: it travels as HotelID in the request.
        hotel->productId = id;
        page->hotelInfo = hotel;
        nav->pushViewController(page, true);
        // An idle page alone would not do, since it may be idle before its first request leaves;
        // the count shows that one was sent. A failed ASSERT ends this helper, not the test that
        // called it.
        ASSERT_TRUE(untilSettled([&] { return requestCount(kCommentPath) > 0 && !page->loading; }));
    }
    // Scrolls to the end of the list, as a member's drag does, and waits for what that asks for.
    // Scrolls to the last row; when the list `asks` for a further page, waits for that page's answer.
    void scrollToEnd(bool asks = true) {
        auto& t = *page->tableView;
        // Counted before the list moves, because the request may leave during the scroll itself.
        size_t before = requestCount(kCommentPath);
        // Going to the top first makes the next offset a real change, even when the list already
        // stands at its end, as it does when a failed page is asked again.
        t.setContentOffset({0, 0});
        // The last offset is the content height less the visible height: 900 in a frame of 500
        // gives 400. A list shorter than its frame would give a negative number, so the offset
        // stops at 0.
        t.setContentOffset({0, std::max(0.0, t.contentSize().height - t.frame().height())});
        // With `asks` false the wait ends as soon as the page is idle, and the caller compares the
        // count itself.
        ASSERT_TRUE(untilSettled([&] { return (!asks || requestCount(kCommentPath) > before) && !page->loading; }));
    }
    // Counts reviews alone, as the summary and the scores sit in section 0.
    int rows() { return page->tableView->numberOfRowsInSection(1); }
    // The scores at the top, as the member scrolls back up to them.
    void scrollToTop() {
        page->tableView->setContentOffset({0, 0});
        driver().wait(0.2);
    }
    std::string summaryText() {
        scrollToTop();
        auto cell = page->tableView->cellForRowAtIndexPath({0, 0});
        return cell ? cell->textLabel()->text() : "<none>";
    }
    // Null both when the row has no cell and when its cell is of another type.
    std::shared_ptr<KXHotelReviewServiceCell> scoresCell() {
        return std::dynamic_pointer_cast<KXHotelReviewServiceCell>(page->tableView->cellForRowAtIndexPath({0, 1}));
    }
    // The order is health, environment, service, device. An empty vector means there is no scores
    // cell; four empty texts mean a cell without scores.
    std::vector<std::string> scoresShown() {
        scrollToTop();
        auto c = scoresCell();
        if (!c) return {};
        return {c->healthLabel->text(), c->environmentLabel->text(), c->serviceLabel->text(), c->deviceLabel->text()};
    }
    std::string footerText() { return page->footer->loadText->text(); }
};

// Takes the member's way from the detail to the reviews and follows it through: the hotel handed
// over, the fields of the request, the texts drawn.
TEST_F(HotelReviewsTest, TheDetailOpensTheHotelsScoresAndItsFirstTenReviews) {
    show(KXHotelViewBaseController::create());
    auto detail = KXHotelDetailViewController::create();
    auto summary = KXHotelListSummary::create();
    summary->productId = "300003";
    summary->productName = "深圳汉庭酒店东门店";
    detail->hotleSummary = summary;
    detail->checkInDate = "2026-01-05";
    detail->checkOutDate = "2026-01-07";
    nav->pushViewController(detail, true);
    // The review page takes over the detail's loaded hotel, so the tap must wait until
    // hotelInfoDetail is set.
    ASSERT_TRUE(untilSettled([&] { return !detail->isLoading && detail->hotelInfoDetail; }));
    ASSERT_TRUE(tapId("hotel.detail.reviews"));
    // `page` is assigned inside the wait: it stays null until the review page is on top, and the
    // order of the conditions keeps that null from being dereferenced.
    ASSERT_TRUE(untilSettled([&] {
        page = top<KXHotelReviewViewController>();
        return page && requestCount(kCommentPath) > 0 && !page->loading;
    }));
    // The pointers themselves must be equal: the page works on the detail's own hotel object, not
    // on a copy.
    EXPECT_EQ(page->hotelInfo, detail->hotelInfoDetail);
    EXPECT_EQ(page->navbarTheme, detail->navbarTheme);

    // The hotel's id and the page travel at the envelope's top level, as texts; no "data".
    EXPECT_EQ(sent(kCommentPath, "HotelID"), "300003");
    EXPECT_EQ(sent(kCommentPath, "num_per_page"), "10");
    EXPECT_EQ(sent(kCommentPath, "page"), "1");
    EXPECT_FALSE(sentHas(kCommentPath, "data"));
    EXPECT_FALSE(sentHas(kCommentPath, "businessType"));

    EXPECT_EQ(page->title(), "酒店点评");
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(scoresShown(), (std::vector<std::string>{"4.5", "4.3", "4.6", "4.1"}));
    // An empty answer from drawnTextFault is the pass; the streamed text names the one that
    // failed.
    for (const char* text : {"评分4.4分", "卫生", "环境", "服务", "设施", "4.5", "4.3", "4.6", "4.1"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    auto first = std::dynamic_pointer_cast<KXHotelReviewDetailCell>(page->tableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(first);
    for (const auto& label : {first->allLabel, first->healthLabel, first->userLabel, first->dateLabel})
        EXPECT_EQ(driver().drawnTextFault(label->text()), "") << label->text();
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means the date begins with "2025-12-".
    EXPECT_EQ(first->dateLabel->text().rfind("2025-12-", 0), 0u) << first->dateLabel->text();
    EXPECT_EQ(footerText(), "加载完成");
    shot("hotel-reviews.png");
}

// With 25 reviews at ten a page, the rows go 10, 20, 25 over pages 1 to 3. Then the rows have
// reached the hotel's count, and further scrolls must send nothing.
TEST_F(HotelReviewsTest, PagesLoadWhileScrollingUntilTheHotelsCountIsListed) {
    openReviews("300007");  // 25 reviews
    EXPECT_EQ(summaryText(), "评分4.9分");
    EXPECT_EQ(rows(), 10);
    scrollToEnd();
    EXPECT_EQ(sent(kCommentPath, "page"), "2");
    EXPECT_EQ(rows(), 20);
    scrollToEnd();
    EXPECT_EQ(sent(kCommentPath, "page"), "3");
    EXPECT_EQ(rows(), 25);
    EXPECT_EQ(requestCount(kCommentPath), 3u);
    scrollToEnd(false);
    scrollToEnd(false);
    EXPECT_EQ(requestCount(kCommentPath), 3u);
    EXPECT_EQ(footerText(), "加载完成");
    // Each page went with its own time stamp.
    auto asked = server->requestsTo(kCommentPath);
    EXPECT_NE(asked[0].field("timestamp"), asked[2].field("timestamp"));
}

// A failed page keeps the scores and the reviews shown, drops the loading footer and is asked
// again by the next scroll.
TEST_F(HotelReviewsTest, AFailedPageKeepsTheScoresAndIsAskedAgain) {
    openReviews("300003");
    const std::vector<std::string> scores = {"4.5", "4.3", "4.6", "4.1"};
    // One way for a page to fail, with the toast it must raise. An empty `told` means that the
    // toast is not checked for this fault.
    struct Fault {
        sandbox::Scripted reply;
        std::string told;
        bool late = false;  // the reply comes after the transport gave up
    };
    // A refusal with a message of its own shows that message, as "300" does; "500" comes without
    // one and gets the general text. A server error and an unreadable body share one toast, and so
    // do a dropped connection and a time-out.
    const Fault faults[] = {
        {sandbox::Scripted::reply("300", "服务繁忙，请稍后再试"), "服务繁忙，请稍后再试"},
        {sandbox::Scripted::withJson({{"status", "500"}}), "请求失败, 请稍后再试"},
        {sandbox::Scripted::http(500), "服务器请求异常"},
        {sandbox::Scripted::raw("not json"), "服务器请求异常"},
        {sandbox::Scripted::drop(), "网络请求出现异常"},
        {sandbox::Scripted::drop(), "网络请求出现异常", true},
        {sandbox::Scripted::withJson(nlohmann::ordered_json::array({1, 2})), ""},
        {sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), ""},
        {sandbox::Scripted::reply("918", "请升级为正式会员"), ""},
    };
    for (const auto& f : faults) {
        // Two faults in a row can have the same text, so the old toast must go first; otherwise
        // toastText() could read the previous round's and pass.
        ui::Hud::hideAll();
        // Only the timed-out page has the short limit: a slow answer of another page is no time-out.
        server->script(kCommentPath, f.late ? timedOut(kCommentPath) : f.reply, 1);
        size_t before = requestCount(kCommentPath);
        scrollToEnd();
        endTimeOuts();
        // Fatal on purpose of the checks below: without exactly one new request they would
        // describe an earlier round.
        ASSERT_EQ(requestCount(kCommentPath), before + 1) << f.told;
        // The page number must not move on with a failure, or the next scroll would ask for page 3
        // and leave out reviews 11 to 20.
        EXPECT_EQ(sent(kCommentPath, "page"), "2") << f.told;
        EXPECT_EQ(summaryText(), "评分4.4分") << f.told;
        EXPECT_EQ(scoresShown(), scores) << f.told;
        EXPECT_EQ(rows(), 10) << f.told;
        EXPECT_EQ(footerText(), "加载完成") << f.told;
        // As `f` is a reference into the array, the difference of the addresses is the index of
        // the fault. It tells the two dropped connections apart, 4 and 5.
        if (!f.told.empty()) EXPECT_EQ(toastText(), f.told) << "fault " << (&f - faults);
    }
    // The faults are used up, so the service's own page 2 arrives now: the rows go from 10 to 20,
    // with the page still numbered 2 after nine failures.
    scrollToEnd();
    EXPECT_EQ(sent(kCommentPath, "page"), "2");
    EXPECT_EQ(rows(), 20);
    EXPECT_EQ(summaryText(), "评分4.4分");
}

// Both halves bring a full page of ten, so a short page cannot be what stops the list; a missing
// or zero count must do it.
TEST_F(HotelReviewsTest, WithoutASummaryTheScoresReadZeroAndNoFurtherPageIsAsked) {
    server->script(kCommentPath, sandbox::Scripted::withJson(commentReply(std::nullopt, someReviews(10))), 1);
    openReviews("300003");
    EXPECT_EQ(summaryText(), "评分0.0分");
    // The total falls back to 0.0, but the four part scores are empty texts. Four entries also
    // show that the scores cell is still there.
    EXPECT_EQ(scoresShown(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(driver().drawnTextFault("卫生"), "");
    EXPECT_EQ(rows(), 10);
    scrollToEnd(false);
    EXPECT_EQ(requestCount(kCommentPath), 1u);

    // A count of 0 asks nothing further, whatever the page held.
    server->script(kCommentPath,
                   sandbox::Scripted::withJson(commentReply(
                       nlohmann::ordered_json{{"RatingAll", "4.0"}, {"ratingCount", "0"}}, someReviews(10))),
                   1);
    openReviews("300003");
    EXPECT_EQ(summaryText(), "评分4.0分");
    scrollToEnd(false);
    // The count runs on from the first half: one request for each opening, none for the scrolls.
    EXPECT_EQ(requestCount(kCommentPath), 2u);
}

// A page that brings no review ends the list, whatever the summary still counts: slow drags at its
// end ask for nothing more, and the page number stays where the last reviews left it.
TEST_F(HotelReviewsTest, APageWithoutReviewsEndsTheListWhateverTheCountSays) {
    // Ten of 25 reviews are listed, so by the count alone two more pages would be due.
    openReviews("300007");
    server->script(
        kCommentPath,
        sandbox::Scripted::withJson(commentReply(nlohmann::ordered_json{{"RatingAll", "4.9"}, {"ratingCount", "25"}},
                                                 nlohmann::ordered_json::array())),
        1);
    // The qualified name reaches the environment's scrollToEnd, which the fixture's own helper
    // hides. The answer must be 1: the request for page 2 and none after it.
    EXPECT_EQ(AppTestEnv::scrollToEnd(
                  *page->tableView, kCommentPath, [&] { return !page->loading && loadingDone(); },
                  [&] { return page->ended; }),
              1u);
    EXPECT_EQ(sent(kCommentPath, "page"), "2");
    EXPECT_EQ(page->pageNumber, 1);
    EXPECT_EQ(rows(), 10);
    EXPECT_EQ(footerText(), "加载完成");
}

// The first review has a different value in each score field, so that a mix-up of fields would
// show. The second has arrays where texts belong and a text that wraps.
TEST_F(HotelReviewsTest, AReviewShowsItsOwnScoresAndItsRowGrowsWithItsText) {
    const std::string longText =
        "房间干净整洁，床品很舒服，睡得很好。前台服务热情，办理入住很快。位置方便，出门就是地铁站，周边吃饭的地方很多。"
        "早餐品种丰富，中西式都有，味道不错。";
    server->script(
        kCommentPath,
        sandbox::Scripted::withJson(commentReply(nlohmann::ordered_json{{"RatingAll", "4.6"}, {"ratingCount", "2"}},
                                                 {{{"Rating", "4.5"},
                                                   {"RatingAll", "1.0"},
                                                   {"RatingRoom", "5"},
                                                   {"RatingPosit", "4.0"},
                                                   {"RatingService", "3.5"},
                                                   {"RatingCostBenefit", "4.2"},
                                                   {"UID", "张**"},
                                                   {"WritingDate", "2025-12-20"},
                                                   {"Content", "很好"}},
                                                  {{"Rating", nlohmann::ordered_json::array({3})},
                                                   {"UID", nlohmann::ordered_json::array({7})},
                                                   {"Content", longText}}})),
        1);
    openReviews("300003");
    ASSERT_EQ(rows(), 2);
    auto one = std::dynamic_pointer_cast<KXHotelReviewDetailCell>(page->tableView->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(one);
    // The row's total comes from "Rating", 4.5, and not from "RatingAll", which is 1.0 in the same
    // review.
    EXPECT_EQ(one->allLabel->text(), "总评4.5分");
    // Scores are shown with one decimal, so "5" reads 5.0. RatingRoom feeds 卫生, RatingPosit 环境,
    // RatingService 服务 and RatingCostBenefit 设施.
    EXPECT_EQ(one->healthLabel->text(), "卫生:5.0");
    EXPECT_EQ(one->environmentLabel->text(), "环境:4.0");
    EXPECT_EQ(one->serviceLabel->text(), "服务:3.5");
    EXPECT_EQ(one->deviceLabel->text(), "设施:4.2");
    EXPECT_EQ(one->userLabel->text(), "张**");
    EXPECT_EQ(one->dateLabel->text(), "2025-12-20");
    for (const char* text : {"总评4.5分", "卫生:5.0", "设施:4.2", "张**", "2025-12-20", "很好"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;

    // Numbers where texts belong read as nothing; the longer text makes the row taller by its height.
    ASSERT_TRUE(page->reviewList[1]);
    // Both come as arrays in the reply: the score falls to 0, and the user id has no value at all
    // rather than an empty text.
    EXPECT_EQ(page->reviewList[1]->RatingAll, 0);
    EXPECT_FALSE(page->reviewList[1]->UID.has_value());
    double shortRow = page->heightForRowAtIndexPath(*page->tableView, {1, 0});
    double longRow = page->heightForRowAtIndexPath(*page->tableView, {1, 1});
    double textHeight = KXHotelReviewDetailCell::contentHeight(longText);
    // The row is its text plus a fixed 54, so contentHeight alone decides how far it grows.
    EXPECT_EQ(longRow, textHeight + 54);
    // Less the same 54, the short row leaves the height of one line. Were that 18, the long text
    // would have to exceed 54, which takes a fourth line.
    EXPECT_GT(textHeight, 3 * (shortRow - 54)) << "four lines or more";
    auto two = std::dynamic_pointer_cast<KXHotelReviewDetailCell>(page->tableView->cellForRowAtIndexPath({1, 1}));
    ASSERT_TRUE(two);
    // The label must get the very height the row was computed from; a lower one would cut off the
    // text.
    EXPECT_EQ(two->textLabel()->frame().height(), textHeight);
    EXPECT_EQ(driver().drawnTextFault(longText), "");
}

TEST_F(HotelReviewsTest, AScoreBarFillsThePartTheScoreIsOfTheMaximum) {
    struct Case {
        double score, filled;
    } cases[] = {{5, 60}, {2.5, 30}, {0, 0}, {7, 60}, {4.5, 54}};
    for (const auto& c : cases) {
        auto bar = KXHotelPointView::create(gfx::Rect{48, 16, 60, 8});
        bar->setMaxPoint(5);
        bar->setCurrentPoint(c.score);
        EXPECT_DOUBLE_EQ(bar->filledWidth(), c.filled) << c.score;
    }
}

TEST_F(HotelReviewsTest, RecordsReadScoresAsSinglePrecisionTextsAndTheCountAsAnInteger) {
    auto r = KXHotelReview::withDataInfo(
        {{"RatingAll", "4.4"}, {"RatingRoom", 4.5}, {"RatingPosit", " 3.7分"}, {"ratingCount", "25条"}});
    // 4.4 has no exact binary form, and its float widened to double differs from the double 4.4.
    // The expected value must take the same way through float.
    EXPECT_EQ(r->RatingAll, static_cast<double>(4.4f));
    EXPECT_EQ(r->RatingRoom, 0) << "a number where a text belongs";
    // The leading blank is skipped and the reading stops at the first character that is no part of
    // the number; "25条" gives 25 in the same way.
    EXPECT_EQ(r->RatingPosit, static_cast<double>(3.7f));
    EXPECT_EQ(r->ratingCount, 25);

    // The reply's list keeps its order; an empty list is none.
    auto reply = RWBaseResponse::withJsonDictionary<KXHotelCommentResponse>(
        {{"status", "200"}, {"result", {{"rating", "none"}, {"comment", fnd::Value::array()}}}});
    // A "rating" that is a text instead of an object counts as no summary.
    EXPECT_FALSE(reply->hotelReview);
    EXPECT_FALSE(reply->reviewList.has_value());

    // Without a hotel the request adds nothing of its own.
    auto request = KXHotelCommentReuqest::create();
    EXPECT_EQ(request->num_per_page, 10);
    EXPECT_EQ(request->page, 1);
    EXPECT_NE(request->interfaceURL.find("/common/getRemoteService.action?httpUrl="), std::string::npos);
    EXPECT_NE(request->interfaceURL.find("/json/hotels/get_hotel_comment/"), std::string::npos);
    EXPECT_FALSE(request->getJsonDictionary()->contains("HotelID"));
    request->HotelID = "300003";
    request->page = 3;
    // Asked for again after the fields are set, since the first call knew no hotel. The number 3
    // goes out as the text "3".
    auto* env = request->getJsonDictionary();
    EXPECT_EQ((*env)["HotelID"], "300003");
    EXPECT_EQ((*env)["page"], "3");
    EXPECT_FALSE(env->contains("data"));
}
