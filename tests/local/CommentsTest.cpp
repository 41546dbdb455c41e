/*
 * Checks merchant comments at three levels: a CommentCell bound directly to records, a
 * CommentViewController talking to the test server, and the server's own replies. The cell tests
 * build records from small JSON texts and read the views back. The list tests share one `list`,
 * which open() creates and waits for, so open() has to run before pullUp(), cellOf() or blank().
 * Faults and delays are scripted on the server just before the action that meets them, and each
 * wait ends on the request's own state. The last fixture leaves out the screens and checks that
 * names are masked before they leave the server.
 */
#include <sqlite3.h>

#include "MerchantTestEnv.h"
#include "kit/loading/EaseBlankPageView.h"
#include "kit/loading/ViewCommonPages.h"
#include "kit/widgets/PhotoBrowser.h"
#include "local/merchant/CommentCell.h"
#include "local/merchant/CommentViewController.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/StarRatingView.h"
#include "sandbox/lib/mall/MallState.h"

namespace {

// Goes through the JSON keys instead of setting fields, so the key names and the text-to-number
// conversion are tested too: "com_id":"9" has to arrive as the number 9.
std::shared_ptr<CommentInfo> comment(const std::string& json) {
    return CommentInfo::fromDictionary(*fnd::json::parseNumbersAsText(json));
}
// Photo i gets ph_id i and a URL ending in p<i>.jpg, so order can be told from content. The comma
// is written before every element but the first, and n = 0 gives "[]".
std::string photosJson(int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
        out += std::string(i ? "," : "") + R"({"ph_id":")" + std::to_string(i) + R"(","Url":"http://img/p)" +
               std::to_string(i) + R"(.jpg","com_id":"1"})";
    return out + "]";
}

// Records the taps in order. It keeps the shared pointer itself, so a test can check that the very
// same record came back and not an equal copy.
struct PhotoTaps : CommentCellDeleagate {
    std::vector<std::pair<std::shared_ptr<CommentInfo>, int64_t>> taps;
    void commentImageClick(const std::shared_ptr<CommentInfo>& c, int64_t index) override {
        taps.emplace_back(c, index);
    }
};

// A button without a title reads as "", so a missing title fails the comparison instead of
// throwing.
std::string title(const CommentCell& cell) {
    return cell.praiseBtn->titleForState(ui::ControlStateBit::Normal).value_or("");
}

// ---- The cell

class CommentCellTest : public MerchantTestEnv {};

// is_favorite runs against its name: "1" means not praised yet and "0" means praised. A count of 0
// shows the word instead of a number, while 7 shows "7". One cell serves all cases, so each bind
// also has to undo the colour and selection of the one before.
TEST_F(CommentCellTest, ThePraiseButtonShowsWhetherTheMemberPraisedAlready) {
    struct Case {
        const char* json;
        bool selected;
        const char* title;
        const char* colour;
    };
    const Case cases[] = {
        {R"({"is_favorite":"1","likes":"0"})", false, "有用", "434343"},
        {R"({"is_favorite":"1","likes":"7"})", false, "7", "434343"},
        {R"({"is_favorite":"0","likes":"3"})", true, "3", "b80000"},
    };
    auto cell = CommentCell::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        cell->bindDataWithCommentView(comment(c.json));
        EXPECT_EQ(cell->praiseBtn->isSelected(), c.selected);
        EXPECT_EQ(title(*cell), c.title);
        EXPECT_EQ(cell->praiseBtn->titleColorForState(ui::ControlStateBit::Normal).value_or(gfx::Color::clear()),
                  gfx::Color::fromHex(c.colour));
    }
}

