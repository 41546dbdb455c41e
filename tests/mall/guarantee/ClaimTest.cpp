/*
 * Takes a price claim from the explanation screen through the form to its outcome, then to the
 * progress and detail screens that show what was sent. SetUp signs in and places an order;
 * openForm stacks the screens on it and leaves the form in the form member, which fillForm then
 * fills. Tests tap "claim-commit" and judge by three things: the number of requests on the apply
 * path, the banner text, and the screen on top of the stack. Faults are scripted for one request
 * at a time, so the request after them gets the server's own answer. The last test builds the
 * detail screen straight from data, without a claim.
 */
#include "mall/comment/CommentTestEnv.h"

#include "HttpKit/Order/KXMallOrderDetailRequest.h"
#include "kit/PlaceholderScreen.h"
#include "mall/guarantee/KXExpensiveAlertViewController.h"
#include "mall/guarantee/KXExpensiveApplyViewController.h"
#include "mall/guarantee/KXExpensiveResultView.h"
#include "mall/guarantee/KXIndemnityDetailViewController.h"
#include "mall/guarantee/KXIndemnityProgressViewController.h"
#include "mall/order/KXMallOrderDetailViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kApplyPath = "/guijiupei/applyGuijiupei.action";
constexpr const char* kDetailPath = "/guijiupei/getGuijiupeiDetail.action";
}  // namespace

class ClaimTest : public CommentTestEnv {
protected:
    // Placed anew for each test; its code ties the screens in openForm to the order that is read
    // back after filing.
    sandbox::OrderRow order;
    // Set by openForm, which therefore has to run before fillForm. A test that opens a second form
    // must set it again.
    std::shared_ptr<KXExpensiveApplyViewController> form;

    void SetUp() override {
        CommentTestEnv::SetUp();
        signIn(kMember);
        order = placeOrder(kMember, 40);
    }
    // Order detail (when asked), the explanation and the form, as the order screens open them.
    void openForm(bool fromDetail = true) {
        // Built in both cases but shown just with fromDetail. Otherwise a plain screen titled
        // "订单列表" takes the bottom place, which gives a stack with no order detail in it.
        auto detail = KXMallOrderDetailViewController::create();
        auto child = KXMallChildOrder::create();
        child->orderCode = order.orderCode;
        detail->setOrderInfo(child);
        // Both arms need one common type, so the first is turned into a pointer to the base screen
        // and the second converts to it.
        show(fromDetail ? std::shared_ptr<ui::ViewController>(detail)
                        : std::make_shared<PlaceholderScreen>("订单列表"));
        // The order detail reads its order first, as it does each time it appears.
        if (fromDetail) ASSERT_TRUE(untilSettled([&] { return !detail->isReloading; }));
        auto explain = KXExpensiveAlertViewController::create();
        explain->orderCode = order.orderCode;
        explain->productCode = "100001";
        // The same SKU is used later to find the claimed line in the order.
        explain->productSKUCode = kSkuA;
        nav->pushViewController(explain, false);
        // The buttons get their place under the picture once it is in, so the tap on
        // "guarantee-apply" waits for that.
        ASSERT_TRUE(pictureIn(*explain));
        ASSERT_TRUE(driver().tapTestId("guarantee-apply"));
        ASSERT_TRUE(untilSettled([&] { return top<KXExpensiveApplyViewController>() != nullptr; }));
        form = top<KXExpensiveApplyViewController>();
    }
    void fillForm(const std::string& text, int photos, const std::optional<std::string>& link) {
        // An empty text makes no call at all, so the form keeps the description it has. The link
        // differs: nullopt makes no call, while "" is handed on as a link left empty.
        if (!text.empty()) form->expensiveTextCellDidGetText(text);
        for (int i = 0; i < photos; ++i) {
            // Photo i goes into slot i, through the album choice of the sheet that the tap opens.
            // Counting starts at slot 0 on each call, so the photos are meant to be added in one
            // call per form.
            ASSERT_TRUE(driver().tapTestId("claim-photo-" + std::to_string(i)));
            ASSERT_TRUE(pickPhoto("相册", "photo1.png"));
        }
        if (link) form->expensiveLinkCellDidEndEditing(*link);
    }
    // Until the explanation's picture is in and the buttons are placed under it. The wait moves
    // the clock only while nothing is on its way: the picture's time limit runs on that clock.
    bool pictureIn(KXExpensiveAlertViewController& explain) {
        return driver().waitUntil([&] { return !explain.bannerView->image().isNull() && driver().isSettled(); });
    }
    std::string alertAndClose() {
        // The text is read before the answer, because answering closes the alert.
        std::string text = driver().alertText();
        driver().answerAlert("确定");
        return text;
    }
};

