/*
 * Drives the return and exchange application form by taps and typing, from quantity, service type,
 * description and photos up to the request the sandbox receives. A test opens the form through the
 * fixture or reaches it from the after-sale list, fills it in, submits it and compares the
 * recorded request with what was entered. The helpers work on the form opened last, so it has to
 * be on screen before they are called. Success is seen through the form's callback, its toast and
 * its leaving the screen. One test needs no form and measures two table cells alone.
 */
#include "HttpKit/Order/KXMallOrderListRequest.h"
#include "kit/PlaceholderScreen.h"
#include "kit/widgets/KXPickerToolView.h"
#include "mall/aftersale/KXAfterSaleViewController.h"
#include "mall/returns/KXGoodsRetDetailCell.h"
#include "mall/returns/KXGoodsRetGrayCell.h"
#include "mall/returns/KXGoodsRetTextCell.h"
#include "mall/returns/KXGoodsReturnViewViewController.h"
#include "mall/returns/ReturnsTestEnv.h"
#include "mine/KXMineInfoViewController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "sandbox/lib/Scripted.h"

namespace {

constexpr const char* kFormApplyPath = "/mall/v2/api/order/return_request";
constexpr const char* kCasesPath = "/afterSeller/getReturnFlowList.action";

class ReturnFormTest : public ReturnsTestEnv {
protected:
    // Held here as well as by the navigation stack, so the object stays valid after an accepted
    // application takes the page off the screen.
    std::shared_ptr<KXGoodsReturnViewViewController> form;
    // Counts callbacks with true; one with false adds nothing. Opening another form does not set
    // it back.
    int accepted = 0;

    std::shared_ptr<KXMallOrderItem> line(int64_t quantity) {
        auto item = KXMallOrderItem::create();
        item->orderId = lineOrderId;
        item->orderItemId = lineId;
        item->quantity = quantity;
        item->returnable = 1;
        return item;
    }
    // Takes either the newer line record or the older one. The placeholder gives the form a page
    // to return to, and the record and callback are set before the push, so the form has them by
    // the time it is shown.
    void open(const std::shared_ptr<KXMallOrderItem>& item, const std::shared_ptr<KXMallOrderGoodsInfo>& goods = {}) {
        show(std::make_shared<PlaceholderScreen>("订单列表"));
        form = KXGoodsReturnViewViewController::create();
        if (item) form->setOrderItem(item);
        if (goods) form->setOrderGoods(goods);
        form->setReturnCallback([this](bool ok) { accepted += ok ? 1 : 0; });
        nav->pushViewController(form, false);
        driver().wait(0.5);
    }
    // Deletes what the box holds first, since typing adds to it: the test that starts with blanks
    // would otherwise send them in front of its real text. Ending the editing takes the focus off
    // the box before the next tap.
    void describe(const std::string& text) {
        auto box = std::dynamic_pointer_cast<ui::TextView>(driver().findByTestId("return-desc"));
        ASSERT_TRUE(box);
        ASSERT_TRUE(driver().tap(*box));
        while (box->hasText()) box->deleteBackward();
        ASSERT_TRUE(driver().typeText(text));
        form->view()->endEditing(true);
    }
    // Asks the table for the row again at each call, and turns an absent cell into a readable
    // mismatch instead of a null dereference.
    std::string shownQuantity() {
        auto cell =
            std::dynamic_pointer_cast<KXGoodsRetNumCell>(form->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 1}));
        return cell ? cell->numLab->text() : "<none>";
    }
    // The slot to tap is numbered by the photos already held: with two of them it is
    // return-photo-2. The argument only picks the file to choose.
    void addPhoto(int i) {
        ASSERT_TRUE(tapId("return-photo-" + std::to_string(form->photos.size())));
        driver().wait(0.5);
        ASSERT_TRUE(tapText("相册"));
        driver().wait(0.5);
        ASSERT_TRUE(sdk::PhotoDevice::shared().choose("photo" + std::to_string(i) + ".jpg"));
        driver().wait(0.5);
    }
};