// The first click selects the button and calls the block; the second finds the praise already made
// and stops at the toast. The title stays "2" because the cell does not count the new praise
// itself.
TEST_F(CommentCellTest, ATapPraisesOnceAndASecondTapIsRefused) {
    auto cell = CommentCell::create();
    cell->bindDataWithCommentView(comment(R"({"com_id":"9","is_favorite":"1","likes":"2"})"));
    int calls = 0;
    // The block captures locals by reference, which works because both clicks happen while they
    // are still in scope.
    cell->setPraisedBlock([&](const std::shared_ptr<CommentInfo>& c, const std::shared_ptr<ui::Button>& b) {
        ++calls;
        EXPECT_EQ(c->com_id, 9);
        EXPECT_EQ(b, cell->praiseBtn);
    });
    cell->PraiseClick(*cell->praiseBtn);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(cell->praiseBtn->isSelected());
    EXPECT_EQ(title(*cell), "2");
    EXPECT_EQ(cell->praiseBtn->titleColorForState(ui::ControlStateBit::Normal).value_or(gfx::Color::clear()),
              gfx::Color::fromHex("b80000"));
    cell->PraiseClick(*cell->praiseBtn);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(toast(), "不能重复点赞");
}

// The last four characters give way to "****", counted in characters and not in UTF-8 bytes: the
// nine characters of 王小明的会员卡号码 keep their first five. A name of three characters or fewer becomes
// just the stars, so its length stays hidden, and an empty name stays empty. A name that already
// ends in four stars comes out unchanged.
TEST_F(CommentCellTest, TheAuthorIsMaskedAndAReusedCellNeverShowsThePreviousOne) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"陈1403734****", "陈1403734****"},
        {"王小明的会员卡号码", "王小明的会****"},
        {"13800138000", "1380013****"},
        {"张三丰", "****"},
        {"李四", "****"},
        {"赵", "****"},
        {"", ""},
    };
    auto cell = CommentCell::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cell showed someone else before.
        cell->bindDataWithCommentView(comment(R"({"user_name":"上一位作者的名字"})"));
        auto r = std::make_shared<CommentInfo>();
        r->user_name = c.name;
        cell->bindDataWithCommentView(r);
        EXPECT_EQ(cell->nameLabel->text(), c.shown);
    }
    // Here user_name is never assigned, which has to show the same as an empty name.
    auto r = std::make_shared<CommentInfo>();
    cell->bindDataWithCommentView(r);
    EXPECT_EQ(cell->nameLabel->text(), "") << "no name at all";
}

// A row takes 65 + 10 = 75 points. One to three photos therefore add 75 - 15 = 60 points to a
// comment without photos, and four or more add 150 - 15 = 135. The seventh photo is dropped
// without adding a third row.
TEST_F(CommentCellTest, PhotosFillAGridOfAtMostTwoRowsOfThreeAndTheHeightFollows) {
    const double v = 65;  // a 568-point screen
    auto cell = CommentCell::create();
    cell->setFrame({0, 0, 320, 300});
    // The text is the same for every n, so the difference between two heights comes from the
    // photos alone.
    auto heightWith = [&](int n) {
        cell->bindDataWithCommentView(comment(R"({"content":"很好","pics":)" + photosJson(n) + "}"));
        return cell->cellHeight();
    };
    const double none = heightWith(0);
    EXPECT_FALSE(cell->imageBgView);
    struct Case {
        int photos;
        size_t shown;
        double extra;  // over a comment without photos (which keeps 15 points)
    };
    for (const auto& c : {Case{1, 1, v + 10 - 15}, Case{3, 3, v + 10 - 15}, Case{4, 4, 2 * (v + 10) - 15},
                          Case{7, 6, 2 * (v + 10) - 15}}) {
        SCOPED_TRACE(c.photos);
        EXPECT_DOUBLE_EQ(heightWith(c.photos) - none, c.extra);
        ASSERT_TRUE(cell->imageBgView);
        // imagevs can hold empty slots and hidden views left from an earlier bind, so its size
        // would not tell how many photos are on show.
        size_t shown = 0;
        for (const auto& iv : cell->imagevs)
            if (iv && !iv->isHidden()) ++shown;
        EXPECT_EQ(shown, c.shown);
        // Frames are read only after a layout pass, since binding alone need not have placed the
        // views.
        cell->layoutSubviews();
        EXPECT_DOUBLE_EQ(cell->imageBgView->frame().height(), c.photos > 3 ? 2 * (v + 10) : v + 10);
    }
    // Seven photos are still bound here. Index 4 falls in the second row and second column (4 / 3
    // = 1, 4 % 3 = 1), so both offsets are one step of 75.
    cell->layoutSubviews();
    EXPECT_DOUBLE_EQ(cell->imagevs[4]->frame().x(), v + 10);
    EXPECT_DOUBLE_EQ(cell->imagevs[4]->frame().y(), v + 10);
    // Without photos the area goes, and comes back for the next comment with photos.
    heightWith(0);
    EXPECT_FALSE(cell->imageBgView);
    // Checks the superview as well: an area that exists but was not added back to the cell would
    // never be seen.
    heightWith(2);
    ASSERT_TRUE(cell->imageBgView);
    EXPECT_TRUE(cell->imageBgView->superview());
}