TEST_F(ClaimTest, TheExplanationShowsItsPictureAndAFailureLeadsBack) {
    openForm();
    // openForm ends on the form; going back one screen uncovers the explanation that led to it.
    nav->popViewController(false);
    auto explain = top<KXExpensiveAlertViewController>();
    ASSERT_TRUE(explain);
    EXPECT_EQ(explain->title(), "贵就赔");
    EXPECT_FALSE(explain->bannerView->image().isNull());
    const double w = explain->view()->bounds().width();
    // The picture spans the width, and the scrolled height is the picture's alone, so the buttons
    // add nothing to it. The apply button is centred in the right half: on a width of 320 its
    // middle is at 240.
    EXPECT_DOUBLE_EQ(explain->bannerView->frame().width(), w);
    EXPECT_DOUBLE_EQ(explain->scrollView->contentSize().height, explain->bannerView->frame().height());
    EXPECT_DOUBLE_EQ(explain->submitBtn->frame().midX(), w * 3 / 4);
    // Both buttons are whole in sight as the screen opens, whatever the picture's height.
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(driver().drawnTextFault("取消"), "");
    EXPECT_EQ(driver().drawnTextFault("我要申请"), "");
    // Converting to nullptr gives window coordinates, which can be held against the window's
    // height even if the button sits in nested views.
    const gfx::Rect apply = explain->submitBtn->convertRectTo(explain->submitBtn->bounds(), nullptr);
    EXPECT_LE(apply.maxY(), app->window().bounds().height());

    // One answer fails as HTTP, the other says status 200 but brings no data. Both must end alike:
    // the loading sign gone, an alert with "提示", and the screen left once the alert is answered.
    for (auto fault : {sandbox::Scripted::http(500), sandbox::Scripted::withJson({{"status", "200"}})}) {
        server->script("/mall/v2/api/default/get_official_img", fault, 1);
        auto again = KXExpensiveAlertViewController::create();
        nav->pushViewController(again, false);
        ASSERT_TRUE(untilSettled([&] { return !driver().alertText().empty(); }));
        EXPECT_FALSE(hubShowing());
        std::string text = alertAndClose();
        EXPECT_NE(text.find("提示"), std::string::npos);
        ASSERT_TRUE(untilSettled([&] { return nav->topViewController() != again; }));
    }
}

