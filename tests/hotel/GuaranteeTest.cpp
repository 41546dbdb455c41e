/*
 * Books hotel rooms through the screens themselves against the scripted sandbox server: a rate
 * held by a credit card goes from the booking form to the card page, and one without a card goes
 * straight to the result page. The fixture builds the path in steps that rely on the screen left
 * on top: openCardPage runs openForm and presses order, then fillCard enters the card. Checks read
 * what is drawn, the page's own fields and the parameters the server was sent. Waits on a page
 * type or the loading state separate the steps, as screens load asynchronously.
 */
#include "HotelTestEnv.h"
#include "core/Constants.h"
#include "core/StringAddition.h"
#include "hotel/Screens.h"
#include "hotel/order/KXHotelCreditCardViewController.h"
#include "hotel/order/KXHotelFillOrderViewController.h"
#include "hotel/order/KXHotelOrderDetailViewController.h"
#include "hotel/order/KXHotelOrderResultViewController.h"
#include "kit/widgets/KXMonthPickerView.h"
#include "payment/KXBankHelpInfoViewController.h"
#include "platform/ui/PickerView.h"
#include "traveller/KXPassengerListViewController.h"

namespace {

constexpr const char* kGuaranteeOrderPath = "/order/addHotelOrder.action";

// A rate of 深圳汉庭酒店东门店's 高级大床房 for 2026-01-05 to 2026-01-07: plan C is held by a card,
// plan A is paid at the hotel.
std::shared_ptr<KXHotelSKU> guaranteeRate(const char* plan, const char* price, const char* supplier) {
    // The SKU id is joined from the room type and the plan, so plan "C" gives
    // "30000301C-20260105-2". Going through fromDictionary runs the app's own parsing of a server
    // record.
    fnd::Value item = {{"productSKUId", std::string("30000301") + plan + "-20260105-2"},
                       {"attributeValue1", supplier},
                       {"price", price},
                       {"points", "17"},
                       {"expandedResponse",
                        {{"commonRoomTypeId", "30000301"}, {"roomTypeName", "高级大床房"}, {"productTypeCode", "1"}}}};
    return KXHotelSKU::fromDictionary(item);
}

// Comparing with this works because the same text and key encrypt to the same result. A failed
// encryption becomes "<no cipher>", which shows as a readable mismatch.
std::string sealed(const std::string& text) { return encryptUseDESKey(text, kDESKey()).value_or("<no cipher>"); }

}  // namespace

// A booking held by a credit card, and the page of a booking placed without one.
class HotelGuaranteeTest : public HotelTestEnv {
protected:
    // The pages are kept in members because the helpers that open them return void, as gtest's
    // fatal ASSERT macros require.
    std::shared_ptr<KXHotelFillOrderViewController> form;
    std::shared_ptr<KXHotelCreditCardViewController> card;

    void SetUp() override {
        HotelTestEnv::SetUp();
        registerHotelScreens();
    }
    void TearDown() override {
        form.reset();
        card.reset();
        HotelTestEnv::TearDown();
    }

    // Finding the text isn't enough: it must be visible, and checkDrawnText must report no fault,
    // an empty string meaning none.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }

    // The booking form of member 张伟 for the rate, with one guest, once its check answered.
    void openForm(const char* plan, const char* price, const char* supplier) {
        signIn("100861");
        show(KXHotelViewBaseController::create());
        form = KXHotelFillOrderViewController::create();
        auto hotel = KXHotelInfoDetail::create();
        hotel->productId = "300003";
        hotel->productName = "深圳汉庭酒店东门店";
        form->hotelInfo = hotel;
        form->roomInfo = guaranteeRate(plan, price, supplier);
        form->checkInDate = "2026-01-05";
        form->checkOutDate = "2026-01-07";
        nav->pushViewController(form, true);
        ASSERT_TRUE(untilSettled(
            [&] { return form->stockState != KXHotelFillOrderViewController::StockState::Checking && loadingDone(); }));
        ASSERT_TRUE(tapId("hotel.fill.guest1"));
        ASSERT_TRUE(untilSettled([&] {
            auto list = top<KXPassengerListViewController>();
            return list && !list->isLoading && !list->passengers.empty();
        }));
        ASSERT_TRUE(tapText("张伟"));
        driver().wait(0.3);
        ASSERT_TRUE(tapId("passenger-done"));
        ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
    }