// An absent content must neither collapse the row nor leave the previous text "好" in the label.
// The tap half checks that a thumbnail's tag leads back to the photo's index in its comment.
TEST_F(CommentCellTest, ACommentWithoutTextIsOneLineHighAndAThumbnailTapNamesItsPhoto) {
    auto cell = CommentCell::create();
    cell->bindDataWithCommentView(comment(R"({"content":"好"})"));
    const double oneLine = cell->cellHeight();
    cell->bindDataWithCommentView(comment("{}"));
    EXPECT_DOUBLE_EQ(cell->cellHeight(), oneLine);
    EXPECT_EQ(cell->contentLabel->text(), "");

    auto taps = std::make_shared<PhotoTaps>();
    cell->setDelegate(taps);
    auto r = comment(R"({"com_id":"5","pics":)" + photosJson(3) + "}");
    cell->bindDataWithCommentView(r);
    // Passes the view's own tag instead of a literal 1, so the test does not depend on how tags
    // are numbered.
    cell->imagedidTap(cell->imagevs[1]->tag);
    ASSERT_EQ(taps->taps.size(), 1u);
    EXPECT_EQ(taps->taps[0].first, r);
    EXPECT_EQ(taps->taps[0].second, 1);
}

// Comment is nested in the merchant record here, and bindData unpacks it. The same cell then goes
// through the path without a comment, which has to hide views that the first bind had filled.
TEST_F(CommentCellTest, TheMerchantPageBindsItsCommentWithoutPraiseOrBlanksTheRow) {
    auto info = BusinessdetailInfo::fromDictionary(*fnd::json::parseNumbersAsText(
        R"({"Comment":{"user_name":"刘1380013****","stars":"4.5","content":"环境好","createdon":"2026-03-03 12:02"}})"));
    auto cell = CommentCell::create();
    cell->bindData(info);
    EXPECT_TRUE(cell->praiseBtn->isHidden());
    EXPECT_EQ(cell->contentLabel->text(), "环境好");
    EXPECT_DOUBLE_EQ(cell->starView->rating(), 4.5);
    cell->bindDataWithNoCommnet();
    for (const auto& v :
         std::vector<std::shared_ptr<ui::View>>{cell->starView, cell->timeLabel, cell->nameLabel, cell->contentLabel,
                                                cell->headImage, cell->lineView, cell->praiseBtn})
        EXPECT_TRUE(v->isHidden());
}

// ---- The list