TEST_F(ReturnFormTest, QuantityStaysBetweenOneAndTheLinesPieces) {
    struct Step {
        const char* button;
        const char* shown;
    };
    struct Case {
        int64_t pieces;
        std::vector<Step> steps;
    };
    // A form starts with all the line's pieces. With 3 pieces, minus gives 2, then 1, and stays at
    // 1; plus gives 2, then 3, and stays at 3. With one piece, neither button changes anything.
    const std::vector<Case> cases{
        {1, {{"return-plus", "1"}, {"return-minus", "1"}}},
        {3,
         {{"return-minus", "2"},
          {"return-minus", "1"},
          {"return-minus", "1"},
          {"return-plus", "2"},
          {"return-plus", "3"},
          {"return-plus", "3"}}},
    };
    for (const auto& c : cases) {
        open(line(c.pieces));
        EXPECT_EQ(shownQuantity(), std::to_string(c.pieces));
        EXPECT_EQ(driver().drawnTextFault(std::to_string(c.pieces)), "");
        for (const auto& s : c.steps) {
            ASSERT_TRUE(tapId(s.button));
            EXPECT_EQ(shownQuantity(), s.shown) << c.pieces << " " << s.button;
        }
    }
}

TEST_F(ReturnFormTest, SubmitsTheChosenServiceQuantityTextAndPhotosOnce) {
    open(line(2));
    for (auto text : {"退/换货申请", "服务类型", "退货", "提交数量", "问题描述", "取消", "提交申请"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;

    // Only blanks: refused before anything is sent.
    describe(" \t ");
    ASSERT_TRUE(tapText("提交申请"));
    EXPECT_EQ(alertMessage(), "请输入问题描述");
    closeAlert();
    EXPECT_EQ(requestCount(kFormApplyPath), 0u);

    // Exchange, then back to return, then exchange again: the row and the field follow.
    for (int choice : {1, 0, 1}) {
        // The tap looks for the word the row shows before the choice, so it is the opposite of the
        // one being picked: for choice 1 the row still reads 退货.
        ASSERT_TRUE(tapText(choice == 1 ? "退货" : "换货"));
        driver().wait(0.5);
        ASSERT_TRUE(form->pickerView);
        form->pickerView->setCurrentIndex(choice);
        form->pickerView->editDone();
        driver().wait(0.5);
        EXPECT_EQ(driver().drawnTextFault(choice == 1 ? "换货" : "退货"), "");
    }
    ASSERT_TRUE(tapId("return-minus"));
    describe("屏幕有坏点\n开机后左上角常亮");
    addPhoto(1);
    addPhoto(2);
    addPhoto(3);
    EXPECT_EQ(form->photos.size(), 3u);
    // The middle one goes: the third moves up and a slot is free again.
    ASSERT_TRUE(form->photos.size() == 3);
    // Copied before the deletion, because afterwards index 2 no longer exists.
    auto third = form->photos[2];
    form->photoCellDidClickDeletePhotoWithIndex(
        *std::dynamic_pointer_cast<KXGoodsRetPhotoCell>(form->tableView->cellForRowAtIndexPath(ui::IndexPath{0, 3})),
        1);
    ASSERT_EQ(form->photos.size(), 2u);
    EXPECT_EQ(form->photos[1].size(), third.size());
    ASSERT_TRUE(driver().waitIdle());
    shot("return-apply.png");

    // The late reply keeps the first application under way while commitGoodsReturn is called a
    // second time without a tap. One recorded request shows that the second call sent nothing;
    // with an immediate reply the two might not overlap.
    server->script(kFormApplyPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    ASSERT_TRUE(tapText("提交申请"));
    form->commitGoodsReturn();
    ASSERT_TRUE(untilSettled([&] { return accepted > 0; }));
    EXPECT_EQ(requestCount(kFormApplyPath), 1u);
    EXPECT_EQ(sent(kFormApplyPath, "refund_type"), "2");
    // The line's id is part of the field name and the pieces are its value: 2, less one tap on
    // minus.
    EXPECT_EQ(sent(kFormApplyPath, "goods[" + lineId + "]"), "1");
    EXPECT_EQ(sent(kFormApplyPath, "refund_desc"), "屏幕有坏点\n开机后左上角常亮");
    std::vector<std::string> parts;
    auto rec = server->lastRequest(kFormApplyPath);
    ASSERT_TRUE(rec);
    // Keeps the parts whose name begins with "attachments[". After the middle photo was deleted
    // the numbers must still run on from zero, as 0 and 1, not 0 and 2.
    for (const auto& p : rec->parts)
        if (p.name.rfind("attachments[", 0) == 0) parts.push_back(p.name);
    EXPECT_EQ(parts, (std::vector<std::string>{"attachments[0]", "attachments[1]"}));
    EXPECT_EQ(toastText(), "售后服务申请成功");
    EXPECT_FALSE(top<KXGoodsReturnViewViewController>());
    EXPECT_FALSE(hubShowing());
}

// The after-sale list hands the older line record; the application still names the order, the line
// and the pieces. A refusal keeps the form as it was, and a second try goes through.
TEST_F(ReturnFormTest, OlderLineRecordAppliesWithItsOrderAndLine) {
    auto goods = KXMallOrderGoodsInfo::create();
    goods->order_id = lineOrderId;
    goods->rec_id = lineId;
    goods->quantity = 2;
    goods->returnable = 1;
    open(nullptr, goods);
    EXPECT_EQ(shownQuantity(), "2");
    describe("尺码不合适");
    // Applies to one request only, so the second tap gets the sandbox's normal answer. That tap
    // comes without typing again, which is why the description has to survive the refusal.
    server->script(kFormApplyPath, sandbox::Scripted::reply("500", "系统繁忙"), 1);
    ASSERT_TRUE(tapText("提交申请"));
    ASSERT_TRUE(untilSettled([&] { return toastText() == "系统繁忙"; }));
    EXPECT_TRUE(top<KXGoodsReturnViewViewController>());
    EXPECT_EQ(form->description(), "尺码不合适");
    EXPECT_EQ(accepted, 0);
    ASSERT_TRUE(tapText("提交申请"));
    ASSERT_TRUE(untilSettled([&] { return accepted == 1; }));
    EXPECT_EQ(sent(kFormApplyPath, "order_id"), lineOrderId);
    EXPECT_EQ(sent(kFormApplyPath, "goods[" + lineId + "]"), "2");
    // The picker was not touched, so the type is the one the form starts with; picking index 1
    // sends "2".
    EXPECT_EQ(sent(kFormApplyPath, "refund_type"), "1");
}

TEST_F(ReturnFormTest, DescriptionKeepsTwoHundredCharactersAndDetailRowsFitTheirText) {
    auto cell = KXGoodsRetTextCell::create("descCell");
    std::string text;
    for (int i = 0; i < 250; ++i) text += "字";
    cell->commentView->setText(text);
    cell->textViewDidChange(*cell->commentView);
    // Counted in UTF-16 units, one for each 字. Counting UTF-8 bytes would give 600 for the same
    // 200 characters.
    EXPECT_EQ(fnd::u16len(cell->commentView->text()), 200u);
    EXPECT_EQ(cell->charNumLab->text(), "(200/200)");

    auto detail = KXGoodsRetDetailCell::create("detailCell");
    detail->setDetailContent("");
    EXPECT_DOUBLE_EQ(detail->frame().height(), 40);
    detail->setDetailContent("收货人：李娜 电话：4008880000 \n 地址：广东省深圳市龙岗区坂田街道五和大道88号");
    const double grown = detail->frame().height();
    EXPECT_GT(grown, 60);
    // The height of 10 is a marker set by hand: a new layout would replace it with the grown
    // height, which is above 60.
    detail->setFrame({0, 0, 320, 10});
    detail->setDetailContent(detail->detailContent);
    EXPECT_DOUBLE_EQ(detail->frame().height(), 10) << "the same text lays nothing out again";
    EXPECT_DOUBLE_EQ(KXGoodsRetDetailCell::heightForDetailContent(""), 42);
}

// No row of the app hands the after-sale list a line to return, so this is the form's walk on the
// 320-point screen: 李娜's received starter order offers a line, the list opens the form for it, the
// longest description and three photos read whole, and the accepted application reloads the list
// from its first page and takes the line off the returnable ones.
TEST_F(ReturnFormTest, AStarterLineOpensTheFormWholeOnTheSmallScreenAndReloadsTheList) {
    signIn("100864");
    struct Found {
        std::shared_ptr<KXMallOrderItem> line;
        std::shared_ptr<KXMallOrderSummary> order;
    };
    // With an id it finds that line whatever its state; with an empty one it finds the first
    // returnable line. The search ends after five pages, at an empty page or once a line is found,
    // and the check on found.line keeps later matches from replacing the first. The parameter
    // hides the fixture's lineId.
    auto find = [&](const std::string& lineId) {
        Found found;
        for (int64_t page = 1; page <= 5 && !found.line; ++page) {
            auto req = KXMallOrderListRequest::create();
            req->pageNo = page;
            auto reply = sendAndWait(req)->result.as<KXMallOrderListResponse>();
            if (!reply || reply->ordersArray.empty()) break;
            for (const auto& order : reply->ordersArray)
                for (const auto& child : order->orderItem)
                    for (const auto& line : child->orderItemPOList)
                        if (!found.line &&
                            (lineId.empty() ? line->returnable == 1 : line->orderItemId.value_or("") == lineId))
                            found = {line, order};
        }
        return found;
    };
    const Found offered = find("");
    ASSERT_TRUE(offered.line) << "no returnable line";
    const std::string offeredId = offered.line->orderItemId.value_or("");
    const std::string offeredOrder = offered.line->orderId.value_or("");

    reopenOn(kScreens[0]);
    // As the member opens it: 我的, then 售后服务.
    auto mine = KXMineInfoViewController::create();
    show(mine);
    ASSERT_TRUE(untilSettled(loadingDone));
    mine->tableView->scrollToRowAtIndexPath({5, 4}, ui::TableViewScrollPosition::Middle, false);
    driver().wait(0.2);
    ASSERT_TRUE(tapText("售后服务"));
    ASSERT_TRUE(untilSettled([&] { return top<KXAfterSaleViewController>() != nullptr; }));
    auto list = top<KXAfterSaleViewController>();
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading && list->orderList; }));
    // The member reads on to the second page before applying.
    auto& table = *list->tableView;
    table.layoutIfNeeded();
    // The furthest offset is the content's height less the visible height, so 1200 of content in a
    // 500 high table gives 700; max keeps it at zero when the content is shorter. Arriving at the
    // end is what makes the list ask for page 2.
    table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
    ASSERT_TRUE(untilSettled([&] { return !list->isLoading; }));
    ASSERT_EQ(sent(kCasesPath, "pageNo"), "2");
    // Taken after page 2 has loaded, so that the reload following the application counts as
    // exactly one more request.
    const size_t casesAsked = requestCount(kCasesPath);

    list->didRequestReturnGoodsInOrder(offered.line, offered.order);
    ASSERT_TRUE(untilSettled([&] { return top<KXGoodsReturnViewViewController>() != nullptr; }));
    form = top<KXGoodsReturnViewViewController>();
    EXPECT_EQ(form->orderItem, offered.line);
    std::string longest;
    for (int i = 0; i < 10; ++i) longest += "屏幕左上角有坏点，开机后常亮不能使用了。";  // 10 × 20 characters
    describe(longest);
    for (int i = 1; i <= 3; ++i) addPhoto(i);
    ASSERT_EQ(form->photos.size(), 3u);
    shotWhole("small-return-apply-return");
    ASSERT_TRUE(tapText("退货"));
    ASSERT_TRUE(untilSettled([&] { return form->pickerView != nullptr; }));
    shotWhole("small-return-apply-picker");
    form->pickerView->setCurrentIndex(1);
    form->pickerView->editDone();
    // The row may be rebuilt after the choice, so it is fetched anew at each try and an absent
    // cell just means waiting on.
    ASSERT_TRUE(untilSettled([&] {
        auto row = std::dynamic_pointer_cast<KXGoodsRetGrayCell>(form->tableView->cellForRowAtIndexPath({0, 0}));
        return row && row->valueLab->text() == "换货";
    }));
    shotWhole("small-return-apply-exchange");

    ASSERT_TRUE(tapText("提交申请"));
    ASSERT_TRUE(untilSettled([&] { return top<KXAfterSaleViewController>() && !list->isLoading; }));
    EXPECT_EQ(toastText(), "售后服务申请成功");
    EXPECT_EQ(sent(kFormApplyPath, "order_id"), offeredOrder);
    EXPECT_EQ(sent(kFormApplyPath, "goods[" + offeredId + "]"), "1");
    EXPECT_EQ(sent(kFormApplyPath, "refund_type"), "2");
    EXPECT_EQ(sent(kFormApplyPath, "refund_desc"), longest);
    EXPECT_EQ(requestCount(kCasesPath), casesAsked + 1);
    EXPECT_EQ(sent(kCasesPath, "pageNo"), "1");
    ASSERT_TRUE(list->orderList);
    // Two pages had been read before, so the reload has to start the list over rather than add
    // page 1 to it.
    EXPECT_EQ(list->orderList->size(), 10u);
    shotWhole("small-return-apply-back");

    // Looked up by its id, since the search for a returnable line would now pass over it.
    const Found after = find(offeredId);
    ASSERT_TRUE(after.line);
    EXPECT_NE(after.line->returnable, 1);
}

}  // namespace
