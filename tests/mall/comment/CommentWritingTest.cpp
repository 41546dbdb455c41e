/*
 * Drives the app's comment screens by touch against the sandbox and checks three sides of a
 * submission: what the member sees, what fields the post carried, and what state the server then
 * gives the line. One fixture opens the form for a single product, where a line with isEvaluable 2
 * gets the follow-up version; the other works on the screen that comments a whole order. Posts are
 * counted by path, so a test that posts several times notes the count before its tap and compares
 * the difference. Scripted answers stand for one request and must be set before that tap.
 */
#include "mall/comment/CommentTestEnv.h"

#include "HttpKit/Order/KXMallOrderDetailRequest.h"
#include "HttpKit/Product/KXCommentAddOneStepReq.h"
#include "core/KXUserInfo.h"
#include "kit/PlaceholderScreen.h"
#include "kit/widgets/GWPhotoBrowserViewController.h"
#include "mall/comment/KXCommentAddOneStepCell.h"
#include "mall/comment/KXCommentAddOneStepViewController.h"
#include "mall/comment/KXCommentAddSecondStepViewController.h"
#include "mall/comment/KXCommentAddViewController.h"
#include "mall/guarantee/KXExpensiveResultView.h"
#include "platform/foundation/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextView.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kAddCommentPath = "/comment/addProductComment.action";
constexpr const char* kMinePath = "/comment/getProductCommentList.action";
constexpr const char* kWaitingPath = "/comment/getReviewProductList.action";
}  // namespace

class CommentWritingTest : public CommentTestEnv {
protected:
    sandbox::OrderRow order;
    std::shared_ptr<KXCommentAddSecondStepViewController> form;

    // The order belongs to kMember, so the sign-in has to be the same member for the requests
    // below to find it.
    void SetUp() override {
        CommentTestEnv::SetUp();
        signIn(kMember);
        order = placeOrder();
    }
    // The waiting product of that SKU, as the list of products waiting for a comment gives it.
    std::shared_ptr<KXCommentAddOneStepModel> waiting(const std::string& sku) {
        auto req = KXCommentAddOneStepReq::create();
        req->orderCode = order.orderCode;
        auto out = sendAndWait(req);
        auto reply = out->result.as<KXCommentAddOneStepResponse>();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with
        // a result cannot do. A missing line gives null, which openForm checks before it goes on.
        EXPECT_TRUE(reply);
        if (reply)
            for (const auto& m : reply->dataList)
                if (m->productSKUCode == sku) return m;
        return nullptr;
    }
    // Opens the form below two other screens, as the order detail's road does.
    void openForm(const std::string& sku) {
        // A failed ASSERT in here leaves this helper only; the calling test still runs its next
        // line.
        auto model = waiting(sku);
        ASSERT_TRUE(model);
        // Three screens lie under the form, so the form is the fourth on the stack and a step back
        // by one leaves three.
        show(std::make_shared<PlaceholderScreen>("我的订单"));
        nav->pushViewController(std::make_shared<PlaceholderScreen>("订单详情"), false);
        nav->pushViewController(std::make_shared<PlaceholderScreen>("评价晒单"), false);
        form = KXCommentAddSecondStepViewController::create();
        form->setInfoModel(model);
        nav->pushViewController(form, false);
        // Not hubShowing(): a condition that moves the clock at each look runs out the time limits.
        ASSERT_TRUE(driver().waitUntil([&] { return driver().isSettled() && !KXLoadHubView::isShowing(); }));
    }
    // Reads the touch flag the form switches once its input is complete.
    bool commitActive() { return form->commitBtn->userInteractionEnabled; }
    // The tap puts the focus in the field, since typed text goes to whatever is being edited. The
    // run of the loop lets the form react before the test looks at it.
    void type(const std::shared_ptr<ui::TextView>& tv, const std::string& text) {
        ASSERT_TRUE(driver().tap(*tv));
        ASSERT_TRUE(driver().typeText(text));
        driver().runLoop();
    }
    // The tens digit is the row and the units digit the star, both counted from 1. So 24 is the
    // fourth star of the second row, which is sent as serviceScore 4; row one is productScore and
    // row three deliveryScore.
    void tapStar(int tag) { ASSERT_TRUE(driver().tapTestId("star-" + std::to_string(tag))); }
};

