/*
 * Drives the merchant detail page against the sandbox server and checks what it requests, what it
 * shows and where its taps lead. A test that needs a special reply scripts it before calling
 * open(), which pushes the page and waits until the load has settled. After that, cell() and
 * tapPhone() reach the rows by scrolling to them. The tests of interrupted loads push the page
 * themselves, because open() would wait for the very reply they mean to cut off.
 */
#include "MerchantTestEnv.h"
#include "account/KXLoginV2ViewController.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/widgets/PhotoBrowser.h"
#include "local/merchant/BusinessDetailViewController.h"
#include "local/merchant/CommentViewController.h"
#include "local/order/ConfirmPayViewController.h"
#include "mapscreen/KXHotelMapViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StarRatingView.h"

namespace {

class MerchantDetailTest : public MerchantTestEnv {
protected:
    // Owned by the fixture because the page holds its businessInfo weakly; a record local to
    // open() would be gone when that function returned.
    std::shared_ptr<BusinessListInfo> entry = std::make_shared<BusinessListInfo>();
    // A strong reference, so the page outlives being popped or replaced. The test that checks for
    // its release uses a local pointer instead.
    std::shared_ptr<BusinessDetailViewController> detail;

    // The detail as the merchant list pushes it, once its reply is in.
    void open(const std::string& merId = "1001") {
        // Another page goes underneath first, so the detail is pushed onto a stack as it is from
        // the list.
        show(KXMallViewBaseController::create());
        entry->MerId = merId;
        // Counted before the push, so that a second open() in the same test waits for its own
        // request and is not satisfied by an earlier one.
        const size_t before = requestCount(kDetailPath);
        detail = BusinessDetailViewController::create();
        detail->setBusinessInfo(entry);
        nav->pushViewController(detail, true);
        // The count alone could be met as soon as the server has the request; the other two
        // conditions wait until the page has dealt with the reply.
        ASSERT_TRUE(untilSettled(
            [&] { return requestCount(kDetailPath) > before && !detail->detailRequest->inFlight() && loadingDone(); }));
    }
    // Rows the tests use: (0, 1) is the address with the phone button, (1, 0) the pay row and (2,
    // 0) the one comment. The scroll is not animated, and the short wait lets the table lay out
    // its new rows.
    void scrollTo(int section, int row) {
        detail->baseTableView->scrollToRowAtIndexPath({section, row}, ui::TableViewScrollPosition::Top, false);
        driver().wait(0.1);
    }
    // Scrolls first, so that the row is in view and has a cell to give. Callers cast the result
    // and assert on it before use.
    std::shared_ptr<ui::TableViewCell> cell(int section, int row) {
        scrollTo(section, row);
        return detail->baseTableView->cellForRowAtIndexPath({section, row});
    }
    // An ASSERT in this helper ends the helper and not the test that called it, so the test goes
    // on to its own checks after a failed tap.
    void tapPhone() {
        auto c = std::dynamic_pointer_cast<ImageTextCell>(cell(0, 1));
        ASSERT_TRUE(c);
        ASSERT_TRUE(driver().tap(*c->phoneBtn));
        driver().wait(0.5);
    }
};

TEST_F(MerchantDetailTest, ShowsTheMerchantWithItsPicturesRowsRatingAndOneComment) {
    open();
    // The whole body is compared, so a field added to the request fails here as well as a missing
    // one.
    EXPECT_EQ(sent(kDetailPath, "data"), R"({"MerId":"1001"})");
    EXPECT_EQ(detail->title(), "商家详情");
    // Merchant 1001 has three pictures; the counter starts at the first, and with several pictures
    // the banner can be scrolled.
    EXPECT_TRUE(seen("1/3"));
    EXPECT_TRUE(detail->topAvertisingView->scrollView->isScrollEnabled());
    for (const char* text :
         {"蜀香老火锅(福田车公庙店)", "福田区解放路546号", "商家详情", "付款", "营业时间", "09:00-21:00"})
        EXPECT_TRUE(seen(text)) << text;
    ASSERT_TRUE(driver().waitIdle());  // the pictures are in
    scrollTo(1, 4);
    for (const char* text : {"通用价格策略", "非会员原价消费", "价格策略", "会员九折，现金券抵扣不超过50%", "简介",
                             "蜀香老火锅是深圳本地人气火锅商户，会员到店消费可使用现金券抵扣。"})
        EXPECT_TRUE(seen(text)) << text;
    scrollTo(2, 0);
    for (const char* text :
         {"总体评价", "4.1", "陈1403734****", "2026-01-01 10:00", "性价比高，适合朋友聚会。", "查看全部65条评论"})
        EXPECT_TRUE(seen(text)) << text;
    ASSERT_TRUE(driver().waitIdle());
    shot("merchant-detail-rating.png");
    auto stars = std::dynamic_pointer_cast<ui::StarRatingView>(driver().findByTestId("merchant.stars"));
    ASSERT_TRUE(stars);
    // The text shows one decimal while the stars may hold a finer value, so anything within 0.05
    // of 4.1 agrees with it.
    EXPECT_NEAR(stars->rating(), 4.1, 0.05);
    // The detail's comment has no praise button.
    auto comment = std::dynamic_pointer_cast<CommentCell>(cell(2, 0));
    ASSERT_TRUE(comment);
    EXPECT_TRUE(comment->praiseBtn->isHidden());
    EXPECT_FALSE(hubShowing());
}

TEST_F(MerchantDetailTest, TheCounterFollowsTheBannerAndATapOpensThatPicture) {
    open();
    auto banner = detail->topAvertisingView;
    const double w = banner->scrollView->bounds().width();
    // Two widths along shows picture 2, not 3: the banner wraps round, so a page lies before the
    // first picture.
    banner->scrollView->setContentOffset({2 * w, 0});
    driver().wait(0.5);
    EXPECT_TRUE(seen("2/3"));
    // From picture 2, two moves to the left end must pass the first picture and finish on the
    // last.
    banner->scrollView->setContentOffset({0, 0});
    banner->scrollView->setContentOffset({0, 0});
    driver().wait(0.5);
    EXPECT_TRUE(seen("3/3")) << "back from the first page is the last";
    ASSERT_TRUE(driver().tap(*banner->scrollView));
    driver().wait(0.6);
    auto browser = top<PhotoBrowser>();
    ASSERT_TRUE(browser);
    // The browser counts from zero, so index 2 is the picture the counter calls 3/3.
    EXPECT_EQ(browser->currentIndex(), 2u);
    ASSERT_EQ(detail->photos.size(), 3u);
    // The full picture, without the banner's size suffix.
    EXPECT_EQ(detail->photos[2].url.value_or(""), server->baseUrl() + "/o2o/merchant/img/m1001_3.jpg");
}

TEST_F(MerchantDetailTest, AMerchantWithoutPicturesHidesTheCounterAndSaysSoOnATap) {
    auto reply = detailReply("1001");
    // A picture without an address counts as none.
    reply["data"]["Photos"] = nlohmann::ordered_json::array({{{"PhId", "1"}, {"Action", ""}}});
    // The final 1 limits the scripted reply to one request; later requests get the server's own
    // answer again.
    server->script(kDetailPath, sandbox::Scripted::withJson(reply), 1);
    open();
    EXPECT_TRUE(detail->titleLabel->isHidden());
    EXPECT_FALSE(detail->topAvertisingView->scrollView->isScrollEnabled());
    // Scrolling is off, but the banner must still take the tap, since the tap is what brings up
    // the message.
    ASSERT_TRUE(driver().tap(*detail->topAvertisingView->scrollView));
    EXPECT_EQ(toast(), "该商家还没有添加展示图片");
    EXPECT_FALSE(top<PhotoBrowser>());
}

TEST_F(MerchantDetailTest, ThePhoneButtonOffersTheNumberAndTheCallIsPlaced) {
    open();
    tapPhone();
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title, "拨打电话");
    // The sheet is answered by the title of its button, which is the number itself.
    ASSERT_TRUE(driver().answerAlert("0755-82109621"));
    driver().wait(0.5);
    // Checked first because back() on an empty list is undefined.
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "telprompt://0755-82109621");
    // Cancelling calls nobody.
    const size_t calls = ui::Application::shared().openedURLs().size();
    tapPhone();
    ASSERT_TRUE(driver().answerAlert("取消"));
    driver().wait(0.5);
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), calls);
}