class CommentListTest : public MerchantTestEnv {
protected:
    // Null until open() runs, and replaced by each further open().
    std::shared_ptr<CommentViewController> list;
    // Fills just the merchant id, which the request sends as MerId, and the average that the
    // header shows.
    std::shared_ptr<BusinessdetailInfo> merchantRecord(const std::string& merId, double stars = 4.1) {
        auto info = std::make_shared<BusinessdetailInfo>();
        info->MerId = merId;
        info->AverageStars = stars;
        return info;
    }
    // Opens a fresh list on a new root and returns once its first page has ended, well or badly. A
    // failed ASSERT in this helper leaves the helper but not the calling test.
    void open(const std::string& merId = "1001", double stars = 4.1) {
        show(KXMallViewBaseController::create());
        // Counted before the list exists. Without it the wait could end at once, because a request
        // that has not started is not in flight either.
        const size_t before = requestCount(kCommentsPath);
        list = CommentViewController::create();
        list->setBusinessInfo(merchantRecord(merId, stars));
        nav->pushViewController(list, true);
        ASSERT_TRUE(untilSettled([&] {
            return requestCount(kCommentsPath) > before && !list->commnetRequest->inFlight() && loadingDone();
        }));
    }
    // Scrolls 60 points past the end: content of 2000 in a view of 500 gives an offset of 1560.
    // Content shorter than that is held at 0. When the list starts no request the wait ends at
    // once, which the failed-page test relies on.
    void pullUp() {
        auto& t = *list->baseTableView;
        t.setContentOffset({0, std::max(0.0, t.contentSize().height - t.bounds().height() + 60)});
        // Gives the scroll a turn of the loop to start its request before inFlight() is read.
        driver().runLoop();
        ASSERT_TRUE(untilSettled([&] { return !list->commnetRequest->inFlight(); }));
    }
    // Each comment is a section with a single row, so the section number is the index in
    // dataSource. The row is scrolled into view first because the table gives cells for visible
    // rows; the result can be null and callers have to check it.
    std::shared_ptr<CommentCell> cellOf(int section) {
        list->baseTableView->scrollToRowAtIndexPath({section, 0}, ui::TableViewScrollPosition::Top, false);
        driver().wait(0.1);
        return std::dynamic_pointer_cast<CommentCell>(list->baseTableView->cellForRowAtIndexPath({section, 0}));
    }
    // Null when the view holds no blank page, which is different from a hidden one.
    std::shared_ptr<EaseBlankPageView> blank() { return blankPageView(*list->view()); }
    // A missing page, a hidden page and a hidden button all count as no offer.
    bool offersReload() {
        auto b = blank();
        return b && !b->isHidden() && b->reloadButton && !b->reloadButton->isHidden();
    }
};