// Walks the whole road of a first comment. The button wakes only when the text and all three rows
// of stars are there, so the third row is held back until the inactive state has been checked with
// two.
TEST_F(CommentWritingTest, AFirstCommentWithPhotosAndAnonymousIsStoredAndTheFormReturnsToTheOrder) {
    openForm(kSkuA);
    EXPECT_EQ(form->title(), "发表评价");
    EXPECT_FALSE(commitActive());
    tapStar(15);
    tapStar(24);
    type(form->header->descTextView, "质量很好，物流也快");
    EXPECT_FALSE(commitActive()) << "two rows of stars are not enough";
    // Editing ends, with half a second to settle, so that the last row is tapped while no field is
    // in use.
    form->view()->endEditing(true);
    driver().wait(0.5);
    tapStar(33);
    EXPECT_TRUE(commitActive());
    EXPECT_EQ(form->commitBtn->titleColorForState(ui::ControlStateBit::Normal), gfx::Color::black());

    for (const char* photo : {"photo1.png", "photo2.png"}) {
        ASSERT_TRUE(driver().tapTestId("comment-camera"));
        ASSERT_TRUE(pickPhoto("相册", photo));
    }
    EXPECT_EQ(form->picOriginalData->size(), 2u);
    EXPECT_EQ(form->picOriginalData->front().size(), gfx::Size(120, 90)) << "the full picture, not an edited one";
    form->footer->isAnonymousSwitch->setOn(true);
    driver().runLoop();

    ASSERT_TRUE(driver().tapTestId("comment-commit"));
    // The result of this tap is left unchecked, because it does not matter whether the touch
    // lands. What counts is the single post found below.
    driver().tapTestId("comment-commit");  // a second touch while it is on its way sends nothing
    ASSERT_TRUE(untilSettled([&] { return seen("提交成功"); }));
    EXPECT_EQ(requestCount(kAddCommentPath), 1u);
    auto rec = server->lastRequest(kAddCommentPath);
    EXPECT_EQ(rec->field("productScore"), "5");
    EXPECT_EQ(rec->field("serviceScore"), "4");
    EXPECT_EQ(rec->field("deliveryScore"), "3");
    EXPECT_EQ(rec->field("isAnonymous"), "1");
    EXPECT_EQ(rec->field("isReplyComment"), "0");
    size_t files = 0;
    // The plain fields of a multipart post are parts too, so a part counts as a photo only with
    // the right name and a file name.
    for (const auto& p : rec->parts) files += p.name == "uploadfile" && !p.filename.empty();
    EXPECT_EQ(files, 2u);

    // The form stays up while its success banner shows and steps back afterwards, hence the pause
    // before the stack is counted.
    driver().wait(2.0);
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 3; }));
    EXPECT_EQ(nav->topViewController()->title(), "评价晒单");
    EXPECT_FALSE(seen("提交成功"));
    // The line now waits for a follow-up, and the product's list shows the comment anonymously.
    EXPECT_EQ(waiting(kSkuA)->isEvaluable, 2);
}