    // The card page the guaranteed rate's order button opens.
    void openCardPage() {
        // 350.00 covers the two nights from 01-05 to 01-07, so one night comes to 175.00, the
        // amount the card page is later expected to show.
        openForm("C", "350.00", "00002");
        ASSERT_TRUE(tapId("hotel.fill.order"));
        ASSERT_TRUE(untilSettled([&] { return top<KXHotelCreditCardViewController>() != nullptr; }));
        card = top<KXHotelCreditCardViewController>();
    }

    // The tap gives the row's field the focus, which typeText needs since it names no field
    // itself.
    void typeIn(int row, const std::string& text) {
        ASSERT_TRUE(tapId("hotel-card.field" + std::to_string(row)));
        ASSERT_TRUE(driver().typeText(text));
    }

    // Every entry as a member gives it: the issuer from the list, the expiry from the month wheel.
    void fillCard(const std::string& id = "440304198503123214") {
        // Row 5, the phone, is skipped because it comes prefilled. Choosing the issuer leaves the
        // page for a list, so the card page must be on top again before typing starts.
        ASSERT_TRUE(tapId("hotel-card.bank"));
        ASSERT_TRUE(untilSettled([&] { return seen("中国招商银行-信用卡"); }));
        ASSERT_TRUE(tapText("中国招商银行-信用卡"));
        ASSERT_TRUE(untilSettled([&] { return top<KXHotelCreditCardViewController>() != nullptr; }));
        typeIn(1, "6225880123456783");
        ASSERT_TRUE(tapId("hotel-card.row2"));
        driver().wait(0.5);
        ASSERT_TRUE(card->datePicker);
        // Wheel rows count from zero: row 2 of column 0 is the third month, and row 128 of column
        // 1 being 2028 puts row 0 at 1900. The field then reads "03/28".
        card->datePicker->pickerView()->selectRow(2, 0, false);    // March
        card->datePicker->pickerView()->selectRow(128, 1, false);  // 2028
        ASSERT_TRUE(tapId("sheet.done"));
        driver().wait(0.5);
        typeIn(3, "123");
        typeIn(4, "张伟");
        typeIn(6, id);
        // Done leaves the last field and brings the table back to its top.
        ASSERT_TRUE(driver().pressReturn());
        driver().wait(0.5);
    }
    std::string fieldText(int row) {
        auto field =
            std::dynamic_pointer_cast<ui::TextField>(driver().findByTestId("hotel-card.field" + std::to_string(row)));
        return field ? field->text() : std::string("<none>");
    }
};