TEST_F(MerchantDetailTest, OnlyTheDigitsOfTheMerchantsNumberAreDialled) {
    struct Case {
        const char* phone;
        const char* dialled;
    } cases[] = {{"+86 755-8210 9621", "telprompt://+86755-82109621"},
                 {"0755-82109621;x=//evil.example", "telprompt://0755-82109621"}};
    // Digits, the plus and the hyphens survive in the dialled address. The spaces of the first
    // number go, and so does everything from the semicolon on in the second.
    for (const auto& c : cases) {
        auto reply = detailReply("1001");
        reply["data"]["Phone"] = c.phone;
        server->script(kDetailPath, sandbox::Scripted::withJson(reply), 1);
        open();
        tapPhone();
        // The sheet offers the number as the merchant wrote it; only the dialled address is
        // reduced.
        ASSERT_TRUE(driver().answerAlert(c.phone));
        driver().wait(0.5);
        ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
        EXPECT_EQ(ui::Application::shared().openedURLs().back(), c.dialled);
    }
}

TEST_F(MerchantDetailTest, AMerchantWithoutANumberOrAPlaceSaysSo) {
    auto reply = detailReply("1001");
    // The key is removed altogether, so the page has to cope with a missing field and not merely
    // an empty one.
    reply["data"].erase("Phone");
    // Both coordinates at 0 stand for no place at all; the next test shows that a single 0 is
    // still a place.
    reply["data"]["Latitude"] = 0;
    reply["data"]["Longitude"] = 0;
    server->script(kDetailPath, sandbox::Scripted::withJson(reply), 1);
    open();
    tapPhone();
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
    EXPECT_EQ(toast(), "该商户暂时无法联系");
    // Clears the toast about the phone, so the check below can only read the one about the place.
    ui::Hud::hideAll();
    auto address = cell(0, 1);
    ASSERT_TRUE(driver().tap(*address->contentView()));
    driver().wait(0.5);
    EXPECT_EQ(toast(), "该商户没有录入地理信息，无法定位");
    EXPECT_EQ(top<BusinessDetailViewController>(), detail);
}