TEST_F(CommentWritingTest, AFollowUpShowsTheEarlierCommentAndIsSentOnceWithoutScores) {
    // The first comment goes in by a bare request, which puts the line in its follow-up state
    // before the form asks for it. The score of 4 is what the earlier comment's stars must show
    // later.
    auto first = KXMallGoodsCommentRequest::create();
    first->orderCode = order.orderCode;
    first->productSkuCode = kSkuB;
    first->productCode = "100003";
    first->isReplyComment = "0";
    first->productScore = first->serviceScore = first->deliveryScore = "4";
    first->comment = "第一次评价";
    ASSERT_EQ(sendAndWait(first)->result.response->status, 200);

    openForm(kSkuB);
    EXPECT_EQ(form->title(), "追加评价");
    // The id arrives with the earlier comment, after the form is already open. Committing has to
    // wait for it, as it goes out as rltId and ties the follow-up to that comment.
    ASSERT_TRUE(untilSettled([&] { return form->commentId.has_value(); }));
    EXPECT_EQ(driver().drawnTextFault("第一次评价"), "");
    EXPECT_EQ(form->secondHeader->rows.lit(0), 4);
    EXPECT_EQ(sent(kMinePath, "productSkuCode"), kSkuB);
    // Here the text alone decides: no star is tapped before the button wakes.
    EXPECT_FALSE(commitActive());
    type(form->secondHeader->commentTextView, "用了一个月，依然很好");
    ASSERT_TRUE(commitActive());
    ASSERT_TRUE(driver().tapTestId("comment-commit"));
    ASSERT_TRUE(untilSettled([&] { return seen("提交成功"); }));
    auto rec = server->lastRequest(kAddCommentPath);
    EXPECT_EQ(rec->field("isReplyComment"), "1");
    EXPECT_EQ(rec->field("rltId"), *form->commentId);
    // The post names the earlier comment by rltId and leaves these out altogether, which is not
    // the same as sending them empty.
    EXPECT_FALSE(rec->hasField("productScore"));
    EXPECT_FALSE(rec->hasField("isAnonymous"));
    EXPECT_FALSE(rec->hasField("productSkuCode"));

    // The server takes one follow-up per line: a second try fails and the form stays with its text.
    driver().wait(2.0);
    // Lets the first banner go, so that the next one seen belongs to the second try.
    untilSettled([&] { return !seen("提交成功"); });
    auto again = KXCommentAddSecondStepViewController::create();
    // The model is made by hand with isEvaluable 2, so the form opens as a follow-up whatever the
    // server's list now says of a line that has had one.
    auto model = KXCommentAddOneStepModel::create();
    model->isEvaluable = 2;
    model->orderCode = order.orderCode;
    model->productCode = "100003";
    model->productSKUCode = kSkuB;
    again->setInfoModel(model);
    nav->pushViewController(again, false);
    // The helpers and checks below read form, so it must point at the new screen.
    form = again;
    ASSERT_TRUE(untilSettled([&] { return form->commentId.has_value(); }));
    type(form->secondHeader->commentTextView, "再追一次");
    ASSERT_TRUE(driver().tapTestId("comment-commit"));
    ASSERT_TRUE(untilSettled([&] { return seen("提交失败"); }));
    // A refusal neither steps back nor clears the field; the member can try again without typing
    // anew.
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_EQ(form->secondHeader->commentTextView->text(), "再追一次");
}

TEST_F(CommentWritingTest, TheSubmissionNamesTheMemberByRealNameAndAlwaysCarriesTheText) {
    struct Case {
        const char* name;
        std::optional<std::string> realName;
        std::optional<std::string> sentName;  // nothing: not sent
    };
    // Presence decides, not content: an empty real name is sent as it is, and only a missing one
    // gives way to the mobile number. The user name is set to a value of its own so that it would
    // show up if it were picked.
    const Case cases[] = {
        {"real name", "王小明", "王小明"},
        {"empty real name", "", ""},
        {"no real name", std::nullopt, "13800000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto user = KXUserInfo::getUserInfo();
        ASSERT_TRUE(user);
        user->realName = c.realName;
        user->userName = "vantoria_user";
        user->mobilePhone = "13800000001";
        // The values are saved before the request is made and sent, so that the post is built from
        // this case's member and not the one before.
        user->saveData();
        auto req = KXMallGoodsCommentRequest::create();
        req->orderCode = order.orderCode;
        req->isReplyComment = "1";
        req->comment = "";
        // The reply is ignored. The request is incomplete on purpose and only the fields that went
        // out are looked at.
        sendAndWait(req);
        auto rec = server->lastRequest(kAddCommentPath);
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->hasField("userName"), c.sentName.has_value());
        if (c.sentName) EXPECT_EQ(rec->field("userName"), *c.sentName);
        // Presence is checked apart from the value, because an empty value alone would not tell an
        // empty field from one left out.
        EXPECT_TRUE(rec->hasField("comment"));
        EXPECT_EQ(rec->field("comment"), "");
    }
}

