/*
 * Checks the list of a product's comments from the loading of pages down to the layout of a single
 * row. The list starts to load once it is shown, fetches ten comments at a time and asks for the
 * next page when scrolled to its end. Its row 0 is the rating header, so comment n sits in row n +
 * 1 and the row count is always one above the number of comments. Failures are scripted for one
 * request, after which the sandbox's own pages answer again.
 */
#include "mall/comment/CommentTestEnv.h"

#include <algorithm>

#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "kit/widgets/PhotoBrowser.h"
#include "mall/comment/KXCommentCell.h"
#include "mall/comment/KXCommentHeaderCell.h"
#include "mall/comment/KXCommentsViewController.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StarRatingView.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kListPath = "/comment/queryProductComment.action";
// 29 comments in the catalogue: three pages of ten.
constexpr const char* kProduct = "100001";

// Builds a comment by the same road a server reply takes, with numbers kept as text. The JSON
// given has to parse, as the result is used at once.
std::shared_ptr<KXMallGoodCommentInfo> comment(const std::string& json) {
    return KXMallGoodCommentInfo::initWithDictionary(*fnd::json::parseNumbersAsText(json));
}
}  // namespace

class CommentsListTest : public CommentTestEnv {
protected:
    std::shared_ptr<KXCommentsViewController> list;
    // Makes a new list each time. The level and the number are handed over by the opener and feed
    // the header row; they are set before the list is shown.
    void open(const char* product = kProduct) {
        list = KXCommentsViewController::create();
        list->goods_id = product;
        list->commentLevel = 4.7;
        list->commentNum = 29;
        show(list);
        ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > 0 && !list->isLoading; }));
    }
    // Goes 40 points short of the end first and then to it, so there is a movement towards the end
    // even if the list already rests there, as it does after a failed page. Content shorter than
    // the screen gives 0 and not a negative offset.
    void scrollDown() {
        auto& t = *list->tableView;
        const double end = std::max(0.0, t.contentSize().height - t.bounds().height());
        t.setContentOffset({0, std::max(0.0, end - 40)});
        driver().runLoop();
        t.setContentOffset({0, end});
        driver().runLoop();
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    }
};

TEST_F(CommentsListTest, PagesThroughEveryCommentUnderTheHeaderRow) {
    signIn(kMember);
    open();
    EXPECT_EQ(list->title(), "评价");
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 11);
    EXPECT_EQ(sent(kListPath, "productId"), kProduct);
    EXPECT_EQ(sent(kListPath, "pageSize"), "10");
    EXPECT_EQ(sent(kListPath, "userId"), kMember);
    EXPECT_EQ(driver().drawnTextFault("评分4.7"), "");
    EXPECT_EQ(driver().drawnTextFault("(共29人评价)"), "");
    EXPECT_EQ(driver().drawnTextFault(*list->commentsList[0]->user_name), "");
    // The comments' photos arrive as thumbnails, none left blank.
    size_t thumbnails = 0;
    // Counts from zero at each look and gives up at the first picture still blank, so the count
    // that remains belongs to the look where all were filled.
    auto photosShown = [&] {
        thumbnails = 0;
        for (auto& cell : list->tableView->visibleCells())
            if (auto c = std::dynamic_pointer_cast<KXCommentCell>(cell))
                for (auto& frame : c->imgViews)
                    for (auto& sub : frame->subviews())
                        if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(sub)) {
                            if (picture->image().isNull()) return false;
                            ++thumbnails;
                        }
        return true;
    };
    ASSERT_TRUE(untilSettled(photosShown));
    // Without this the check above would also pass on a page with no pictures at all.
    EXPECT_GT(thumbnails, 0u);
    shot("comments-list.png");

    // Dragged to its end: pages 2 and 3 bring the product's 29 comments, and nothing follows them.
    EXPECT_EQ(scrollToEnd(
                  *list->tableView, kListPath, [&] { return !list->isLoading && loadingDone(); },
                  [&] { return list->commentsList.size() >= 29; }),
              2u);
    EXPECT_EQ(sent(kListPath, "pageNo"), "3");
    EXPECT_EQ(list->commentsList.size(), 29u);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 30);
    EXPECT_FALSE(hubShowing());
}

TEST_F(CommentsListTest, FailuresShowTheEmptyStateAndATouchAsksAgain) {
    // An error status, a dropped connection, a body that is not JSON and a reply that reports
    // failure must all end in the same empty state.
    const sandbox::Scripted faults[] = {sandbox::Scripted::http(500), sandbox::Scripted::drop(),
                                        sandbox::Scripted::raw("<html>"), sandbox::Scripted::reply("0", "系统维护")};
    for (const auto& fault : faults) {
        server->script(kListPath, fault, 1);
        open();
        ASSERT_TRUE(list->hasNullView());
        EXPECT_EQ(list->nullView()->descInfo(), "商品评价获取失败，请稍后再试");
        EXPECT_FALSE(hubShowing());
        // The fault was spent on the first request, so the touch gets a real page of ten.
        ASSERT_TRUE(driver().tap(*list->nullView()));
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
        EXPECT_EQ(list->commentsList.size(), 10u);
        EXPECT_TRUE(list->nullView()->isHidden());
    }
    // A product nobody commented on.
    open("100035");
    EXPECT_EQ(list->nullView()->descInfo(), "该商品没有评价");
    // An empty product is an answer and not a failure, so a touch has nothing to ask again.
    EXPECT_FALSE(list->nullView()->needTouch());
}