TEST_F(HotelGuaranteeTest, TheCardIsSentEncryptedOnceAndTheMemberReturnsWithTheOrderPlaced) {
    openCardPage();
    EXPECT_TRUE(seen("担保"));
    // Beside the button: the first night the card holds, as the note above says, not the stay.
    EXPECT_EQ(labelText("hotel-card.amount"), "175.00");
    EXPECT_EQ(driver().drawnTextFault("175.00"), "");
    EXPECT_EQ(fieldText(5), "1380 0138 000");  // the member's own phone to start with
    fillCard();
    // The groups of four are for display: the field shows spaces while cardNumber holds the bare
    // digits, which are what gets encrypted and sent.
    EXPECT_EQ(fieldText(1), "6225 8801 2345 6783");
    EXPECT_EQ(fieldText(2), "03/28");
    EXPECT_EQ(card->cardNumber, "6225880123456783");
    shot("hotel-guarantee.png");
    // Two quick taps place one order.
    ASSERT_TRUE(tapId("hotel-card.guarantee"));
    // No wait stands between the taps, so the second follows before the first order's answer was
    // waited for; the request count below must still be one.
    ASSERT_TRUE(tapId("hotel-card.guarantee"));
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(requestCount(kGuaranteeOrderPath), 1u);
    EXPECT_EQ(alertMessage(), "订单成功：您可以在酒店订单中查看。");
    EXPECT_EQ(sent(kGuaranteeOrderPath, "creditCardType"), sealed("11"));
    EXPECT_EQ(sent(kGuaranteeOrderPath, "creditCardNumber"), sealed("6225880123456783"));
    EXPECT_EQ(sent(kGuaranteeOrderPath, "creditCardEffectiveDate"), sealed("0328"));
    EXPECT_EQ(sent(kGuaranteeOrderPath, "creditCardSeriesCode"), sealed("123"));
    EXPECT_EQ(sent(kGuaranteeOrderPath, "creditCardHolderName"), sealed("张伟"));
    EXPECT_EQ(sent(kGuaranteeOrderPath, "creditCardHolderIDCardNumber"), sealed("440304198503123214"));
    EXPECT_EQ(sent(kGuaranteeOrderPath, "creditCardHolderMobile"), sealed("13800138000"));
    // The total is that of the whole stay, 350.00 written as "350", although the page shows 175.00
    // beside its button. Unlike the card entries it goes unencrypted.
    EXPECT_EQ(sent(kGuaranteeOrderPath, "orderTotalAmount"), "350");
    EXPECT_EQ(sent(kGuaranteeOrderPath, "contactName"), "张伟");
    EXPECT_FALSE(sentHas(kGuaranteeOrderPath, "isNeedInvoice"));
    EXPECT_FALSE(sentHas(kGuaranteeOrderPath, "contactEmail"));
    // Without the hotel list below, closing the alert goes back one level: the booking form.
    ASSERT_TRUE(driver().answerAlert("知道了"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
    EXPECT_FALSE(top<KXHotelOrderResultViewController>());
    // The form knows its booking is placed: a further press opens no card page and places nothing.
    ASSERT_TRUE(tapId("hotel.fill.order"));
    ASSERT_TRUE(untilSettled([&] { return toastText() == "订单已提交，请到酒店订单中查看"; }));
    EXPECT_TRUE(top<KXHotelFillOrderViewController>());
    EXPECT_FALSE(top<KXHotelCreditCardViewController>());
    EXPECT_EQ(requestCount(kGuaranteeOrderPath), 1u);
}

TEST_F(HotelGuaranteeTest, EachMissingEntryIsToldAndNothingIsSent) {
    openCardPage();
    // A case pairs one broken entry with the toast it must bring. The first five are emptied; the
    // last keeps 17 digits of the 18-digit identity number, so a wrong length is told too.
    struct Case {
        const char* toast;
        std::function<void(KXHotelCreditCardViewController&)> spoil;
    };
    const Case cases[] = {
        {"请选择信用卡发卡行", [](auto& c) { c.creditInfo.reset(); }},
        {"请填写信用卡卡号", [](auto& c) { c.cardNumber = ""; }},
        {"请填写信用卡有效期", [](auto& c) { c.cardValidDate.reset(); }},
        {"请填写信用卡后三位", [](auto& c) { c.cardCode = ""; }},
        {"请填写持卡人姓名", [](auto& c) { c.cardUserName.reset(); }},
        {"请填写持卡人有效身份证号", [](auto& c) { c.IDCards = "44030419850312321"; }},
    };
    fillCard();
    // The entries as filled.
    auto bank = card->creditInfo;
    auto number = card->cardNumber, expiry = card->cardValidDate, code = card->cardCode;
    auto name = card->cardUserName, id = card->IDCards;
    for (const auto& c : cases) {
        // Restoring all six entries first leaves exactly one wrong per round, so the toast can be
        // tied to that entry alone.
        card->creditInfo = bank;
        card->cardNumber = number;
        card->cardValidDate = expiry;
        card->cardCode = code;
        card->cardUserName = name;
        card->IDCards = id;
        c.spoil(*card);
        card->tableView->reloadData();
        ui::Hud::hideAll();
        ASSERT_TRUE(tapId("hotel-card.guarantee"));
        EXPECT_EQ(toastText(), c.toast);
    }
    // A field that was focused and left empty counts as missing.
    card->cardCode = code;
    card->cardUserName = name;
    card->IDCards = id;
    card->tableView->reloadData();
    driver().wait(0.3);
    ASSERT_TRUE(tapId("hotel-card.field3"));
    // The field is emptied through its own editing, one character at a time, and looked up again
    // on each pass instead of being held.
    while (std::static_pointer_cast<ui::TextField>(driver().findByTestId("hotel-card.field3"))->hasText())
        std::static_pointer_cast<ui::TextField>(driver().findByTestId("hotel-card.field3"))->deleteBackward();
    ui::Hud::hideAll();
    ASSERT_TRUE(tapId("hotel-card.guarantee"));
    EXPECT_EQ(toastText(), "请填写信用卡后三位");
    EXPECT_EQ(requestCount(kGuaranteeOrderPath), 0u);
}

TEST_F(HotelGuaranteeTest, ARefusalIsToldTheEntriesStayAndTheCardCanBeSentAgain) {
    answerCentrallyAsTheApp();
    openCardPage();
    fillCard();
    struct Case {
        sandbox::Scripted reply;
        const char* message;
    };
    // Statuses 300 and 0 show the server's own words; HTTP 500 and an unreadable body share one
    // text, and a dropped connection has another. A null message means no alert may appear.
    const Case cases[] = {
        {sandbox::Scripted::reply("300", "信用卡余额不足"), "信用卡余额不足"},
        {sandbox::Scripted::http(500), "服务器请求异常"},
        {sandbox::Scripted::raw("not json"), "服务器请求异常"},
        {sandbox::Scripted::drop(), "网络请求出现异常"},
        // Status 0 comes without an error but places nothing: never "订单成功".
        {sandbox::Scripted::reply("0", "担保失败，请更换信用卡"), "担保失败，请更换信用卡"},
        // The app answers -1 and 918 itself; the page only drops its busy state.
        {sandbox::Scripted::reply("-1", "您的账号在其它地方登录"), nullptr},
        {sandbox::Scripted::reply("918", "请升级为正式会员"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "answered by the app");
        seam->calls.clear();
        // The reply is scripted for one request, so each round uses it up and the sandbox answers
        // by itself again after the loop.
        server->script(kGuaranteeOrderPath, c.reply, 1);
        ASSERT_TRUE(tapId("hotel-card.guarantee"));
        if (c.message) {
            ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
            EXPECT_EQ(alertMessage(), c.message);
            ASSERT_TRUE(driver().answerAlert("知道了"));
        } else {
            // With no alert to wait for, the end is told by a recorded call and the page no longer
            // loading. The calls were cleared above, so an entry belongs to this round.
            ASSERT_TRUE(untilSettled([&] { return !seam->calls.empty() && !card->isLoading && loadingDone(); }));
            EXPECT_FALSE(alertShown());
        }
        EXPECT_FALSE(card->isLoading);
        driver().wait(0.5);
        EXPECT_EQ(top<KXHotelCreditCardViewController>(), card);
        EXPECT_EQ(fieldText(1), "6225 8801 2345 6783");
    }
    // The sandbox's own check: an expired card.
    card->cardValidDate = "12/25";
    ASSERT_TRUE(tapId("hotel-card.guarantee"));
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "信用卡已过期");
    ASSERT_TRUE(driver().answerAlert("知道了"));
    card->cardValidDate = "03/28";
    ASSERT_TRUE(tapId("hotel-card.guarantee"));
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "订单成功：您可以在酒店订单中查看。");
}

TEST_F(HotelGuaranteeTest, TheInfoButtonsOpenTheExpiryAndTheCodeHelp) {
    openCardPage();
    // Row 2, the expiry, opens help of type 1 and row 3, the code, type 2. Popping back puts the
    // next info button in reach.
    for (int row : {2, 3}) {
        ASSERT_TRUE(tapId("hotel-card.info" + std::to_string(row)));
        ASSERT_TRUE(untilSettled([&] { return top<KXBankHelpInfoViewController>() != nullptr; }));
        EXPECT_EQ(top<KXBankHelpInfoViewController>()->type, row == 3 ? 2 : 1);
        nav->popViewController(false);
        driver().wait(0.5);
    }
}

TEST_F(HotelGuaranteeTest, APlacedOrderIsConfirmedAndItsRowOpensTheMembersOrder) {
    openForm("A", "290.00", "00001");
    ASSERT_TRUE(tapId("hotel.fill.order"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelOrderResultViewController>() != nullptr && loadingDone(); }));
    auto page = top<KXHotelOrderResultViewController>();
    std::string code = page->hotelOrder->orderCode.value_or("");
    ASSERT_FALSE(code.empty());
    EXPECT_TRUE(seen("您的订单已经成功提交！"));
    EXPECT_TRUE(seen("我们将尽快处理，稍后通知您预订结果。"));
    EXPECT_TRUE(seen("订单编号:" + code));
    EXPECT_TRUE(seen("酒店名称:深圳汉庭酒店东门店"));
    shot("hotel-submitted.png");
    // The reply named no buyer: the row hands the member's own order to the detail.
    page->hotelOrder->buyerId.reset();
    ASSERT_TRUE(tapId("hotel-result.order"));
    ASSERT_TRUE(untilSettled([&] {
        auto d = top<KXHotelOrderDetailViewController>();
        return d && d->orderDetail && loadingDone();
    }));
    // The tap filled the cleared buyerId with the signed-in member's number, on the result page's
    // own order object.
    EXPECT_EQ(page->hotelOrder->buyerId, "100861");
    EXPECT_TRUE(seen(code));
    EXPECT_TRUE(seen("待处理"));
    nav->popViewController(false);
    driver().wait(0.5);
    // Back from the page shows the booking form again.
    nav->popViewController(false);
    driver().wait(0.5);
    EXPECT_TRUE(top<KXHotelFillOrderViewController>());
}