TEST_F(CommentWritingTest, AFailedSubmissionKeepsTheFormAndTheNextTryStoresIt) {
    // The form is filled once for all six faults. Nothing is typed or tapped again between them,
    // so a fault that wiped the stars or the text would stop the next commit.
    openForm(kSkuA);
    tapStar(15);
    tapStar(24);
    tapStar(33);
    type(form->header->descTextView, "质量很好");
    form->view()->endEditing(true);
    struct Case {
        const char* name;
        sandbox::Scripted fault;
        bool told;  // the failure banner; a reply the app answers itself shows none
    };
    const Case cases[] = {
        {"HTTP 500", sandbox::Scripted::http(500), true},
        {"not JSON", sandbox::Scripted::raw("<html>busy</html>"), true},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙"), true},
        {"refused", sandbox::Scripted::reply("500", "评价失败"), true},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "x"), false},
        {"not a paid member", sandbox::Scripted::reply("918", "x"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault answers one post only; after the last case the sandbox itself replies again.
        server->script(kAddCommentPath, c.fault, 1);
        const size_t before = requestCount(kAddCommentPath);
        ASSERT_TRUE(driver().tapTestId("comment-commit"));
        // Both halves are needed. The count shows that the post went out, and the flag that its
        // answer has been dealt with, so that the next case's tap finds the form free.
        ASSERT_TRUE(untilSettled([&] { return requestCount(kAddCommentPath) == before + 1 && !form->isSubmitting; }));
        if (c.told) ASSERT_TRUE(untilSettled([&] { return seen("提交失败"); }));
        EXPECT_FALSE(seen("提交成功"));
        // The banner must be gone before the next case, or a case that expects none would start
        // with an old one on screen.
        driver().wait(2.5);
        ASSERT_TRUE(untilSettled([&] { return !seen("提交失败"); }));
        EXPECT_EQ(nav->topViewController(), form);
        EXPECT_EQ(form->header->descTextView->text(), "质量很好");
        EXPECT_FALSE(hubShowing());
        // Takes down whatever alert the app's own answer put up, so that it cannot stand in the
        // way of the next tap.
        ui::AlertView::removeAll();
    }
    // The same form, untouched since the faults, now goes through. State 2 afterwards shows that
    // the server kept this comment.
    ASSERT_TRUE(driver().tapTestId("comment-commit"));
    ASSERT_TRUE(untilSettled([&] { return seen("提交成功"); }));
    EXPECT_EQ(waiting(kSkuA)->isEvaluable, 2);
}

TEST_F(CommentWritingTest, StarsToggleAsTheRowsRuleSays) {
    openForm(kSkuA);
    struct Case {
        std::vector<int> taps;
        int64_t score;
    };
    // A tap lights the row up to that star, unless it is the last one lit, which then goes out. So
    // 13 twice gives 3 and then 2, while 14 followed by 12 gives 4 and then 2.
    const Case cases[] = {
        {{13, 13}, 2},  // the third of three lit: two stay
        {{14, 12}, 2},  // the second of four lit: two stay
        {{11, 11}, 0},  // the only lit one: none
        {{15, 15}, 4}, {{12}, 2},
    };
    for (const auto& c : cases) {
        // The lit stars and the stored score are two separate values, so both are cleared before a
        // case and both are compared after it. Otherwise the last case's stars would change what
        // the first tap means.
        form->header->rows.light(0, 0);
        form->header->descStarNumber = 0;
        for (int t : c.taps) tapStar(t);
        EXPECT_EQ(form->header->descStarNumber, c.score) << c.taps.front();
        EXPECT_EQ(form->header->rows.lit(0), c.score) << c.taps.front();
    }
}

TEST_F(CommentWritingTest, TheTextStopsAtTwoHundredCharactersAndDeletingAlwaysWorks) {
    openForm(kSkuA);
    std::string text;
    // One such character is a single UTF-16 unit but three bytes in UTF-8. The limit counts units,
    // so 200 of them fill the field although the string is 600 bytes long.
    for (int i = 0; i < 200; ++i) text += "好";
    type(form->header->descTextView, text);
    EXPECT_EQ(fnd::u16len(form->header->descTextView->text()), 200u);
    EXPECT_EQ(driver().drawnTextFault("200/200"), "");
    // One more character at the limit is dropped, and the text keeps its 200.
    driver().typeText("多");
    EXPECT_EQ(fnd::u16len(form->header->descTextView->text()), 200u);
    // A limit that turned down any change to a full field would trap the member there. Taking one
    // away must pass and leave 199.
    form->header->descTextView->deleteBackward();
    driver().runLoop();
    EXPECT_EQ(fnd::u16len(form->header->descTextView->text()), 199u);
}

