/*
 * Tests the list from which a member picks an order's product to comment on, from a single row up
 * to its paging. The row test hands models straight to a cell, while the others open the list for
 * a placed order through openList and wait for its first page. The paging test scripts each page,
 * so that the number of products and the moment of failure are fixed.
 */
#include "mall/comment/CommentTestEnv.h"
#include "mall/comment/KXCommentAddOneStepCell.h"
#include "mall/comment/KXCommentAddOneStepViewController.h"
#include "mall/comment/KXCommentAddSecondStepViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kReviewListPath = "/comment/getReviewProductList.action";
}

class CommentFirstStepTest : public CommentTestEnv {
protected:
    std::shared_ptr<KXCommentAddOneStepViewController> list;
    // The member is signed in after the base set-up and before any test places an order or opens a
    // list.
    void SetUp() override {
        CommentTestEnv::SetUp();
        signIn(kMember);
    }
    // The order code is set before the list is shown, because showing it starts the first request.
    // A second call replaces list with a new controller.
    void openList(const std::string& code) {
        list = KXCommentAddOneStepViewController::create();
        list->setOrderCode(code);
        show(list);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    }
};

TEST_F(CommentFirstStepTest, ARowShowsPriceQuantityTheExactSubtotalAndItsState) {
    struct Case {
        int64_t state;
        const char* title;
        bool enabled;
    };
    const Case cases[] = {{0, "不可评价", false}, {1, "发表评价", true}, {2, "追加评价", true}, {3, "已评论", false}};
    // One cell serves all the cases, as a reused row would, so each model must overwrite what the
    // last one left, including a button that was enabled before.
    auto cell = KXCommentAddOneStepCell::create("x");
    for (const auto& c : cases) {
        auto m = KXCommentAddOneStepModel::create();
        m->price = "99.90";
        m->quantity = "2";
        m->points = "10";
        m->isEvaluable = c.state;
        cell->setGoodsInfo(m);
        EXPECT_EQ(cell->priceLab->text(), "价格:¥99.90+10现金券");
        EXPECT_EQ(cell->quantityLab->text(), "数量:2");
        // Price and points are both multiplied by the quantity: 99.90 × 2 is 199.80 and 10 × 2 is
        // 20. The cents must come out exactly.
        EXPECT_EQ(cell->subtotalLab->text(), "小计:¥199.80+20现金券");
        EXPECT_EQ(cell->commentBtn->currentTitle(), c.title);
        EXPECT_EQ(cell->commentBtn->isEnabled(), c.enabled);
    }
    // A state the table does not know leaves the button as it was.
    cell->setCommentBtnStates(7);
    EXPECT_EQ(cell->commentBtn->currentTitle(), "已评论");
    // A name longer than its line ends in "…", meant so.
    auto m = KXCommentAddOneStepModel::create();
    m->productName = "凌云灵越 16 高性能游戏本 酷睿i9 32G 2T RTX4080 2.5K 240Hz 电竞屏 黑色";
    cell->setGoodsInfo(m);
    EXPECT_TRUE(cell->nameLab->isTextCut());
    EXPECT_TRUE(cell->nameLab->truncatesOnPurpose);
    EXPECT_EQ(cell->nameLab->lineBreakMode(), gfx::LineBreakMode::TruncateTail);
}

TEST_F(CommentFirstStepTest, AReceivedOrdersProductsOpenTheFormAndCommentedOnesDoNot) {
    auto order = placeOrder();
    openList(order.orderCode);
    EXPECT_EQ(list->title(), "发表评价");
    EXPECT_EQ(sent(kReviewListPath, "pageNo"), "1");
    EXPECT_EQ(sent(kReviewListPath, "pageSize"), "20");
    ASSERT_EQ(list->dataList.size(), 2u);
    // Two products fit in one page of 20, so no load-more is set up.
    EXPECT_FALSE(list->isCreatFresh);
    EXPECT_TRUE(seen("发表评价"));
    ASSERT_TRUE(driver().tap(
        *std::static_pointer_cast<KXCommentAddOneStepCell>(list->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 0}))
             ->commentBtn));
    ASSERT_TRUE(untilSettled([&] { return top<KXCommentAddSecondStepViewController>() != nullptr; }));
    // The form must receive the entry of the row that was tapped, here row 0.
    EXPECT_EQ(top<KXCommentAddSecondStepViewController>()->infoModel, list->dataList[0]);

    // Not yet received: every product reads "不可评价" and taps do nothing.
    auto waiting = placeOrder(kMember, 40);
    openList(waiting.orderCode);
    ASSERT_EQ(list->dataList.size(), 2u);
    auto cell =
        std::static_pointer_cast<KXCommentAddOneStepCell>(list->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    EXPECT_EQ(cell->commentBtn->currentTitle(), "不可评价");
    // The tap's result is not asserted, since the button is disabled; what counts is that the list
    // is still on top afterwards.
    driver().tap(*cell->commentBtn);
    driver().wait(0.5);
    EXPECT_EQ(nav->topViewController(), list);
}

TEST_F(CommentFirstStepTest, MoreThanTwentyProductsAddTheLoadMoreAndAFailedPageKeepsTheList) {
    auto order = placeOrder();
    // Makes a page of count products numbered from `from`. The total is 21 on every page, so a
    // first page of 20 leaves exactly one product to load.
    auto page = [](int from, int count) {
        std::vector<nlohmann::ordered_json> items;
        for (int i = from; i < from + count; ++i)
            items.push_back({{"productName", "商品" + std::to_string(i)}, {"price", "1.00"}, {"isEvaluable", "1"}});
        return sandbox::Scripted::withJson({{"status", "200"}, {"data", {{"items", items}, {"totalCount", "21"}}}});
    };
    server->script(kReviewListPath, page(0, 20), 1);
    openList(order.orderCode);
    EXPECT_EQ(list->dataList.size(), 20u);
    EXPECT_TRUE(list->isCreatFresh);
    // Page 2 fails while the member drags at the end: the rows stay and nothing is said.
    server->script(kReviewListPath, sandbox::Scripted::drop());
    // Scrolls until the second request has gone out, with 20 drags as the limit so that a list
    // that never asks cannot hang the test.
    for (int i = 0; i < 20 && requestCount(kReviewListPath) < 2; ++i) driver().scroll(*list->tableView, 0, 400);
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    EXPECT_EQ(sent(kReviewListPath, "pageNo"), "2");
    EXPECT_EQ(list->dataList.size(), 20u);
    EXPECT_FALSE(alertShown());
    // The same page again brings the last product: the list has ended and asks for nothing more.
    server->clearScripts();
    server->script(kReviewListPath, page(20, 1), 1);
    // Requests are indexed from 0, so the count so far is also the index of the next one. That
    // request must ask for page 2 again: the failure may not advance the page number.
    const size_t before = requestCount(kReviewListPath);
    EXPECT_EQ(scrollToEnd(
                  *list->tableView, kReviewListPath, [&] { return !list->isLoading && loadingDone(); },
                  [&] { return list->loadMore->state() == ui::RefreshState::NoMoreData; }),
              1u);
    EXPECT_EQ(server->requestsTo(kReviewListPath)[before].field("pageNo"), "2");
    // 20 kept rows and 1 new one reach the total of 21, which is what ends the list.
    EXPECT_EQ(list->dataList.size(), 21u);
    EXPECT_TRUE(seen("商品20"));
}