TEST_F(MerchantDetailTest, TheAddressOpensTheMapOnTheMerchantEvenWithOneCoordinateZero) {
    auto reply = detailReply("1001");
    // Only the latitude is 0, a real point on the equator. The longitude stays as the server has
    // it, and the map must receive both unchanged.
    reply["data"]["Latitude"] = 0;
    server->script(kDetailPath, sandbox::Scripted::withJson(reply), 1);
    open();
    auto address = cell(0, 1);
    ASSERT_TRUE(driver().tap(*address->contentView()));
    driver().wait(0.6);
    auto map = top<KXHotelMapViewController>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->annotationTitle, "蜀香老火锅(福田车公庙店)");
    EXPECT_FALSE(map->showAroundShops);
    EXPECT_EQ(map->coorType, 2);
    EXPECT_DOUBLE_EQ(map->location.latitude, 0);
    EXPECT_DOUBLE_EQ(map->location.longitude, 114.056215);
}

TEST_F(MerchantDetailTest, CommentsAndPaymentAskASignedOutMemberToSignIn) {
    open();
    scrollTo(2, 0);
    ASSERT_TRUE(tapId("merchant.allComments"));
    driver().wait(0.6);
    // The sign-in page may be presented by the detail itself or by its navigation controller, so
    // both are asked.
    auto presented =
        detail->presentedViewController() ? detail->presentedViewController() : nav->presentedViewController();
    ASSERT_TRUE(presented);
    auto loginNav = std::dynamic_pointer_cast<ui::NavigationController>(presented);
    ASSERT_TRUE(loginNav);
    EXPECT_TRUE(std::dynamic_pointer_cast<KXLoginV2ViewController>(loginNav->topViewController()));
    presented->presentingViewController()->dismissViewController(false);
    driver().wait(0.5);

    // Signed in (the page reads it as it shows again), the same taps open the pages.
    signInHere(kMember);
    // Signing in happens behind the page's back here, so its appearance is replayed by hand to
    // make it read the member again.
    detail->viewWillAppear(false);
    ASSERT_TRUE(tapId("merchant.allComments"));
    driver().wait(0.6);
    auto comments = top<CommentViewController>();
    ASSERT_TRUE(comments);
    // Compares pointers: the comments page is handed the very record the detail loaded, not a
    // second one of its own.
    EXPECT_EQ(comments->businessInfo, detail->bdInfo);
    EXPECT_FALSE(comments->canComent);
    nav->popViewController(false);
    driver().wait(0.6);
    scrollTo(1, 0);
    auto row = std::dynamic_pointer_cast<ImageTextCell>(cell(1, 0));
    ASSERT_TRUE(row);
    // In this row the cell's phoneBtn serves as the pay button.
    ASSERT_TRUE(driver().tap(*row->phoneBtn));
    driver().wait(0.6);
    auto pay = top<ConfirmPayViewController>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->businessdetailInfo, detail->bdInfo);
}