TEST_F(CommentWritingTest, FivePhotosHideTheCameraTileAndTheBrowserTakesOneOut) {
    openForm(kSkuA);
    // Only three files exist, so the picks run 1, 2, 3, 1, 2. A photo chosen twice counts as two
    // entries.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(driver().tapTestId("comment-camera")) << i;
        ASSERT_TRUE(pickPhoto("照相机", "photo" + std::to_string(i % 3 + 1) + ".png")) << i;
    }
    EXPECT_EQ(form->picOriginalData->size(), 5u);
    // The first tile is the camera. With five photos it hides, which is how the form keeps a sixth
    // from being added.
    EXPECT_TRUE(form->picData.front()->isHidden());
    form->jumpToBrowserFromIndex(0);
    // The browser sits inside a navigation controller of its own, and either the form or the outer
    // controller may be the one presenting it. Looked up anew at each call, as it gives null
    // before the browser opens and after it closes.
    auto presented = [&] {
        auto by = form->presentedViewController() ? form->presentedViewController() : nav->presentedViewController();
        auto shown = std::dynamic_pointer_cast<ui::NavigationController>(by);
        return shown ? std::dynamic_pointer_cast<GWPhotoBrowserViewController>(shown->topViewController()) : nullptr;
    };
    ASSERT_TRUE(untilSettled([&] { return presented() != nullptr; }));
    auto browser = presented();
    // Compares the pointers, not the photos. Because the list is shared, a deletion in the browser
    // takes the photo out of the form without any copying back.
    EXPECT_EQ(browser->picData(), form->picOriginalData) << "the form's own list";
    // This only asks; the photo goes once the alert is answered.
    browser->deletePhoto();
    ASSERT_TRUE(driver().answerAlert("删除"));
    ASSERT_TRUE(untilSettled([&] { return form->picOriginalData->size() == 4; }));
    // Four photo tiles and the camera tile, which is visible again now that there is room.
    EXPECT_EQ(form->picData.size(), 5u);
    EXPECT_FALSE(form->picData.front()->isHidden());

    // The member closes the browser.
    (form->presentedViewController() ? std::static_pointer_cast<ui::ViewController>(form) : nav)
        ->dismissViewController(false);
    ASSERT_TRUE(untilSettled([&] { return presented() == nullptr; }));

    // Without a camera, that choice does nothing.
    sdk::PhotoDevice::shared().hasCamera = false;
    ASSERT_TRUE(driver().tapTestId("comment-camera"));
    ASSERT_TRUE(driver().answerAlert("照相机"));
    driver().runLoop();
    EXPECT_FALSE(sdk::PhotoDevice::shared().pickingSource());
}

// Covers the screen that takes comments for all lines of an order at once. Its tests sign in
// themselves and must do so before orderWithOneComment, which posts a comment as the member.
class CommentAddScreenTest : public CommentTestEnv {
protected:
    // A received order whose second store's line already has a first comment, as one store group.
    std::shared_ptr<KXMallOrderSummary> orderWithOneComment() {
        auto placed = placeOrder();
        auto first = KXMallGoodsCommentRequest::create();
        first->orderCode = placed.orderCode;
        first->productSkuCode = kSkuB;
        first->isReplyComment = "0";
        first->productScore = first->serviceScore = first->deliveryScore = "5";
        first->comment = "先评一个";
        EXPECT_EQ(sendAndWait(first)->result.response->status, 200);
        auto detail = KXMallOrderDetailRequest::create();
        detail->order_code = placed.orderCode;
        auto reply = sendAndWait(detail)->result.as<KXMallOrderDetailResponse>();
        // The whole detail becomes the one entry of the summary, with both stores' lines in it. If
        // no detail came back the summary stays empty, and the check for two models in the test
        // reports it.
        auto summary = KXMallOrderSummary::create();
        summary->orderCode = placed.orderCode;
        if (reply && reply->orderDetail) summary->orderItem.push_back(reply->orderDetail);
        return summary;
    }
};