TEST_F(CommentsListTest, AFailedLaterPageIsAskedForAgain) {
    open();
    // The second page fails once. The page number must not move on with it: the next scroll asks
    // for page 2 again and the list grows from 10 to 20, with no gap.
    server->script(kListPath, sandbox::Scripted::http(500), 1);
    scrollDown();
    EXPECT_EQ(list->commentsList.size(), 10u);
    EXPECT_FALSE(list->footer->loadView->isAnimating());
    scrollDown();
    EXPECT_EQ(sent(kListPath, "pageNo"), "2");
    EXPECT_EQ(list->commentsList.size(), 20u);
}

TEST_F(CommentsListTest, ARowIsLaidOutFromItsCommentAndCountsOnlyTheRepliesItShows) {
    const double w = 320;
    auto plain = comment(R"({"userName":"李**","comment":"很好","createdTime":"2026-11-01","productScore":"5",
        "serviceScore":"4","deliveryScore":"3"})");
    auto cell = KXCommentCell::create("t");
    cell->setFrame({0, 0, w, 200});
    cell->setCommentInfo(plain);
    const gfx::Font name = gfx::Font::system(18), body = gfx::Font::system(14);
    // The row's height in order: the name line and its spacing, the text wrapped to 290 points
    // (320 less 30), a gap, one more line of body type and the space below.
    double expected =
        name.lineHeight() + 16 + gfx::measureText("很好", body, w - 30).height + 5 + body.lineHeight() + 5 + 10;
    EXPECT_DOUBLE_EQ(KXCommentCell::heightForModel(*plain), expected);
    // 80 points wide and 15 from the right edge of the 320.
    EXPECT_DOUBLE_EQ(cell->ratingControl->frame().x(), 225);
    EXPECT_DOUBLE_EQ(cell->ratingControl->frame().maxX(), 305);
    // The stars show the mean of the three scores: (5 + 4 + 3) / 3.
    EXPECT_DOUBLE_EQ(cell->ratingControl->rating(), 4);

    std::string replies;
    for (int i = 0; i < 5; ++i) replies += std::string(i ? "," : "") + R"({"userName":"商家","comment":"谢谢"})";
    auto five = comment(R"({"userName":"李**","comment":"很好","commentReplayArray":[)" + replies + "]}");
    // Cuts the first three replies out of the five. One is 40 bytes and the five with their four
    // commas 204; 204 / 5 is 40 in whole numbers, times 3 plus two commas is 122, the end of the
    // third.
    auto three = comment(R"({"userName":"李**","comment":"很好","commentReplayArray":[)" +
                         replies.substr(0, replies.size() / 5 * 3 + 2) + "]}");
    ASSERT_EQ(three->replies.size(), 3u);
    // Equal heights show that replies past the third take no room.
    EXPECT_DOUBLE_EQ(KXCommentCell::heightForModel(*five), KXCommentCell::heightForModel(*three));
}

TEST_F(CommentsListTest, AThumbnailOpensThePicturesAtItAndAReusedRowForgetsItsThumbnails) {
    auto pictured = comment(R"({"userName":"王**","comment":"看图","productScore":"5","serviceScore":"5",
        "deliveryScore":"4","commentPicArray":[{"picSmallUrl":"s1","thumb":"t1","image":"i1"},
                                               {"picSmallUrl":"s2","thumb":"t2","image":"i2"}]})");
    open();
    // Put in front so that it lands in row 1, right under the header.
    list->commentsList.insert(list->commentsList.begin(), pictured);
    list->tableView->reloadData();
    driver().runLoop();
    auto cell = std::dynamic_pointer_cast<KXCommentCell>(list->tableView->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->imgViews.size(), 2u);
    EXPECT_DOUBLE_EQ(cell->imgViews[0]->frame().x(), 20);
    // Thumbnails follow each other at steps of 46 points.
    EXPECT_DOUBLE_EQ(cell->imgViews[1]->frame().x(), 66);
    EXPECT_NEAR(cell->ratingControl->rating(), 14.0 / 3, 1e-9);
    ASSERT_TRUE(driver().tap(*cell->imgViews[1]));
    ASSERT_TRUE(untilSettled([&] { return top<PhotoBrowser>() != nullptr; }));
    EXPECT_EQ(top<PhotoBrowser>()->currentIndex(), 1u);
    // The browser gets two lists in the same order: the full pictures from "image" and the
    // previews from "thumb".
    EXPECT_EQ(list->photoBrows[1].url, "i2");
    EXPECT_EQ(list->thumbBrows[0].url, "t1");

    // The same comment again lays nothing out; another one without pictures leaves no thumbnail.
    auto frames = cell->imgViews;
    cell->setCommentInfo(pictured);
    EXPECT_EQ(cell->imgViews, frames);
    cell->setCommentInfo(comment(R"({"userName":"赵**","comment":"无图"})"));
    EXPECT_TRUE(cell->imgViews.empty());
    EXPECT_FALSE(frames[1]->superview());
}