// "我要申请" is its red picture stretched over the whole button (caps of half the picture, so no
// middle of its own) with the white title drawn whole on it.
TEST_F(ClaimTest, TheApplyButtonIsRedWithItsWhiteTitle) {
    show(std::make_shared<PlaceholderScreen>("订单列表"));
    // No order or product codes are set, since this test looks at the button alone and never taps
    // it.
    auto explain = KXExpensiveAlertViewController::create();
    nav->pushViewController(explain, false);
    ASSERT_TRUE(pictureIn(*explain));
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_EQ(driver().drawnTextFault("我要申请"), "");
    const auto shot = driver().snapshot();
    // Pixels of the snapshot per point of the window. With a window 320 wide and a shot of 640
    // pixels px is 2, and the point (10, 20) is read at pixel (20, 40).
    const double px = shot.pixelWidth() / app->window().bounds().width();
    auto at = [&](gfx::Point p) { return shot.pixel(static_cast<int>(p.x * px), static_cast<int>(p.y * px)); };
    const gfx::Rect button = explain->submitBtn->convertRectTo(explain->submitBtn->bounds(), nullptr);
    auto& title = *explain->submitBtn->titleLabel();
    // The drawn text's own rectangle, not the label's frame, so that the samples below fall on the
    // strokes and close around them.
    const gfx::Rect text = title.convertRectTo(title.drawnTextRect(), nullptr);
    // Red between the corners and the title, on both sides and above and below it.
    for (gfx::Point p : {gfx::Point{button.minX() + 10, button.midY()}, gfx::Point{button.maxX() - 10, button.midY()},
                         gfx::Point{button.midX(), button.minY() + 3}, gfx::Point{button.midX(), button.maxY() - 3}}) {
        const gfx::Color c = at(p);
        // The bounds are loose enough for shading in the red; a failure prints the point and its
        // three colour parts.
        EXPECT_TRUE(c.r > 0.6 && c.g < 0.3 && c.b < 0.3) << p.x << "," << p.y << " " << c.r << " " << c.g << " " << c.b;
    }
    // The title's strokes are white on it.
    int white = 0;
    // Steps of half a point read each pixel about once on a shot with two pixels per point. The
    // count is of samples, so it grows if the steps are made finer.
    for (double y = text.minY(); y < text.maxY(); y += 0.5)
        for (double x = text.minX(); x < text.maxX(); x += 0.5) {
            const gfx::Color c = at({x, y});
            white += c.r > 0.95 && c.g > 0.95 && c.b > 0.95;
        }
    EXPECT_GT(white, 20);
    // Two points left of the text at its middle height. Red here shows that the white counted
    // above comes from the strokes and not from a pale box behind the title.
    const gfx::Color behind = at({text.minX() - 2, text.midY()});
    EXPECT_TRUE(behind.r > 0.6 && behind.g < 0.3) << "the title sits on red";
}

TEST_F(ClaimTest, TheFormAsksForWhatIsMissingInOrder) {
    openForm();
    // The rows build on one another, for they fill the same form. Row 1 gives nothing and is asked
    // for the description, row 2 adds the text and is asked for a picture, row 3 adds a photo with
    // an empty link and is asked for the link.
    struct Case {
        const char* text;
        int photos;
        std::optional<std::string> link;
        const char* alert;
    };
    const Case cases[] = {
        {"", 0, std::nullopt, "请输入描述"},
        {"京东便宜了30元", 0, std::nullopt, "请选择图片"},
        {"京东便宜了30元", 1, "", "请输入商品链接"},
    };
    for (const auto& c : cases) {
        fillForm(c.text, c.photos, c.link);
        ASSERT_TRUE(driver().tapTestId("claim-commit"));
        driver().runLoop();
        // Closing the alert here also frees the form for the next row's taps.
        EXPECT_NE(alertAndClose().find(c.alert), std::string::npos) << c.alert;
        EXPECT_EQ(requestCount(kApplyPath), 0u);
    }
}