TEST_F(CommentAddScreenTest, CommitsEveryLineInTurnAndTellsTheOpenerWhetherAllWereStored) {
    signIn(kMember);
    struct Case {
        const char* followUpText;
        bool allStored;
        size_t sent;
        const char* lastToast;
    };
    const Case cases[] = {
        {"", false, 1, "评价失败"},  // an empty follow-up is not sent; the first comment still is
        {"追评：很耐用", true, 2, "评价成功"},
    };
    for (const auto& c : cases) {
        auto summary = orderWithOneComment();
        // Counted after the order is set up, because that setup already posts one comment to the
        // same path.
        size_t before = requestCount(kAddCommentPath);
        auto screen = KXCommentAddViewController::create();
        // Empty until the callback runs, which keeps "not told yet" apart from "told that
        // something failed".
        std::optional<bool> told;
        screen->setOrderInfo(summary);
        screen->setAddCommentCallback([&told](bool all) { told = all; });
        show(std::make_shared<PlaceholderScreen>("订单列表"));
        nav->pushViewController(screen, false);
        driver().runLoop();
        ASSERT_EQ(screen->commentModels.size(), 2u);
        EXPECT_EQ(screen->commentModels[1]->preComment, "先评一个");
        // The first line's model is left as the screen made it and still goes out. That makes one
        // post with an empty follow-up and two with a text.
        screen->commentModels[1]->comment = c.followUpText;
        ASSERT_TRUE(driver().tapTestId("comment-add-commit"));
        driver().tapTestId("comment-add-commit");  // pressed twice: each product still goes once
        // The callback comes at the end of the run, so the number of posts is final once it has a
        // value.
        ASSERT_TRUE(untilSettled([&] { return told.has_value(); }));
        EXPECT_EQ(*told, c.allStored) << c.followUpText;
        EXPECT_EQ(requestCount(kAddCommentPath) - before, c.sent) << c.followUpText;
        EXPECT_EQ(toastText(), c.lastToast);
        EXPECT_FALSE(hubShowing());
        ASSERT_TRUE(untilSettled([&] { return nav->topViewController()->title() == "订单列表"; }));
        // The toasts run out and fade before the next order.
        driver().wait(3.0);
        EXPECT_TRUE(ui::Hud::visibleHuds().empty());
    }
}

TEST_F(CommentAddScreenTest, AnOrderWithNothingToCommentFailsOnceAndCloses) {
    signIn(kMember);
    auto screen = KXCommentAddViewController::create();
    std::optional<bool> told;
    // A summary without items yields no line to send. The commit must still finish, telling false
    // and sending no post, instead of waiting for a reply.
    screen->setOrderInfo(KXMallOrderSummary::create());
    screen->setAddCommentCallback([&told](bool all) { told = all; });
    show(std::make_shared<PlaceholderScreen>("订单列表"));
    nav->pushViewController(screen, false);
    driver().runLoop();
    ASSERT_TRUE(driver().tapTestId("comment-add-commit"));
    ASSERT_TRUE(untilSettled([&] { return told.has_value(); }));
    EXPECT_FALSE(*told);
    EXPECT_EQ(toastText(), "评价失败");
    EXPECT_EQ(requestCount(kAddCommentPath), 0u);
}