// The list on the 320-point screen with the longest comments: a page of the longest nicknames and
// texts the writing form takes (200 characters, five pictures, three long replies) at every star
// count, then the sandbox's own pages of the product whose 规格 texts are the longest. Every
// shot fails on a text not drawn whole; no screen of the app opens the list, so this is its walk.
TEST_F(CommentsListTest, EveryRowReadsWholeOnTheSmallScreen) {
    const std::string picture = server->baseUrl() + "/img/p/100013-1";
    nlohmann::ordered_json pics = nlohmann::ordered_json::array();
    for (int i = 0; i < 5; ++i)
        pics.push_back({{"picSmallUrl", picture + "_160X160.jpg"},
                        {"thumb", picture + "_160X160.jpg"},
                        {"image", picture + "_800X800.jpg"}});
    std::string longText;
    for (int i = 0; i < 10; ++i) longText += "手机壳做工精细，手感很好，孔位精准不挡镜头。";  // 10 × 20 characters
    // Every whole star count and the thirds between them; a full page, so the next one is asked for.
    const char* names[] = {"伟哥爱旅行的小王子和他的朋友们", "匿名用户", "王**", "会员**", "李**"};
    // The last four rows give the thirds: {5, 5, 4} is 4 2/3 and {2, 1, 1} is 1 1/3.
    const int scores[][3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4},
                             {5, 5, 5}, {5, 5, 4}, {5, 4, 4}, {2, 1, 1}, {3, 3, 2}};
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // The remainders mix the parts so that rows differ: odd rows have the long text, every third
    // has pictures, and replies run from none to three. Row 3 gets all of it at once.
    for (int i = 0; i < 10; ++i) {
        nlohmann::ordered_json replies = nlohmann::ordered_json::array();
        for (int r = 0; r < i % 4; ++r)
            replies.push_back({{"userName", r == 0 ? "商家回复" : "追加评价"},
                               {"comment", "感谢您的支持与厚爱，您的满意是我们最大的动力，期待您再次光临本店！"}});
        // The short text is a quarter of the bytes: 165, or 55 characters of three bytes, so the
        // cut does not split a character.
        items.push_back({{"id", "long-" + std::to_string(i)},
                         {"userName", names[i % 5]},
                         {"productId", "100013"},
                         {"productSKUDescription", "图案: 故宫红墙 适用机型: 星耀 Nova 12 Ultra"},
                         {"productScore", std::to_string(scores[i][0])},
                         {"serviceScore", std::to_string(scores[i][1])},
                         {"deliveryScore", std::to_string(scores[i][2])},
                         {"comment", i % 2 ? longText : longText.substr(0, longText.size() / 4)},
                         {"commentPicArray", i % 3 == 0 ? pics : nlohmann::ordered_json::array()},
                         {"commentReplayArray", replies},
                         {"createdTime", "2026-11-28 23:59:59"}});
    }
    server->script(kListPath,
                   sandbox::Scripted::withJson(
                       {{"status", "200"}, {"data", {{"items", items}, {"totalCount", "323"}, {"pageNo", "1"}}}}),
                   1);
    signIn(kMember);
    list = KXCommentsViewController::create();
    list->goods_id = "100013";
    list->commentLevel = 4.7;
    list->commentNum = 313;
    show(list);
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > 0 && !list->isLoading; }));
    ASSERT_EQ(list->commentsList.size(), 10u);
    auto& t = *list->tableView;
    shotWhole("small-comments-1");
    // Every row of the scripted page and the next two of the sandbox's own, a screen at a time.
    const size_t asked = requestCount(kListPath);
    // Two requests after the scripted page, both answered.
    auto threePagesIn = [&] { return requestCount(kListPath) >= asked + 2 && !list->isLoading; };
    // The walk ends by the break below; the upper bound only stops a list that never settles.
    // Counting starts at 2 because the first shot is already taken.
    for (int i = 2; i < 80; ++i) {
        // With three pages in, short of the end, where a fourth would be asked for.
        const double end = std::max(0.0, t.contentSize().height - t.bounds().height() - (threePagesIn() ? 1 : 0));
        if (t.contentOffset().y >= end && threePagesIn()) break;
        // Moves by a screen less 40 points, so what one shot cuts at its lower edge is seen again
        // in the next.
        t.setContentOffset({0, std::min(t.contentOffset().y + t.bounds().height() - 40, end)});
        driver().runLoop();
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
        shotWhole("small-comments-" + std::to_string(i));
    }
    // The scripted page's ten rows, then the rows the sandbox's pages 2 and 3 gave, as they gave them.
    EXPECT_EQ(sent(kListPath, "pageNo"), "3");
    EXPECT_EQ(list->commentsList.size(), 30u);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 31);
}