// Merchant 1001 has 65 comments: three full pages of 20 and a last one of 5. The short page is
// what tells the list to stop.
TEST_F(CommentListTest, PagesThroughAllCommentsTwentyAtATime) {
    signInHere(kMember);
    open();
    EXPECT_EQ(sent(kCommentsPath, "MerId"), "1001");
    EXPECT_EQ(sent(kCommentsPath, "Type"), "0");
    EXPECT_EQ(sent(kCommentsPath, "pageIndex"), "1");
    EXPECT_EQ(sent(kCommentsPath, "pageSize"), "20");
    EXPECT_EQ(sent(kCommentsPath, "UserId"), kMember);
    EXPECT_EQ(list->dataSource.size(), 20u);
    for (const char* text : {"全部评论", "晒图", "总体评价", "4.1", "陈1403734****", "性价比高，适合朋友聚会。"})
        EXPECT_TRUE(seen(text)) << text;
    EXPECT_TRUE(seen("15")) << "the first comment's praises";
    EXPECT_FALSE(hubShowing());
    ASSERT_TRUE(driver().waitIdle());
    // Dragged to its end: pages 2 to 4, the last of 5 ending the list, and nothing after it.
    const size_t before = requestCount(kCommentsPath);
    EXPECT_EQ(
        scrollToEnd(
            *list->baseTableView, kCommentsPath, [&] { return !list->commnetRequest->inFlight() && loadingDone(); },
            [&] { return !list->showsInfiniteScrolling; }),
        3u);
    // Skips the requests made before the scroll, so page 1 is not in the list. Comparing the whole
    // sequence catches a page asked for twice or out of order.
    const auto all = server->requestsTo(kCommentsPath);
    std::vector<std::string> asked;
    for (size_t i = before; i < all.size(); ++i) asked.push_back(all[i].field("pageIndex"));
    EXPECT_EQ(asked, (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(list->dataSource.size(), 65u);
}

// Type follows the selected segment, 0 for all comments and 1 for those with photos, so the index
// has to be set before segmentedAction runs.
TEST_F(CommentListTest, ThePhotoSegmentAsksForTheFirstPageOfCommentsWithPhotos) {
    open();
    // The delay keeps the answer away long enough to see the cleared table; with a quick reply the
    // old rows and the new ones could not be told apart.
    server->script(kCommentsPath, sandbox::Scripted::delayed(std::chrono::milliseconds(600)), 1);
    list->segmentedControl->setSelectedSegmentIndex(1);
    list->segmentedAction(*list->segmentedControl);
    EXPECT_TRUE(list->dataSource.empty()) << "cleared before the answer";
    EXPECT_EQ(list->baseTableView->numberOfSections(), 0);
    ASSERT_TRUE(untilSettled([&] { return !list->commnetRequest->inFlight(); }));
    EXPECT_EQ(sent(kCommentsPath, "Type"), "1");
    EXPECT_EQ(sent(kCommentsPath, "pageIndex"), "1");
    ASSERT_EQ(list->dataSource.size(), 13u);
    for (const auto& c : list->dataSource) EXPECT_FALSE(c->pics.empty());
    // 13 rows are fewer than a page of 20, so there is nothing more to load. Going back to the
    // full first page has to switch the scrolling on again.
    EXPECT_FALSE(list->showsInfiniteScrolling);
    list->segmentedControl->setSelectedSegmentIndex(0);
    list->segmentedAction(*list->segmentedControl);
    ASSERT_TRUE(untilSettled([&] { return !list->commnetRequest->inFlight(); }));
    EXPECT_EQ(sent(kCommentsPath, "Type"), "0");
    EXPECT_EQ(sent(kCommentsPath, "pageIndex"), "1");
    EXPECT_EQ(list->dataSource.size(), 20u);
    EXPECT_TRUE(list->showsInfiniteScrolling);
}

// Separates three outcomes: no comments (blank page, no reload), no usable reply (toast and
// reload) and a proper refusal with Result 0 (toast but no reload).
TEST_F(CommentListTest, AnEmptyOrFailedFirstPageShowsTheBlankPage) {
    open("1007");
    ASSERT_TRUE(blank());
    EXPECT_FALSE(blank()->isHidden());
    EXPECT_FALSE(offersReload()) << "nothing failed";

    struct Case {
        const char* name;
        sandbox::Scripted fault;
        bool reload;
    };
    const Case cases[] = {
        {"no reply", sandbox::Scripted::http(500), true},
        {"dropped", sandbox::Scripted::drop(), true},
        {"not JSON", sandbox::Scripted::raw("<html>"), true},
        {"an array", sandbox::Scripted::withJson({1, 2}), true},
        {"time-out", sandbox::Scripted::drop() /* scripted late below */, true},
        {"refused", sandbox::Scripted::withJson({{"Result", 0}, {"Remark", "系统繁忙"}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the toast of the previous case, which would otherwise satisfy the check on this
        // one.
        ui::Hud::hideAll();
        // A reply that comes too late (its short limit is set here, where it is used).
        const bool late = std::string(c.name) == "time-out";
        server->script(kCommentsPath, late ? timedOut(kCommentsPath) : c.fault, 1);
        open();
        endTimeOuts();
        EXPECT_EQ(toast(), "获取评论信息失败");
        ASSERT_TRUE(blank());
        EXPECT_FALSE(blank()->isHidden());
        EXPECT_EQ(offersReload(), c.reload);
        EXPECT_FALSE(hubShowing());
        if (!c.reload) continue;
        // The fault was scripted for one request, so the reload gets the server's real answer and
        // has to fill the list and hide the blank page.
        const size_t before = requestCount(kCommentsPath);
        ASSERT_TRUE(driver().tap(*blank()->reloadButton));
        driver().wait(0.3);  // the blank page asks again a moment after the tap
        ASSERT_TRUE(untilSettled([&] {
            return requestCount(kCommentsPath) > before && !list->commnetRequest->inFlight() && loadingDone();
        }));
        EXPECT_EQ(sent(kCommentsPath, "pageIndex"), "1");
        EXPECT_EQ(list->dataSource.size(), 20u);
        EXPECT_TRUE(blank()->isHidden());
    }
}

TEST_F(CommentListTest, AFirstPageEndedByTheAppLeavesNothingBusy) {
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        ui::Hud::hideAll();
        server->script(kCommentsPath, sandbox::Scripted::reply(status, "请重新登录"), 1);
        open();
        EXPECT_TRUE(list->dataSource.empty());
        EXPECT_EQ(toast(), "<none>");
        EXPECT_FALSE(hubShowing());
        EXPECT_EQ(list->currentIndex, 1) << "the same page is asked for next";
    }
}

// currentIndex is the next page to ask for. It is 2 after the first page and moves on only with
// success, so the failed page is not skipped.
TEST_F(CommentListTest, AFailedLaterPageKeepsTheRowsAndAsksForTheSamePageAgain) {
    open();
    server->script(kCommentsPath, sandbox::Scripted::http(500), 1);
    pullUp();
    EXPECT_EQ(list->dataSource.size(), 20u);
    EXPECT_EQ(toast(), "获取评论信息失败");
    EXPECT_EQ(list->currentIndex, 2) << "the next page asked for is the same";
    EXPECT_FALSE(list->showsInfiniteScrolling) << "until the segment changes";
    const size_t asked = requestCount(kCommentsPath);
    // With infinite scrolling off, a second pull must send nothing; the unchanged request count
    // proves it.
    pullUp();
    EXPECT_EQ(requestCount(kCommentsPath), asked);
}

// Two praises overlap, and each reply has to be credited to its own comment. The 600 ms delay
// leaves room for the scroll to the second cell, which waits 0.1 s.
TEST_F(CommentListTest, PraisingTwoCommentsQuicklyCountsBoth) {
    signInHere(kMember);
    open();
    // Holding the records keeps these two objects checkable whatever the list does with dataSource
    // later.
    auto first = list->dataSource[0], second = list->dataSource[1];
    const int64_t firstLikes = first->likes, secondLikes = second->likes;
    // The first praise is still on its way when the second is made.
    server->script(kPraisePath, sandbox::Scripted::delayed(std::chrono::milliseconds(600)), 1);
    auto a = cellOf(0);
    ASSERT_TRUE(a);
    ASSERT_TRUE(driver().tap(*a->praiseBtn));
    auto b = cellOf(1);
    ASSERT_TRUE(b);
    ASSERT_TRUE(driver().tap(*b->praiseBtn));
    // praisesInFlight covers both requests, so the wait cannot end after just one of them.
    ASSERT_TRUE(untilSettled([&] { return list->praisesInFlight.empty() && loadingDone(); }));
    EXPECT_EQ(requestCount(kPraisePath), 2u);
    EXPECT_EQ(first->likes, firstLikes + 1);
    EXPECT_EQ(second->likes, secondLikes + 1);
    EXPECT_EQ(first->is_favorite, 0);
    EXPECT_EQ(second->is_favorite, 0);
    EXPECT_EQ(title(*cellOf(0)), std::to_string(firstLikes + 1));
    EXPECT_TRUE(cellOf(0)->praiseBtn->isSelected());
    // The server counted both.
    list->segmentedAction(*list->segmentedControl);
    ASSERT_TRUE(untilSettled([&] { return !list->commnetRequest->inFlight(); }));
    EXPECT_EQ(list->dataSource[0]->likes, firstLikes + 1);
    EXPECT_EQ(list->dataSource[1]->likes, secondLikes + 1);
    EXPECT_EQ(list->dataSource[1]->is_favorite, 0);
    ASSERT_TRUE(driver().tap(*cellOf(1)->praiseBtn));
    EXPECT_EQ(toast(), "不能重复点赞");
}

// The cell selects its button at the tap, before any answer, so a refusal has to take that back.
// is_favorite staying 1 is what lets the member praise again.
TEST_F(CommentListTest, ARefusedPraiseLeavesTheCommentAsItWas) {
    signInHere(kMember);
    open();
    auto first = list->dataSource[0];
    const int64_t likes = first->likes;
    server->script(kPraisePath, sandbox::Scripted::withJson({{"Result", 0}, {"Remark", "您已经点过赞了"}}), 1);
    ASSERT_TRUE(driver().tap(*cellOf(0)->praiseBtn));
    ASSERT_TRUE(untilSettled([&] { return list->praisesInFlight.empty() && loadingDone(); }));
    EXPECT_EQ(toast(), "点赞失败");
    EXPECT_EQ(first->likes, likes);
    EXPECT_EQ(first->is_favorite, 1);
    EXPECT_FALSE(cellOf(0)->praiseBtn->isSelected()) << "the member may try again";
    EXPECT_EQ(title(*cellOf(0)), std::to_string(likes));
}

TEST_F(CommentListTest, APhotoOpensTheCommentsFullSizePhotosAtIt) {
    open();
    list->segmentedControl->setSelectedSegmentIndex(1);
    list->segmentedAction(*list->segmentedControl);
    ASSERT_TRUE(untilSettled([&] { return !list->commnetRequest->inFlight() && loadingDone(); }));
    // Looks for the first comment with at least three photos instead of fixing a row, because the
    // third thumbnail is the one tapped.
    size_t at = 0;
    while (at < list->dataSource.size() && list->dataSource[at]->pics.size() < 3) ++at;
    ASSERT_LT(at, list->dataSource.size());
    auto cell = cellOf(static_cast<int>(at));
    ASSERT_TRUE(cell && cell->imagevs[2]);
    ASSERT_TRUE(driver().tap(*cell->imagevs[2]));
    driver().wait(0.6);
    auto browser = top<PhotoBrowser>();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentIndex(), 2u);
    ASSERT_EQ(list->photos.size(), 3u);
    // The two fallbacks differ on purpose: with the same one, two missing URLs would compare as
    // equal.
    EXPECT_EQ(list->photos[2].url.value_or(""), list->dataSource[at]->pics[2]->Url.value_or("-"));
    EXPECT_EQ(list->photos[2].url->find("imageView2"), std::string::npos);
}

// Only the text is rounded, 3.66 to "3.7"; the star view keeps the exact value.
TEST_F(CommentListTest, TheHeaderRoundsTheRatingToOneDecimal) {
    open("1001", 3.66);
    EXPECT_TRUE(seen("3.7"));
    EXPECT_DOUBLE_EQ(list->headerStars->rating(), 3.66);
}

}  // namespace

namespace {

// Sends requests without opening a screen, so the cell's own masking cannot hide a name that the
// server sent whole.
class CommenterMaskTest : public MerchantTestEnv {};

// No reply carries a commenter's card or phone number whole.
TEST_F(CommenterMaskTest, TheServerSendsEveryCommenterMasked) {
    auto list = CommentListRequest::create();
    list->MerId = "1001";
    list->PageIndex = 1;
    // Larger than the 65 comments, so one reply holds them all and every name is checked.
    list->PageSize = 100;
    local::prepareMerchantQuery(*list, CommentListRequest::kPath);
    auto reply = replyOf(list);
    ASSERT_TRUE(local::resultSucceeded(reply));
    const fnd::Value* rows = local::arrayAt(reply, "Data");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 65u);
    for (const auto& r : *rows) {
        const std::string name = r.value("user_name", "");
        // Counting bytes is enough here, as each star is one byte in UTF-8 whatever characters
        // come before it.
        EXPECT_EQ(name.substr(name.size() - 4), "****") << name;
    }
    auto detail = detailReply("1001");
    EXPECT_EQ(detail["data"]["Comment"]["user_name"], "陈1403734****");

    // Comments kept with their names whole (a phone number, a short name) leave masked too.
    server->mallState().withDatabase([](sqlite3* db) {
        // Writes straight to the table, so the names are stored unmasked and the masking has to
        // happen on the way out.
        sqlite3_exec(db,
                     "INSERT INTO local_comments(com_id, mer_id, user_id, user_name, stars, content, created, "
                     "head_pic, pics) VALUES (95001, '1007', '100861', '13800138000', '5', '好', 1, '', '[]'), "
                     "(95002, '1007', '100862', '李四', '4', '不错', 2, '', '[]')",
                     nullptr, nullptr, nullptr);
    });
    list = CommentListRequest::create();
    list->MerId = "1007";
    list->PageIndex = 1;
    list->PageSize = 20;
    local::prepareMerchantQuery(*list, CommentListRequest::kPath);
    reply = replyOf(list);
    // Fetched again because reply was overwritten, and the earlier pointer belonged to the old
    // reply.
    rows = local::arrayAt(reply, "Data");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    // The newest comes first: 李四 was created at 2 and the phone number at 1. The short name keeps
    // none of its characters.
    EXPECT_EQ((*rows)[0].value("user_name", ""), "****");
    EXPECT_EQ((*rows)[1].value("user_name", ""), "1380013****");
}

}  // namespace