// Two merchants cover the two halves: 1007 takes payment but has no comments, while 1032 has no
// payment but counts 11 comments.
TEST_F(MerchantDetailTest, AMerchantWithoutPaymentOrCommentsHasNoPayButtonAndNoLink) {
    open("1007");
    auto row = std::dynamic_pointer_cast<ImageTextCell>(cell(1, 0));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->phoneBtn->isHidden());  // 1007 takes payment
    scrollTo(2, 0);
    EXPECT_FALSE(driver().findByTestId("merchant.allComments"));
    // The comment row remains in the table with height 0, so the index path {2, 0} stays valid for
    // scrolling and measuring.
    EXPECT_DOUBLE_EQ(detail->baseTableView->rectForRowAtIndexPath({2, 0}).height(), 0);
    EXPECT_TRUE(seen("总体评价"));
    EXPECT_FALSE(driver().findByText("0.0"));

    auto reply = detailReply("1032");
    // A count without a comment still links to the comments; the row stays closed.
    reply["data"].erase("Comment");
    // The second open() puts up a new page, so `row` has to be fetched again after it.
    server->script(kDetailPath, sandbox::Scripted::withJson(reply), 1);
    open("1032");
    row = std::dynamic_pointer_cast<ImageTextCell>(cell(1, 0));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->phoneBtn->isHidden());
    scrollTo(2, 0);
    EXPECT_TRUE(seen("查看全部11条评论"));
    EXPECT_DOUBLE_EQ(detail->baseTableView->rectForRowAtIndexPath({2, 0}).height(), 0);
}