// The member goes back from the form while its photos upload: nothing of the form comes back on
// screen (no banner, no screen closed under the member; a toast at most), the post ends as the
// server says, and the list of the order's products, back on screen, says whether it was stored.
TEST_F(CommentWritingTest, BackWhileThePhotosUploadTheListSaysWhetherTheCommentWasPosted) {
    struct Case {
        const char* name;
        sandbox::Scripted answer;
        const char* button;  // the product's button on the list once the post ended
        int evaluable;       // the product's state on the server
    };
    // The 400 milliseconds keep the post open long enough for the step back to happen in the
    // middle of it. The refused case leaves the product in state 1, still open for a first
    // comment.
    const Case cases[] = {
        {"stored", sandbox::Scripted::delayed(std::chrono::milliseconds(400)), "追加评价", 2},
        {"refused", sandbox::Scripted::reply("300", "评价失败，请稍后再试").after(std::chrono::milliseconds(400)),
         "发表评价", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new order for each case, since the stored case uses up the first comment of its line.
        order = placeOrder();
        show(std::make_shared<PlaceholderScreen>("我的订单"));
        nav->pushViewController(std::make_shared<PlaceholderScreen>("订单详情"), false);
        auto list = KXCommentAddOneStepViewController::create();
        list->setOrderCode(order.orderCode);
        nav->pushViewController(list, false);
        ASSERT_TRUE(untilSettled([&] { return !list->dataList.empty() && !list->isLoading; }));
        // The row is searched for, so the test does not depend on the order in which the server
        // lists the two products.
        size_t row = 0;
        while (row < list->dataList.size() && list->dataList[row]->productSKUCode != kSkuA) ++row;
        ASSERT_LT(row, list->dataList.size());
        // Fetches the cell afresh each time, because a reload may put another cell in that row.
        // Null when the row has no cell at the moment.
        auto rowButton = [&] {
            auto cell = std::dynamic_pointer_cast<KXCommentAddOneStepCell>(
                list->tableView->cellForRowAtIndexPath(ui::IndexPath{0, static_cast<int>(row)}));
            return cell ? cell->commentBtn : nullptr;
        };
        ASSERT_TRUE(rowButton());
        ASSERT_TRUE(driver().tap(*rowButton()));
        ASSERT_TRUE(untilSettled([&] { return top<KXCommentAddSecondStepViewController>() != nullptr; }));
        form = top<KXCommentAddSecondStepViewController>();
        tapStar(15);
        tapStar(24);
        tapStar(33);
        type(form->header->descTextView, "包装很用心，花很新鲜");
        form->view()->endEditing(true);
        for (const char* photo : {"photo1.png", "photo2.png"}) {
            ASSERT_TRUE(driver().tapTestId("comment-camera"));
            ASSERT_TRUE(pickPhoto("相册", photo));
        }
        size_t before = requestCount(kAddCommentPath);
        server->script(kAddCommentPath, c.answer, 1);
        ASSERT_TRUE(driver().tapTestId("comment-commit"));
        // The fixture's own reference would keep the form alive after it left the stack, and the
        // test would then not show what happens when only the app holds it.
        form.reset();
        ASSERT_TRUE(tapId("back"));
        // Until the list has read its products again after the post ended.
        bool bannerShown = false, listLeft = false;
        ASSERT_TRUE(untilSettled([&] {
            bannerShown |= seen("提交成功") || seen("提交失败");
            listLeft |= nav->topViewController() != list;
            auto button = rowButton();
            return requestCount(kAddCommentPath) > before && !list->isLoading && button &&
                   button->currentTitle() == c.button && list->dataList[row]->isEvaluable == c.evaluable;
        }));
        // Time for anything late to appear before the final state is judged.
        driver().wait(3.0);
        EXPECT_FALSE(bannerShown);
        EXPECT_FALSE(listLeft);
        EXPECT_EQ(nav->viewControllers().size(), 3u);
        EXPECT_EQ(nav->topViewController(), list);
        EXPECT_FALSE(seen("提交成功"));
        EXPECT_FALSE(hubShowing());
        EXPECT_EQ(requestCount(kAddCommentPath) - before, 1u);
        EXPECT_EQ(waiting(kSkuA)->isEvaluable, c.evaluable);
        EXPECT_EQ(driver().drawnTextFault(c.button), "");
        EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
    }
}

// Back from the order's comment screen while its comments are on their way: the screen the member
// went back to stays, and nothing of the comment screen (its busy state, its step back) follows.
TEST_F(CommentAddScreenTest, BackWhileItsCommentsAreOnTheirWayLeavesTheScreenBelowInPlace) {
    signIn(kMember);
    auto summary = orderWithOneComment();
    auto screen = KXCommentAddViewController::create();
    std::optional<bool> told;
    screen->setOrderInfo(summary);
    screen->setAddCommentCallback([&told](bool all) { told = all; });
    show(std::make_shared<PlaceholderScreen>("我的订单"));
    nav->pushViewController(std::make_shared<PlaceholderScreen>("订单列表"), false);
    nav->pushViewController(screen, false);
    driver().runLoop();
    // With a text both lines are due, so comments are still to be sent when the member goes back.
    screen->commentModels[1]->comment = "追评：很耐用";
    // Holds only the first post for 300 milliseconds; a second one is answered normally.
    server->script(kAddCommentPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    ASSERT_TRUE(driver().tapTestId("comment-add-commit"));
    // The strong reference is given up so that expiry proves the screen was really released. If
    // something still held it, the wait below would run out.
    std::weak_ptr<KXCommentAddViewController> weak = screen;
    screen.reset();
    ASSERT_TRUE(tapId("back"));
    // The comment screen goes once its comments ended, and with it whatever it showed.
    bool belowLeft = false;
    ASSERT_TRUE(driver().waitUntil([&] {
        belowLeft |= nav->topViewController()->title() != "订单列表";
        return weak.expired() && !KXLoadHubView::isShowing();
    }));
    driver().wait(3.0);
    EXPECT_FALSE(belowLeft);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController()->title(), "订单列表");
    EXPECT_FALSE(hubShowing());
    EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
}
