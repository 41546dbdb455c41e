#include "mall/comment/CommentTestEnv.h"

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

std::shared_ptr<KXMallGoodCommentInfo> comment(const std::string& json) {
    return KXMallGoodCommentInfo::initWithDictionary(*fnd::json::parseNumbersAsText(json));
}
}  // namespace

class CommentsListTest : public CommentTestEnv {
protected:
    std::shared_ptr<KXCommentsViewController> list;
    void open(const char* product = kProduct) {
        list = KXCommentsViewController::create();
        list->goods_id = product;
        list->commentLevel = 4.7;
        list->commentNum = 29;
        show(list);
        ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > 0 && !list->isLoading; }));
    }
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
    EXPECT_GT(thumbnails, 0u);
    shot("comments-list.png");

    scrollDown();
    EXPECT_EQ(sent(kListPath, "pageNo"), "2");
    scrollDown();
    EXPECT_EQ(sent(kListPath, "pageNo"), "3");
    EXPECT_EQ(list->commentsList.size(), 29u);
    EXPECT_EQ(list->tableView->numberOfRowsInSection(0), 30);
    size_t asked = requestCount(kListPath);
    scrollDown();
    EXPECT_EQ(requestCount(kListPath), asked) << "nothing after the last page";
    EXPECT_FALSE(hubShowing());
}

TEST_F(CommentsListTest, FailuresShowTheEmptyStateAndATouchAsksAgain) {
    const sandbox::Scripted faults[] = {sandbox::Scripted::http(500), sandbox::Scripted::drop(),
                                        sandbox::Scripted::raw("<html>"), sandbox::Scripted::reply("0", "系统维护")};
    for (const auto& fault : faults) {
        server->script(kListPath, fault, 1);
        open();
        ASSERT_TRUE(list->hasNullView());
        EXPECT_EQ(list->nullView()->descInfo(), "商品评价获取失败，请稍后再试");
        EXPECT_FALSE(hubShowing());
        ASSERT_TRUE(driver().tap(*list->nullView()));
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
        EXPECT_EQ(list->commentsList.size(), 10u);
        EXPECT_TRUE(list->nullView()->isHidden());
    }
    // A product nobody commented on.
    open("100035");
    EXPECT_EQ(list->nullView()->descInfo(), "该商品没有评价");
    EXPECT_FALSE(list->nullView()->needTouch());
}

TEST_F(CommentsListTest, AFailedLaterPageIsAskedForAgain) {
    open();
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
    double expected =
        name.lineHeight() + 16 + gfx::measureText("很好", body, w - 30).height + 5 + body.lineHeight() + 5 + 10;
    EXPECT_DOUBLE_EQ(KXCommentCell::heightForModel(*plain), expected);
    EXPECT_DOUBLE_EQ(cell->ratingControl->frame().x(), 225);
    EXPECT_DOUBLE_EQ(cell->ratingControl->frame().maxX(), 305);
    EXPECT_DOUBLE_EQ(cell->ratingControl->rating(), 4);

    std::string replies;
    for (int i = 0; i < 5; ++i) replies += std::string(i ? "," : "") + R"({"userName":"商家","comment":"谢谢"})";
    auto five = comment(R"({"userName":"李**","comment":"很好","commentReplayArray":[)" + replies + "]}");
    auto three = comment(R"({"userName":"李**","comment":"很好","commentReplayArray":[)" +
                         replies.substr(0, replies.size() / 5 * 3 + 2) + "]}");
    ASSERT_EQ(three->replies.size(), 3u);
    EXPECT_DOUBLE_EQ(KXCommentCell::heightForModel(*five), KXCommentCell::heightForModel(*three));
}

TEST_F(CommentsListTest, AThumbnailOpensThePicturesAtItAndAReusedRowForgetsItsThumbnails) {
    auto pictured = comment(R"({"userName":"王**","comment":"看图","productScore":"5","serviceScore":"5",
        "deliveryScore":"4","commentPicArray":[{"picSmallUrl":"s1","thumb":"t1","image":"i1"},
                                               {"picSmallUrl":"s2","thumb":"t2","image":"i2"}]})");
    open();
    list->commentsList.insert(list->commentsList.begin(), pictured);
    list->tableView->reloadData();
    driver().runLoop();
    auto cell = std::dynamic_pointer_cast<KXCommentCell>(list->tableView->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->imgViews.size(), 2u);
    EXPECT_DOUBLE_EQ(cell->imgViews[0]->frame().x(), 20);
    EXPECT_DOUBLE_EQ(cell->imgViews[1]->frame().x(), 66);
    EXPECT_NEAR(cell->ratingControl->rating(), 14.0 / 3, 1e-9);
    ASSERT_TRUE(driver().tap(*cell->imgViews[1]));
    ASSERT_TRUE(untilSettled([&] { return top<PhotoBrowser>() != nullptr; }));
    EXPECT_EQ(top<PhotoBrowser>()->currentIndex(), 1u);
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