TEST_F(MerchantDetailTest, FailuresToastAndLeaveThePageAsItWas) {
    struct Case {
        const char* name;
        sandbox::Scripted fault;
        const char* toast;
    };
    const Case cases[] = {
        {"HTTP 500", sandbox::Scripted::http(500), "获取服务器数据失败"},
        {"dropped", sandbox::Scripted::drop(), "获取服务器数据失败"},
        {"refused with a message", sandbox::Scripted::withJson({{"code", 404}, {"msg", "商户不存在"}}), "商户不存在"},
        {"refused without one", sandbox::Scripted::withJson({{"code", 1}}), "获取商家信息失败"},
        {"an array", sandbox::Scripted::withJson({1, 2}), "获取服务器数据失败"},
        {"time-out", sandbox::Scripted::drop() /* scripted late below */, "获取服务器数据失败"},
        // Handled by the app itself: no toast of the page's own.
        {"-1", sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"), "<none>"},
        {"918", sandbox::Scripted::reply("918", "升级会员"), "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the toast of the case before, which would otherwise be read as this one's.
        ui::Hud::hideAll();
        // A reply that comes too late (its short limit is set here, where it is used).
        const bool late = std::string(c.name) == "time-out";
        server->script(kDetailPath, late ? timedOut(kDetailPath) : c.fault, 1);
        open();
        // Comes after open(), so that the short limit covers this load and does not carry over
        // into the next case.
        endTimeOuts();
        EXPECT_EQ(toast(), c.toast);
        // A failed load leaves no record behind, and with it no rating heading and no picture
        // counter.
        EXPECT_FALSE(detail->bdInfo);
        EXPECT_FALSE(hubShowing());
        EXPECT_FALSE(driver().findByText("总体评价"));
        EXPECT_EQ(detail->titleLabel->text(), "");
    }
    // And the page loads once the fault has passed.
    open();
    EXPECT_TRUE(seen("蜀香老火锅(福田车公庙店)"));
}

TEST_F(MerchantDetailTest, AfterAMemoryWarningThePageStillShowsItsRows) {
    open();
    nav->pushViewController(KXMallViewBaseController::create(), false);
    driver().wait(0.5);
    // The warning comes while another page covers the detail, so its views may be dropped; the
    // rows must come back from the record it kept.
    ui::Application::shared().simulateMemoryWarning();
    const size_t asked = requestCount(kDetailPath);
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_TRUE(seen("蜀香老火锅(福田车公庙店)"));
    EXPECT_TRUE(seen("福田区解放路546号"));
    EXPECT_TRUE(seen("1/3"));
    EXPECT_EQ(requestCount(kDetailPath), asked) << "the record it had is shown";
}

TEST_F(MerchantDetailTest, ALoadDroppedByAMemoryWarningIsMadeAgainWhenShown) {
    // The reply is held back for 1.5 seconds, so the page is still waiting when the memory warning
    // arrives.
    server->script(kDetailPath, sandbox::Scripted::delayed(std::chrono::milliseconds(1500)), 1);
    show(KXMallViewBaseController::create());
    entry->MerId = "1001";
    detail = BusinessDetailViewController::create();
    detail->setBusinessInfo(entry);
    nav->pushViewController(detail, false);
    driver().wait(0.2);
    nav->pushViewController(KXMallViewBaseController::create(), false);
    driver().wait(0.2);
    ui::Application::shared().simulateMemoryWarning();
    // The warning drops the running request. With neither a request nor a record, the page has to
    // ask again when it is shown.
    EXPECT_FALSE(detail->detailRequest);
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return detail->bdInfo != nullptr; }));
    EXPECT_TRUE(seen("蜀香老火锅(福田车公庙店)"));
    EXPECT_FALSE(hubShowing());
}

TEST_F(MerchantDetailTest, LeavingBeforeTheReplyEndsTheIndicatorAndDropsTheReply) {
    server->script(kDetailPath, sandbox::Scripted::delayed(std::chrono::milliseconds(800)), 1);
    show(KXMallViewBaseController::create());
    entry->MerId = "1001";
    auto d = BusinessDetailViewController::create();
    d->setBusinessInfo(entry);
    nav->pushViewController(d, false);
    driver().wait(0.1);
    // The test gives up its own reference, leaving the page to the navigation stack. Once popped
    // it must expire, which it could not do if the pending request kept it alive.
    std::weak_ptr<BusinessDetailViewController> weak = d;
    d.reset();
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return weak.expired(); }));
    EXPECT_FALSE(hubShowing());
}

}  // namespace