TEST_F(ClaimTest, AClaimIsFiledReturnsToTheOrderAndItsDetailShowsWhatWasSent) {
    openForm();
    fillForm("京东同款便宜了30元", 1, "https://jd.com/1");  // the form checks only that a link is there
    // The table is rebuilt between filling and filing, so the link that is sent has to survive a
    // reload of the cells.
    form->tableView->reloadData();
    driver().runLoop();
    ASSERT_TRUE(driver().tapTestId("claim-commit"));
    // A second tap while the first claim may still be on its way. Its result is not checked, as
    // the button need not accept it; what counts is that one request was sent.
    driver().tapTestId("claim-commit");
    ASSERT_TRUE(untilSettled([&] { return seen("提交成功"); }));
    EXPECT_EQ(requestCount(kApplyPath), 1u);
    EXPECT_EQ(sent(kApplyPath, "compareUrl"), "https://jd.com/1");
    EXPECT_EQ(sent(kApplyPath, "userId"), kMember);
    shot("claim-result.png");
    // A tap takes the banner away early; the return still comes when the two seconds end. Meanwhile
    // "提交" files nothing more and tells of no failure.
    ASSERT_TRUE(driver().tap(*driver().findByText("提交成功")));
    driver().runLoop();
    EXPECT_FALSE(seen("提交成功"));
    // Taking the banner away does not itself lead back: the form stays on top until the time is
    // up.
    EXPECT_EQ(nav->topViewController(), form);
    driver().tapTestId("claim-commit");
    driver().wait(0.5);
    EXPECT_EQ(requestCount(kApplyPath), 1u);
    EXPECT_FALSE(seen("提交失败"));
    // With the 0.5 above this makes the two seconds after which the form returns to the order.
    driver().wait(1.5);
    ASSERT_TRUE(untilSettled([&] { return top<KXMallOrderDetailViewController>() != nullptr; }));
    EXPECT_FALSE(seen("提交失败"));
    EXPECT_EQ(requestCount(kApplyPath), 1u);

    // The line now has a claim; its progress leads to what was uploaded.
    auto detailReq = KXMallOrderDetailRequest::create();
    // The order is read again from the server, because the claim's id is on the line that the
    // server sends back.
    detailReq->order_code = order.orderCode;
    auto reply = sendAndWait(detailReq)->result.as<KXMallOrderDetailResponse>();
    ASSERT_TRUE(reply && reply->orderDetail);
    std::shared_ptr<KXMallOrderItem> line;
    // Picks the line of the claimed SKU; should several match, the last one is kept.
    for (const auto& l : reply->orderDetail->orderItemPOList)
        if (l->productSKUCode == kSkuA) line = l;
    ASSERT_TRUE(line);
    // The value is a number and not a yes or no: 2 is what a line with a filed claim carries.
    EXPECT_EQ(line->isCanApplyGuijiupei(), 2);
    auto progress = KXIndemnityProgressViewController::create();
    progress->goodsInfo = line;
    nav->pushViewController(progress, false);
    ASSERT_TRUE(untilSettled([&] { return progress->indemnityInfo != nullptr; }));
    // The progress screen must ask with the id from the order line, which links the claim just
    // filed to the one shown.
    EXPECT_EQ(sent(kDetailPath, "guijiupeiId"), *line->guijiupeiId);
    ASSERT_TRUE(untilSettled([&] { return driver().findByText("查看上传详情") != nullptr; }));
    ASSERT_TRUE(driver().tap("查看上传详情"));
    ASSERT_TRUE(untilSettled([&] { return top<KXIndemnityDetailViewController>() != nullptr; }));
    // The count comes from the one photo added by fillForm, and the text below is the description
    // typed there.
    EXPECT_EQ(driver().drawnTextFault("已成功上传1张图片"), "");
    EXPECT_EQ(driver().drawnTextFault("京东同款便宜了30元"), "");
}

TEST_F(ClaimTest, AFailedClaimShowsTheFailureUntilTappedAndKeepsTheForm) {
    openForm();
    fillForm("便宜了", 1, "https://item.jd.com/1.html");
    // Five ways to fail: a refusal with a message, a lost connection, an HTTP error, a body that
    // is not JSON, and status "0". All must end in the same banner, and the name tells in the
    // trace which one broke.
    const std::pair<const char*, sandbox::Scripted> faults[] = {
        {"refused", sandbox::Scripted::reply("409", "该商品已申请贵就赔")},
        {"dropped", sandbox::Scripted::drop()},
        {"HTTP 500", sandbox::Scripted::http(500)},
        {"not JSON", sandbox::Scripted::raw("<html>busy</html>")},
        {"status 0", sandbox::Scripted::reply("0", "系统繁忙")},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        // The form was filled once, before the loop. Each pass after the first therefore also
        // shows that the failure before it left the form ready to be sent again.
        server->script(kApplyPath, fault, 1);
        ASSERT_TRUE(driver().tapTestId("claim-commit"));
        ASSERT_TRUE(untilSettled([&] { return seen("提交失败"); }));
        EXPECT_FALSE(hubShowing());
        // Longer than the two seconds after which a success moves on, so a failure banner that
        // timed out in the same way would be noticed.
        driver().wait(5.0);
        driver().runLoop();
        EXPECT_TRUE(seen("提交失败")) << "until tapped";
        ASSERT_TRUE(driver().tap(*driver().findByText("提交失败")));
        driver().runLoop();
        EXPECT_FALSE(seen("提交失败"));
        EXPECT_EQ(nav->topViewController(), form);
        EXPECT_EQ(form->photos.size(), 1u);
        EXPECT_EQ(form->expensiveLink, "https://item.jd.com/1.html");
    }
}

TEST_F(ClaimTest, AClaimAnsweredByTheAppFreesTheFormAndShowsNoOutcome) {
    openForm();
    fillForm("便宜了", 1, "https://item.jd.com/1.html");
    for (const char* status : {"-1", "918"}) {
        SCOPED_TRACE(status);
        server->script(kApplyPath, sandbox::Scripted::reply(status, "x"), 1);
        // Taken before the tap, as the count runs on over the passes: 0 becomes 1, then 1 becomes
        // 2.
        const size_t before = requestCount(kApplyPath);
        ASSERT_TRUE(driver().tapTestId("claim-commit"));
        // Both halves are needed. The count alone is reached while the reply may still be on its
        // way, and isSubmitting alone is also false before the tap has taken effect.
        ASSERT_TRUE(untilSettled([&] { return requestCount(kApplyPath) == before + 1 && !form->isSubmitting; }));
        EXPECT_FALSE(seen("提交成功"));
        EXPECT_FALSE(seen("提交失败"));
        EXPECT_EQ(nav->topViewController(), form);
        EXPECT_EQ(form->photos.size(), 1u);
        // Alerts are removed by hand so that the next pass starts with nothing lying over the
        // form.
        ui::AlertView::removeAll();
        KXLoadHubView::reset();  // the app takes it down itself (the recording seam stands in for it)
    }
    // Not stuck: the next tap files it.
    ASSERT_TRUE(driver().tapTestId("claim-commit"));
    // The scripted replies are used up, so this claim gets the server's own answer and goes
    // through.
    ASSERT_TRUE(untilSettled([&] { return seen("提交成功"); }));
}

TEST_F(ClaimTest, WithoutAnOrderDetailBelowBackAndSuccessPopOneScreen) {
    openForm(false);
    // With list, explanation and form on the stack and no order detail to return to, this goes
    // back one screen, not to the bottom: three screens become two.
    form->backToRootViewController();
    ASSERT_TRUE(untilSettled([&] { return top<KXExpensiveAlertViewController>() != nullptr; }));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // A filed claim leaves the form for the screen under it, the list staying below.
    ASSERT_TRUE(driver().tapTestId("guarantee-apply"));
    ASSERT_TRUE(untilSettled([&] { return top<KXExpensiveApplyViewController>() != nullptr; }));
    // The first form has been popped. Without this line fillForm would write into that old one and
    // the new form would be sent empty.
    form = top<KXExpensiveApplyViewController>();
    fillForm("京东同款便宜了30元", 1, "https://item.jd.com/1.html");
    ASSERT_TRUE(driver().tapTestId("claim-commit"));
    ASSERT_TRUE(untilSettled([&] { return seen("提交成功"); }));
    driver().wait(2.0);
    ASSERT_TRUE(untilSettled([&] { return top<KXExpensiveAlertViewController>() != nullptr; }));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The list is still at the bottom, so success took away the form and nothing more.
    EXPECT_EQ(nav->viewControllers().front()->title(), "订单列表");
    EXPECT_EQ(requestCount(kApplyPath), 1u);
}

TEST_F(ClaimTest, TheCameraIsOfferedOnlyWhereThereIsOne) {
    openForm();
    // Switched off after the form is up, so the form has to look for a camera when the source is
    // chosen.
    sdk::PhotoDevice::shared().hasCamera = false;
    ASSERT_TRUE(driver().tapTestId("claim-photo-0"));
    // "拍照" can still be picked from the sheet. With no camera it opens no picker and brings the
    // kNoCamera alert instead.
    ASSERT_TRUE(driver().answerAlert("拍照"));
    driver().runLoop();
    EXPECT_FALSE(sdk::PhotoDevice::shared().pickingSource());
    EXPECT_NE(alertAndClose().find(KXExpensiveApplyViewController::kNoCamera), std::string::npos);
    ASSERT_TRUE(driver().tapTestId("claim-photo-0"));
    ASSERT_TRUE(driver().answerAlert("取消"));
    driver().runLoop();
    // An empty picking source means that no picker was opened.
    EXPECT_FALSE(sdk::PhotoDevice::shared().pickingSource());
    // A movie adds no picture.
    ASSERT_TRUE(driver().tapTestId("claim-photo-0"));
    ASSERT_TRUE(driver().answerAlert("相册"));
    driver().runLoop();
    sdk::PickedMedia movie;
    movie.mediaType = sdk::kMediaTypeMovie;
    // The device takes the choice, so it is the form that must leave a movie out of its photos.
    ASSERT_TRUE(sdk::PhotoDevice::shared().chooseMedia(movie));
    driver().runLoop();
    EXPECT_TRUE(form->photos.empty());
}

TEST_F(ClaimTest, TheClaimDetailIsLaidOutFromItsPicturesLinkAndText) {
    struct Case {
        // The names stand for pictures and are not addresses; the layout checks need just their
        // number.
        std::vector<std::string> imgs;
        std::string link;
        double secondSeparator;
    };
    // With three pictures and with none the second separator is expected at the same height, 200.
    const Case cases[] = {{{"a", "b", "c"}, "", 200}, {{}, "", 200}};
    for (const auto& c : cases) {
        auto info = KXIndemnityinfo::create();
        info->imgs = c.imgs;
        info->compareURL = c.link;
        info->desc = "说明";
        auto detail = KXIndemnityDetailViewController::create();
        detail->indemnityInfo = info;
        show(detail);
        EXPECT_EQ(driver().drawnTextFault("已成功上传" + std::to_string(c.imgs.size()) + "张图片"), "");
        std::vector<double> xs;
        std::shared_ptr<ui::TextView> link;
        std::vector<double> lines;
        // The views are told apart by kind and place: an image view with its top at 46 is a photo,
        // the text view is the link, and a view one point high is a separator. Moving any of these
        // in the layout means changing these tests too.
        for (const auto& v : detail->scrollView->subviews()) {
            if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(v); iv && v->frame().y() == 46)
                xs.push_back(v->frame().x());
            if (auto tv = std::dynamic_pointer_cast<ui::TextView>(v)) link = tv;
            if (v->frame().height() == 1) lines.push_back(v->frame().y());
        }
        // Photos start at 20 and follow every 92 points: 20, 112, 204.
        if (c.imgs.size() == 3) EXPECT_EQ(xs, (std::vector<double>{20, 112, 204}));
        ASSERT_TRUE(link);
        EXPECT_EQ(link->frame(), gfx::Rect(16, 184, 14, 20));
        ASSERT_GE(lines.size(), 2u);
        // The separators are compared in the order in which they were added to the scroll view, so
        // the upper one has to come first.
        EXPECT_DOUBLE_EQ(lines[0], 150);
        EXPECT_DOUBLE_EQ(lines[1], c.secondSeparator);
        // One point more than the screen, so the page can be scrolled even when its content is
        // short.
        EXPECT_DOUBLE_EQ(detail->scrollView->contentSize().height, detail->view()->bounds().height() + 1);
    }
}
