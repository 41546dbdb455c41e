/*
 * Drives the hotel booking form through the app's own screens against a sandbox server, and
 * compares what the member sees with what the requests carried. A test starts with open(), which
 * signs in, pushes the form with a hand-built rate and waits through settle() until the stock
 * check has answered; before that the total and the button label are not final. That answer
 * decides the total, the note and the button, and press() then leads to a toast, the card page,
 * the submitted page or the cashier. The tests share the fixture's form, shell, nav, server and
 * clock, so steps that change one of them have to come in the order given.
 */
#include "HotelTestEnv.h"
#include "HttpKit/Hotel/KXHotelValidRequest.h"
#include "hotel/KXHotelOrderListViewController.h"
#include "hotel/Screens.h"
#include "hotel/order/KXHotelCreditCardViewController.h"
#include "hotel/order/KXHotelFillOrderViewController.h"
#include "hotel/order/KXHotelOrderDetailViewController.h"
#include "hotel/order/KXHotelOrderResultViewController.h"
#include "hotel/order/KXSpecialRequestViewController.h"
#include "kit/AppShell.h"
#include "kit/loading/KXLoadHubView.h"
#include "payment/KXPaymentViewController.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TabBarController.h"
#include "traveller/KXPassengerListViewController.h"

#include <pango/pango.h>

namespace {

// These two paths are the keys for scripting faults, counting requests and reading sent fields, so
// a count of zero on kOrderPath is how a test proves that nothing was ordered.
constexpr const char* kStockPath = "/product/getProductSKUStock.action";
constexpr const char* kOrderPath = "/order/addHotelOrder.action";

// The first character of each line the label draws.
std::vector<std::string> lineStarts(const ui::Label& label) {
    // Laid out at the label's own size, so the line breaks are those of the label as it stands; a
    // label not yet laid out would give other breaks.
    gfx::TextLayout layout = label.textLayout(label.bounds().width(), label.bounds().height());
    PangoLayout* p = layout.pangoLayout();
    const std::string text = pango_layout_get_text(p);
    std::vector<std::string> out;
    // The list belongs to the Pango layout and is read in place: it must not be freed, and layout
    // has to stay in scope until the loop ends.
    for (GSList* it = pango_layout_get_lines_readonly(p); it; it = it->next) {
        const auto* line = static_cast<PangoLayoutLine*>(it->data);
        // start_index is a byte offset into UTF-8 text, so a character may span several bytes. The
        // loop moves end past continuation bytes (10xxxxxx): "。" is E3 80 82, so end goes from at
        // + 1 to at + 3. For a line starting at the very end of the text, substr gives an empty
        // string.
        size_t at = static_cast<size_t>(line->start_index), end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        out.push_back(text.substr(at, end - at));
    }
    return out;
}

// Takes the place of the app's shell and records what the app was asked to do, so a test can tell
// an answer handled centrally from one the form reports itself.
struct BookingShell : AppShell {
    int asked = 0;
    std::vector<std::string> calls;  // what the app answered itself (-1, 918)
    void loadLoginView() override { ++asked; }
    // Passed on to the real loading view; the tests wait for loading to end and look at that
    // view's state.
    void dismissLoadHub() override { KXLoadHubView::dismiss(); }
    void loginOther(bool show) override { calls.push_back(show ? "loginOther:YES" : "loginOther:NO"); }
    void showUpGrade() override { calls.push_back("showUpGrade"); }
};

// The rates of 深圳汉庭酒店东门店's 高级大床房 for 2026-01-05 to 2026-01-07, as its detail sells them.
struct RateCase {
    // Becomes part of the SKU id: hotel id, "01", this letter, then the check-in date and nights.
    const char* plan;
    // The price of one room for the whole stay, not for a night: the form shows 290.00 for two
    // nights as ￥290, and ￥580 for two rooms.
    const char* price;
    // Coupons given per room; 20 becomes 60 when three rooms are booked.
    const char* points;
    const char* productTypeCode;
    const char* supplier;
    // The defaults let the first three rates leave out the hotel; a rate of another hotel has to
    // give both the id and the name.
    const char* hotelId = "300003";
    const char* hotelName = "深圳汉庭酒店东门店";
};
constexpr RateCase kPayAtHotel{"A", "290.00", "14", "1", "00001"};
constexpr RateCase kPrepaid{"B", "410.00", "20", "3", "00001"};
// 350.00 over two nights gives the first night of ￥175.00 that the guarantee note quotes.
constexpr RateCase kGuaranteed{"C", "350.00", "17", "1", "00002"};
// 深圳香格里拉酒店华强店's prepaid 高级大床房 for the night of 2026-01-08.
constexpr RateCase kHuaqiangPrepaid{"B", "1601.00", "80", "3", "00001", "300001", "深圳香格里拉酒店华强店"};

}  // namespace

// Fixture for the booking form: it opens the form for a given rate and stay, and offers helpers
// that act on it by tap and read back its labels and requests.
class HotelBookingTest : public HotelTestEnv {
protected:
    std::shared_ptr<BookingShell> shell = std::make_shared<BookingShell>();
    // Held by the fixture as well as by the navigation stack, so its state can still be read while
    // another page lies on top of it.
    std::shared_ptr<KXHotelFillOrderViewController> form;

    void SetUp() override {
        // The base environment comes first; the screens and the shell are set before a test can
        // open the form, which relies on both.
        HotelTestEnv::SetUp();
        registerHotelScreens();
        AppShell::setShared(shell);
    }
    void TearDown() override {
        // Undone in the reverse order: the form is let go first, then the shell, and the
        // environment they lived in last.
        form.reset();
        AppShell::setShared(nullptr);
        HotelTestEnv::TearDown();
    }

    // Builds the rate from a dictionary and has KXHotelSKU parse it, so the tests run on parsed
    // values. The id for kPrepaid with the default stay is "300003" + "01" + "B" + "-20260105" +
    // "-2", that is "30000301B-20260105-2".
    static std::shared_ptr<KXHotelSKU> rate(const RateCase& r, const std::string& checkIn = "20260105",
                                            int nights = 2) {
        fnd::Value item = {
            {"productSKUId", std::string(r.hotelId) + "01" + r.plan + "-" + checkIn + "-" + std::to_string(nights)},
            {"attributeValue1", r.supplier},
            {"price", r.price},
            {"points", r.points},
            {"expandedResponse",
             {{"commonRoomTypeId", std::string(r.hotelId) + "01"},
              {"roomTypeName", "高级大床房"},
              {"productTypeCode", r.productTypeCode}}}};
        return KXHotelSKU::fromDictionary(item);
    }

    // The form as the hotel detail opens it for a signed-in member, once its first check answered.
    void open(const RateCase& r, const std::string& member = "100861", const std::string& checkIn = "2026-01-05",
              const std::string& checkOut = "2026-01-07", int nights = 2) {
        // Signing in comes before the form is created, so that the form opens for this member; the
        // enterprise test relies on the member id to get its extra row.
        signIn(member);
        // A plain page goes underneath first, so the form is pushed onto something and can be left
        // again.
        show(KXHotelViewBaseController::create());
        form = KXHotelFillOrderViewController::create();
        auto hotel = KXHotelInfoDetail::create();
        hotel->productId = r.hotelId;
        hotel->productName = r.hotelName;
        form->hotelInfo = hotel;
        // Drops the dashes by position, "2026-01-05" to "20260105", so the date must be in the
        // form YYYY-MM-DD.
        std::string compact = checkIn.substr(0, 4) + checkIn.substr(5, 2) + checkIn.substr(8, 2);
        // nights is not worked out from the two dates; a caller that changes the stay has to pass
        // a matching number, or the SKU id names another stay than the form shows.
        form->roomInfo = rate(r, compact, nights);
        form->checkInDate = checkIn;
        form->checkOutDate = checkOut;
        form->navbarTheme = 2;
        nav->pushViewController(form, true);
        settle();
    }
    // Waits until the stock check has an answer and the loading view is gone. A failed check
    // counts as settled too, so callers still have to look at the outcome. As with the other
    // helpers, a failed ASSERT here leaves this function and not the test that called it.
    void settle() {
        ASSERT_TRUE(untilSettled(
            [&] { return form->stockState != KXHotelFillOrderViewController::StockState::Checking && loadingDone(); }));
    }

    // drawnTextFault() describes what is wrong with the drawn text, so an empty answer means the
    // text is there as it should be.
    bool shows(const std::string& text) { return driver().drawnTextFault(text).empty(); }
    std::string total() const { return form->paymentView->priceLab->text(); }
    std::string gift() const { return form->paymentView->pointsLab->text(); }
    std::string button() const { return form->paymentView->orderBtn->titleLabel()->text(); }
    std::string value(int section, int row) {
        auto cell = form->tableView->cellForRowAtIndexPath({section, row});
        if (!cell) cell = form->cellForRowAtIndexPath(*form->tableView, {section, row});
        return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : "<none>";
    }
    // Needs an open sheet. The row counts from 0, the wheel is moved without animation, and the
    // sheet's done button confirms the choice; the wait lets the sheet go away before the next
    // tap.
    void pick(const std::shared_ptr<KXPickerToolView>& sheet, int row) {
        ASSERT_TRUE(sheet && sheet->isShow);
        sheet->pickerView()->selectRow(row, 0, false);
        ASSERT_TRUE(tapId("sheet.done"));
        driver().wait(0.5);
    }
    // Rooms count from 1 and picker rows from 0, so three rooms is row 2. A new number of rooms
    // starts another stock check, hence settle() at the end.
    void chooseRooms(int rooms) {
        form->tableView->userSelectRow({1, 0});
        driver().wait(0.5);
        pick(form->pickerView, rooms - 1);
        settle();
    }
    // Ticks the travellers by name in the traveller list the guest line opens.
    void pickGuests(const std::vector<std::string>& names) {
        ASSERT_TRUE(tapId("hotel.fill.guest1"));
        // The names can be tapped once the list has loaded; an empty or loading list would make
        // the taps below fail.
        ASSERT_TRUE(untilSettled([&] {
            auto list = top<KXPassengerListViewController>();
            return list && !list->isLoading && !list->passengers.empty();
        }));
        for (const auto& n : names) {
            ASSERT_TRUE(tapText(n)) << n;
            driver().wait(0.3);
        }
        ASSERT_TRUE(tapId("passenger-done"));
        // Waits for the form to be back on top, so the caller's next tap lands on it and not on
        // the list.
        ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
    }
    // Returns shortly after the tap, not when the order is answered: a toast from the form's own
    // checks can be read at once, while a test that expects a page or an answer has to wait for
    // it.
    void press() {
        ASSERT_TRUE(tapId("hotel.fill.order"));
        driver().wait(0.3);
    }
    // For fields that carry JSON as text inside a request. Text that does not parse gives a
    // default Value.
    fnd::Value sentJson(const std::string& path, const std::string& key) {
        auto parsed = fnd::json::parse(sent(path, key));
        return parsed ? *parsed : fnd::Value();
    }
};

// Nothing is tapped here: the values come from open() and the answer to the first stock check.
TEST_F(HotelBookingTest, OpensWithTheStayTheFirstArrivalAfterNowAndTheCheckedTotal) {
    open(kPrepaid);
    EXPECT_TRUE(driver().findByText("深圳汉庭酒店东门店"));
    EXPECT_TRUE(driver().findByText("入住时间:2026-01-05"));
    EXPECT_TRUE(driver().findByText("离店时间:2026-01-07"));
    EXPECT_TRUE(driver().findByText("2晚"));
    // Section 1 holds the rooms and the guests, section 2 the arrival and the rows after it; the
    // other tests use the same positions.
    EXPECT_EQ(value(1, 0), "1间");
    // 2026-01-01 08:00 now: the first arrival hour of the check-in day still ahead.
    EXPECT_EQ(form->lastArrivalTime.value_or(""), "2026-01-05 18:00:00");
    EXPECT_EQ(value(2, 1), " 18:00前");
    EXPECT_EQ(value(2, 3), "不需要");  // the partner's prepaid rate offers an invoice
    // What the stock check sent.
    EXPECT_EQ(sent(kStockPath, "productSKUId"), "30000301B-20260105-2");
    EXPECT_EQ(sent(kStockPath, "version"), "1");
    EXPECT_EQ(sent(kStockPath, "businessType"), "03");
    auto expanded = sentJson(kStockPath, "expandedRequest");
    EXPECT_EQ(expanded.value("latestArrivalTime", ""), "2026-01-05 18:00:00");
    EXPECT_EQ(expanded.value("roomNumber", ""), "1");
    EXPECT_EQ(expanded.value("customerNumber", ""), "1");
    EXPECT_FALSE(sentHas(kStockPath, "data"));
    // A prepaid rate: pay, with the partner's words under the table.
    EXPECT_EQ(total(), "￥410");
    EXPECT_EQ(gift(), "赠送现金券:20");
    EXPECT_EQ(button(), "支付");
    EXPECT_NE(labelText("hotel.fill.note").find("预付房型"), std::string::npos);
    // The label's text was compared above; this asks whether the amount is really drawn whole on
    // the screen.
    EXPECT_EQ(driver().drawnTextFault("￥410"), "");
}

TEST_F(HotelBookingTest, TheArrivalDefaultFollowsTheClockAndThePickerNamesTheNextMorning) {
    // 20:00 on the check-in day: 22:00 is the first hour still ahead.
    clock->set(clock->now() + 12 * 3600);
    // The clock is moved before the form opens because the default arrival is chosen at that
    // moment: 08:00 plus 12 hours is 20:00, so 18:00 has passed.
    open(kPayAtHotel, "100861", "2026-01-01", "2026-01-02", 1);
    EXPECT_EQ(form->lastArrivalTime.value_or(""), "2026-01-01 22:00:00");
    EXPECT_EQ(value(2, 1), " 22:00前");
    // The small hours after a month's last day are the next month's first.
    form->checkInDate = "2026-01-31";
    form->tableView->userSelectRow({2, 1});
    driver().wait(0.5);
    // The rows count from 0: row 2 is 23:59 and row 3 is six in the morning after the check-in
    // day. With check-in set to 2026-01-31 that morning falls on 2026-02-01, so the date has to
    // carry over into the next month.
    pick(form->pickerView, 3);
    EXPECT_EQ(form->lastArrivalTime.value_or(""), "2026-02-01 06:00:00");
    EXPECT_EQ(value(2, 1), "凌晨06:00之前");
}

// At midnight after the check-in day no arrival hour of 2026-01-01 is left, while 06:00 on
// 2026-01-02 still lies ahead, so that becomes the default.
TEST_F(HotelBookingTest, PastTheLastHourTheArrivalIsSixInTheMorningOfToday) {
    clock->set(clock->now() + 16 * 3600);  // 2026-01-02 00:00 in Shenzhen
    open(kPayAtHotel, "100861", "2026-01-01", "2026-01-03", 2);
    EXPECT_EQ(form->lastArrivalTime.value_or(""), "2026-01-02 06:00:00");
}

TEST_F(HotelBookingTest, RoomsCheckAgainAndTheGiftIsTheRatesCouponsNotTheMoney) {
    open(kPrepaid);
    pickGuests({"张伟", "王芳"});
    // One room holds one guest: the list's most, so the second tick replaced the first.
    ASSERT_EQ(form->hotelGuest.size(), 1u);
    // Three rooms multiply both figures on their own: 3 × 410 is ￥1230 and 3 × 20 coupons is 60.
    chooseRooms(3);
    EXPECT_EQ(value(1, 0), "3间");
    EXPECT_EQ(total(), "￥1230");
    EXPECT_EQ(gift(), "赠送现金券:60");
    EXPECT_EQ(sentJson(kStockPath, "expandedRequest").value("roomNumber", ""), "3");
    auto guests = form->tableView->cellForRowAtIndexPath({1, 1});
    ASSERT_TRUE(guests);
    // The guest row has one name field per room, so its cell must be rebuilt when the number of
    // rooms changes.
    EXPECT_EQ(std::dynamic_pointer_cast<KXHotelFillOrderCell>(guests)->fields().size(), 3u);
    // 王芳 is still chosen from the first visit, so two more ticks fill the three rooms.
    pickGuests({"张伟", "陈思远"});
    ASSERT_EQ(form->hotelGuest.size(), 3u);
    // Fewer rooms also cut the guest list, here from three to one; otherwise the order would name
    // more guests than it has rooms for.
    chooseRooms(1);
    ASSERT_EQ(form->hotelGuest.size(), 1u);
    EXPECT_EQ(total(), "￥410");
    guests = form->tableView->cellForRowAtIndexPath({1, 1});
    EXPECT_EQ(std::dynamic_pointer_cast<KXHotelFillOrderCell>(guests)->fields().size(), 1u);
}

// The first row is wrong in name, phone and guests at once, yet the toast speaks of the name; each
// later row mends what was complained of before. Together they fix the order: contact name, phone,
// guests. A phone of ten digits and one of eleven starting with 2 are both turned down.
TEST_F(HotelBookingTest, TheOrderButtonChecksInOrderAndKeepsWhatWasTyped) {
    open(kPayAtHotel);
    EXPECT_EQ(button(), "提交订单");
    EXPECT_EQ(labelText("hotel.fill.note"), "<none>");
    struct Case {
        std::string contact, phone;
        bool guests;
        const char* toast;
    } cases[] = {
        {"", "123", false, "请填写联系人姓名"},
        {"张伟", "1380013800", false, "请输入正确的手机号码"},
        {"张伟", "23800138000", false, "请输入正确的手机号码"},
        {"张伟", "13800138000", false, "请添加入住人"},
    };
    for (const auto& c : cases) {
        form->contact = c.contact;
        form->phone = c.phone;
        // Two rows in a row expect the same phone toast, so the old one is cleared first; left
        // standing, it would pass for the new one.
        ui::Hud::hideAll();
        press();
        EXPECT_EQ(toastText(), c.toast) << c.contact << "/" << c.phone;
        EXPECT_EQ(form->contact, c.contact);
    }
    // None of the refused presses may have reached the server.
    EXPECT_EQ(requestCount(kOrderPath), 0u);
}

TEST_F(HotelBookingTest, AnEnterpriseMemberChoosesTheSpendTypeFirstAndKeepsTheSpecialRequest) {
    open(kPayAtHotel, "200501");
    // Consumption type is row 2; the special request follows it.
    EXPECT_EQ(form->tableView->numberOfRowsInSection(2), 4);
    // The phone is made invalid on purpose: the sheet for the spend type must open and no phone
    // toast appear, which shows that the spend type is asked for before the contact is checked.
    form->phone = "123";
    press();
    ASSERT_TRUE(form->spPickerView && form->spPickerView->isShow);
    EXPECT_EQ(toastText(), "");
    pick(form->spPickerView, 1);
    EXPECT_EQ(value(2, 2), "企业消费");
    // The request typed before is on the page when it opens again.
    form->tableView->userSelectRow({2, 3});
    ASSERT_TRUE(untilSettled([&] { return top<KXSpecialRequestViewController>() != nullptr; }));
    ASSERT_TRUE(driver().typeText("需要加床"));
    ASSERT_TRUE(tapId("hotel.special.done"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
    // For this member the special request is row 3, as the spend type takes row 2; for the others
    // it is row 2.
    EXPECT_EQ(value(2, 3), "需要加床");
    form->tableView->userSelectRow({2, 3});
    ASSERT_TRUE(untilSettled([&] { return top<KXSpecialRequestViewController>() != nullptr; }));
    EXPECT_EQ(top<KXSpecialRequestViewController>()->textView->text(), "需要加床");
    // Back without finishing keeps the form's text.
    ASSERT_TRUE(driver().typeText("，靠近电梯"));
    // Leaving this way and not by the done button drops the words just added; the form still holds
    // what done handed over earlier.
    top<KXSpecialRequestViewController>()->backToRootViewController();
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
    EXPECT_EQ(form->spacialContent, "需要加床");
}

TEST_F(HotelBookingTest, AGuaranteedRateGoesToTheCardPageWithoutPlacingAnOrder) {
    open(kGuaranteed);
    EXPECT_EQ(button(), "担保");
    EXPECT_EQ(total(), "￥350");
    // The amount is that of the first night: 350.00 for two nights gives ￥175.00, while the bar
    // shows the whole ￥350.
    EXPECT_EQ(labelText("hotel.fill.note"),
              "该房型需信用卡担保，担保金额为首晚房费￥175.00。入住当日18:00后取消或未入住，将扣除担保金。");
    EXPECT_EQ(form->tableView->numberOfRowsInSection(2), 3);  // another supplier's rate: no invoice row
    pickGuests({"张伟"});
    press();
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelCreditCardViewController>() != nullptr; }));
    // The card page comes before the order, so at this point no order request may have gone out.
    EXPECT_EQ(requestCount(kOrderPath), 0u);
}

// On either screen, for one to five rooms (a first night of three to four figures), the guarantee
// note is whole and no line of it starts with a stop or a comma; a long special request takes the lines
// it needs in its row.
TEST_F(HotelBookingTest, TheGuaranteeNoteBreaksBetweenWordsAndALongRequestReadsWhole) {
    const std::string request =
        "请安排高楼层、远离电梯的无烟房，两张床尽量靠窗；我们预计晚上十一点后到店，请务必保留房间。另需加一张婴儿床"
        "和两套儿童洗漱用品，如有可能请提供延迟退房至下午两点，谢谢！";
    for (const auto& screenSize : kScreens) {
        SCOPED_TRACE(std::to_string(int(screenSize.width)) + " points wide");
        // The app is opened anew for each screen size, so the form below is laid out for that
        // width from the start.
        reopenOn(screenSize);
        // The notes the server writes, with first nights of one to seven figures.
        for (const char* amount : {"8.00", "58.00", "175.00", "1402.00", "14020.00", "140200.00", "1402000.00"}) {
            for (const std::string& text :
                 {"该房型需信用卡担保，担保金额为首晚房费￥" + std::string(amount) +
                      "。入住当日18:00后取消或未入住，将扣除担保金。",
                  "最晚到店时间晚于22:00需信用卡担保，担保金额为首晚房费￥" + std::string(amount) + "。"}) {
                // This footer stands outside the form, so its layout is run by hand; the label
                // needs its width before its lines can be read.
                auto footer = KXHotelFillOrderFooterView::create(gfx::Rect{0, 0, screenSize.width, 40});
                footer->descLab->setText(text);
                footer->layoutSubviews();
                for (const auto& first : lineStarts(*footer->descLab))
                    EXPECT_TRUE(first != "。" && first != "，") << text << " has a line starting with " << first;
            }
        }
        open(kGuaranteed);
        for (int rooms = 1; rooms <= 5; ++rooms) {
            SCOPED_TRACE(std::to_string(rooms) + " rooms");
            // The form opens with one room, so the first round has nothing to choose.
            if (rooms > 1) chooseRooms(rooms);
            // The note at the foot of the form, in view.
            auto& table = *form->tableView;
            // Scrolls to the end: content of 900 in a table of 600 gives 300. The max keeps the
            // offset at 0 when the content is shorter than the table.
            table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().height())});
            driver().wait(0.3);
            ASSERT_TRUE(form->tableFooterView);
            auto note = form->tableFooterView->descLab;
            ASSERT_NE(note->text().find("担保金额为首晚房费"), std::string::npos);
            EXPECT_EQ(driver().checkDrawnText(*note), "");
            const auto starts = lineStarts(*note);
            // With a single line, the check on line starts would say nothing about where the note
            // breaks.
            EXPECT_GE(starts.size(), 2u);
            for (const auto& first : starts)
                EXPECT_TRUE(first != "。" && first != "，" && first != "、" && first != "：" && first != "；")
                    << note->text() << " has a line starting with " << first;
        }
        form->tableView->userSelectRow({2, 2});
        ASSERT_TRUE(untilSettled([&] { return top<KXSpecialRequestViewController>() != nullptr; }));
        ASSERT_TRUE(driver().typeText(request));
        ASSERT_TRUE(tapId("hotel.special.done"));
        ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
        EXPECT_EQ(value(2, 2), request);
        // The row has to be in view before its cell can be fetched and its drawn text checked.
        form->tableView->scrollToRowAtIndexPath({2, 2}, ui::TableViewScrollPosition::Middle, false);
        driver().wait(0.3);
        auto cell = form->tableView->cellForRowAtIndexPath({2, 2});
        ASSERT_TRUE(cell);
        // The row must have grown with the wrapped request; at a fixed height the text would be
        // cut.
        EXPECT_GT(cell->bounds().height(), 44);
        EXPECT_EQ(driver().checkDrawnText(*cell->detailTextLabel()), "");
        EXPECT_EQ(driver().checkDrawnText(*cell->textLabel()), "");
    }
}

// The same rate opens with "提交订单" for an 18:00 arrival. Picking 23:59 sends another stock check
// with the new hour, and its answer turns the button to "担保" and sets the form's guarantee flag.
TEST_F(HotelBookingTest, ALateArrivalAtAPayAtHotelRateAsksForTheGuarantee) {
    open(kPayAtHotel);
    form->tableView->userSelectRow({2, 1});
    driver().wait(0.5);
    pick(form->pickerView, 2);
    settle();
    EXPECT_EQ(sentJson(kStockPath, "expandedRequest").value("latestArrivalTime", ""), "2026-01-05 23:59:00");
    EXPECT_EQ(button(), "担保");
    EXPECT_TRUE(form->guarantee);
}

TEST_F(HotelBookingTest, APressDuringACheckWaitsForItsAnswerAndActsOnIt) {
    open(kPayAtHotel);
    pickGuests({"张伟"});
    // The late arrival's check is slow; the button is pressed before it answers.
    server->script(kStockPath, sandbox::Scripted::delayed(std::chrono::milliseconds(1500)), 1);
    form->tableView->userSelectRow({2, 1});
    driver().wait(0.5);
    pick(form->pickerView, 2);
    // Makes sure the press really falls within the check: the answer is held back 1500 ms and
    // pick() waits half a second. settle() must not be called here, as it would wait the check
    // out.
    ASSERT_EQ(form->stockState, KXHotelFillOrderViewController::StockState::Checking);
    // The press is remembered and not lost: nothing is ordered now, and no second press follows
    // before the card page opens.
    press();
    EXPECT_EQ(requestCount(kOrderPath), 0u);
    // The answer asks a guarantee: the press goes to the card page, not to an order without one.
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelCreditCardViewController>() != nullptr; }));
    EXPECT_EQ(requestCount(kOrderPath), 0u);
}

// Each round breaks one stock check and then lets the button repeat it. The old total must not
// stay on the bar, since an order could otherwise go out at a price that was never confirmed for
// two rooms.
TEST_F(HotelBookingTest, AfterAFailedCheckNeitherTotalNorGuaranteeIsKnownUntilAnotherCheck) {
    open(kPayAtHotel);
    pickGuests({"张伟"});
    struct Row {
        const char* name;
        sandbox::Scripted fault;
        const char* central;  // what the app did itself, or "" when the form alerts
    };
    const Row rows[] = {
        {"HTTP 500", sandbox::Scripted::http(500), ""},
        {"refused", sandbox::Scripted::reply("300", "该房型房量不足"), ""},
        {"no JSON", sandbox::Scripted::raw("<html>"), ""},
        {"dropped", sandbox::Scripted::drop(), ""},
        {"status 0", sandbox::Scripted::reply("0", "库存查询失败"), ""},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号在其它地方登录"), "loginOther:YES"},
        {"not a paid member", sandbox::Scripted::reply("918", "请升级为正式会员"), "showUpGrade"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied per round, so that front() below is what this row's answer caused.
        shell->calls.clear();
        // The fault holds for one request, so the check started by the button gets a normal answer
        // again.
        server->script(kStockPath, row.fault, 1);
        chooseRooms(2);
        // The statuses -1 and 918 are answered by the shell, and the form must not add its own
        // alert. For the other faults the form shows one fixed text, whatever the server wrote.
        if (*row.central) {
            EXPECT_FALSE(alertShown());
            ASSERT_FALSE(shell->calls.empty());
            EXPECT_EQ(shell->calls.front(), row.central);
        } else {
            EXPECT_EQ(alertMessage(),
                      "该时间段该房型不可订，请修改入住日期和到店时间或重新选择房型\n该房型暂不可订，请重新查询");
            // An open alert would take the press meant for the button.
            closeAlert();
        }
        EXPECT_EQ(total(), "￥--");
        EXPECT_EQ(button(), "重新查询");
        // The loading view may still be fading out, which counts as finished; what must not happen
        // is that it stays up after a failure.
        EXPECT_FALSE(KXLoadHubView::isShowing() && !KXLoadHubView::sharedView()->isHiding());
        // The button checks again; no order goes out on the old total.
        size_t checks = requestCount(kStockPath);
        press();
        settle();
        // Exactly one more check, and no order: the press asks again and leaves it to the member
        // to submit at the fresh total of 2 × 290, ￥580.
        EXPECT_EQ(requestCount(kStockPath), checks + 1);
        EXPECT_EQ(requestCount(kOrderPath), 0u);
        EXPECT_EQ(total(), "￥580");
        EXPECT_EQ(button(), "提交订单");
        // Back to one room, so that choosing two in the next round is a change again and starts a
        // check.
        chooseRooms(1);
    }
}

TEST_F(HotelBookingTest, APayAtHotelOrderOpensTheSubmittedPageAndAFurtherPressPlacesNoOther) {
    open(kPayAtHotel);
    // The guest differs from the contact on purpose: the contact 张伟 is already on the form, and
    // the request must keep the two apart.
    pickGuests({"王芳"});
    press();
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelOrderResultViewController>() != nullptr; }));
    auto page = top<KXHotelOrderResultViewController>();
    ASSERT_TRUE(page->hotelOrder);
    EXPECT_EQ(page->hotelOrder->orderStatusDesc(), "待处理");
    EXPECT_EQ(sent(kOrderPath, "itemTotalAmount"), "290");
    EXPECT_EQ(sent(kOrderPath, "orderTotalAmount"), "290");
    EXPECT_EQ(sent(kOrderPath, "contactName"), "张伟");
    EXPECT_EQ(sent(kOrderPath, "contactPhone"), "13800138000");
    EXPECT_EQ(sent(kOrderPath, "latestArrivalTime"), "2026-01-05 18:00:00");
    EXPECT_EQ(sent(kOrderPath, "startTimeSpan"), "2026-01-05");
    // What does not apply to this order is left out of the request altogether, not sent empty.
    EXPECT_FALSE(sentHas(kOrderPath, "remark"));
    EXPECT_FALSE(sentHas(kOrderPath, "isEnterprise"));
    EXPECT_FALSE(sentHas(kOrderPath, "isNeedInvoice"));
    EXPECT_FALSE(sentHas(kOrderPath, "data"));
    auto items = sentJson(kOrderPath, "orderItemList");
    ASSERT_TRUE(items.is_array() && items.size() == 1);
    EXPECT_EQ(items[0].value("productSKUCode", ""), "30000301A-20260105-2");
    // The quantity counts rooms, not nights; the nights are already in the SKU code and the price.
    EXPECT_EQ(items[0].value("quantity", 0), 1);
    auto guests = sentJson(kOrderPath, "guestPOList");
    ASSERT_TRUE(guests.is_array() && guests.size() == 1);
    nav->popViewController(false);
    driver().wait(0.5);
    // Back on the same unchanged form, the button opens the submitted page again; the order count
    // stays at one.
    press();
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelOrderResultViewController>() != nullptr; }));
    EXPECT_EQ(requestCount(kOrderPath), 1u);
}

TEST_F(HotelBookingTest, APrepaidOrderGoesToTheCashierWithTheShownTotalDeliveryFeeIncluded) {
    open(kPrepaid);
    chooseRooms(2);
    pickGuests({"张伟", "王芳"});
    auto invoice = KXHotelInvoiceModel::create();
    invoice->invoice_title = "深圳锦葵科技有限公司";
    invoice->invoice_description = "代订房费";
    invoice->invoice_address = "广东省深圳市南山区";
    // The address book's first address of the member (its list seeds the sandbox's book).
    invoice->invoice_address_id = "";
    auto method = KXHotelInvoiceMethod::create();
    method->shippingMethodId = "1";
    method->shippingMethodName = "顺丰快递";
    // 1000 cents is ￥10.00, which brings 2 × 410 to the ￥830 on the bar.
    method->shippingMethodFee = Money::fromCents(1000);
    invoice->method = method;
    form->invoiceModel = invoice;
    // The invoice is put on the form directly and not through its page, so the check is started by
    // hand and settle() waits for the new total.
    form->verifyOrderVaild();
    settle();
    EXPECT_EQ(total(), "￥830");
    form->spacialContent = "请安排高楼层无烟房";
    // The address must be one of the member's: without it the server refuses, the form stays.
    press();
    // A refused order opens no page, so the end of the request is read from isOrdering.
    ASSERT_TRUE(untilSettled([&] { return !form->isOrdering; }));
    EXPECT_EQ(toastText(), "请选择发票收件人地址");
    // The two amounts differ by the delivery fee: the rooms alone are 820, the order with the fee
    // is 830.
    EXPECT_EQ(sent(kOrderPath, "itemTotalAmount"), "820");
    EXPECT_EQ(sent(kOrderPath, "orderTotalAmount"), "830");
    EXPECT_EQ(sent(kOrderPath, "isNeedInvoice"), "1");
    EXPECT_EQ(sent(kOrderPath, "invoiceTitle"), "深圳锦葵科技有限公司");
    EXPECT_EQ(sent(kOrderPath, "deliveryId"), "1");
    EXPECT_EQ(sent(kOrderPath, "invoiceContent"), "代订房费");
    EXPECT_EQ(sent(kOrderPath, "remark"), "请安排高楼层无烟房");
    EXPECT_EQ(sentJson(kOrderPath, "guestPOList").size(), 2u);
    // Without the invoice the order goes through: to the cashier with what the bar showed.
    form->invoiceModel = nullptr;
    form->verifyOrderVaild();
    settle();
    EXPECT_EQ(total(), "￥820");
    press();
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->type, 4);
    // The cashier gets the amount from the bar, now without the fee, and the order for the payment
    // service carries the same figure.
    EXPECT_EQ(cashier->amountMoney.text(), "820.00");
    ASSERT_TRUE(cashier->alipayOrder);
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "820.00");
    EXPECT_EQ(cashier->alipayOrder->productName.value_or(""), "【锦葵酒店】订单编号:" + cashier->orderCode);
    EXPECT_EQ(sent(kOrderPath, "orderTotalAmount"), "820");
    EXPECT_FALSE(sentHas(kOrderPath, "isNeedInvoice"));
    // Back at the form, the button opens the same order again.
    std::string code = cashier->orderCode;
    nav->popViewController(false);
    driver().wait(0.5);
    // Counted here and not compared with 1, because the refused order earlier was a request too.
    size_t orders = requestCount(kOrderPath);
    press();
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    EXPECT_EQ(top<KXPaymentViewController>()->orderCode, code);
    EXPECT_EQ(requestCount(kOrderPath), orders);
}

// ￥1601.00 placed, 326.50 of the wallet went to it at the cashier, back at the form: "支付" reads the
// order again, the cashier asks for the 1274.50 still due and the wallet alone pays exactly that.
TEST_F(HotelBookingTest, PayingAgainAfterAPartAsksForWhatIsStillDue) {
    open(kHuaqiangPrepaid, "100861", "2026-01-08", "2026-01-09", 1);
    pickGuests({"张伟"});
    EXPECT_EQ(total(), "￥1601");
    press();
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    const std::string orderId = top<KXPaymentViewController>()->orderID;
    const std::string code = top<KXPaymentViewController>()->orderCode;
    // The ledger counts in cents: 32650 is ￥326.50. The part payment is booked on the server
    // directly, so the form knows nothing of it until it reads the order again.
    server->ledger().setWallet("100861", 32650);
    ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kHotel, orderId, "100861", 32650));
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
    server->ledger().setWallet("100861", 200000);
    press();
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->orderCode, code);
    EXPECT_EQ(requestCount(kOrderPath), 1u);
    // amountMoney stays the full price of the order while payMoney() is what is still due: 1601.00
    // − 326.50 = 1274.50. The payment service must be asked for the second, or the member would
    // pay the wallet part twice.
    EXPECT_EQ(cashier->amountMoney.text(), "1601.00");
    EXPECT_EQ(cashier->payMoney().text(), "1274.50");
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "1274.50");
    ASSERT_TRUE(untilSettled([&] { return shows("钱包余额:￥2000.00") && loadingDone(); }));
    EXPECT_TRUE(shows("商品金额:¥1601.00"));
    // The wallet off, the cashier tells what is left to pay; on again, the wallet pays it all.
    ASSERT_TRUE(tapText("钱包余额:￥2000.00"));
    ASSERT_TRUE(untilSettled([&] { return shows("还需支付:¥1274.50"); }));
    // The same line switches the wallet on and off. Once it is on again it covers everything due,
    // so the text about the rest has to go.
    ASSERT_TRUE(tapText("钱包余额:￥2000.00"));
    ASSERT_TRUE(untilSettled([&] { return driver().findByText("还需支付:¥1274.50") == nullptr; }));
    ASSERT_TRUE(tapId("payment.checkOut"));
    ASSERT_TRUE(untilSettled([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "支付成功！");
    EXPECT_EQ(server->lastRequest("/pay/payConfirm.action")->data.value("channelCode", ""), "vtr_wallet");
    EXPECT_EQ(server->lastRequest("/pay/payConfirm.action")->data.value("walletAmount", ""), "1274.500000");
    EXPECT_EQ(server->ledger().find(sandbox::cashier::kHotel, orderId)->status, sandbox::PayStatus::Paid);
    // 200000 − 127450 = 72550: the wallet was charged what was due, not the full 160100.
    EXPECT_EQ(server->ledger().wallet("100861"), 72550);
}

// Back from the cashier the form can still be changed; "支付" then places an order for what it shows,
// once the first is cancelled and its wallet part given back. A paid order is never replaced.
TEST_F(HotelBookingTest, AChangedFormReplacesItsUnpaidOrderAndLeavesAPaidOneAlone) {
    open(kHuaqiangPrepaid, "100861", "2026-01-08", "2026-01-09", 1);
    pickGuests({"张伟"});
    press();
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    const std::string first = top<KXPaymentViewController>()->orderID;
    server->ledger().setWallet("100861", 32650);
    // Takes the wallet down to 0, so the balance checked further on can come from the refund
    // alone.
    ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kHotel, first, "100861", 32650));
    EXPECT_EQ(server->ledger().wallet("100861"), 0);
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
    // The form now asks for two rooms, 2 × 1601 = ￥3202, and no longer matches the order it
    // placed.
    chooseRooms(2);
    EXPECT_EQ(total(), "￥3202");
    press();
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_NE(cashier->orderID, first);
    EXPECT_EQ(cashier->amountMoney.text(), "3202.00");
    EXPECT_EQ(cashier->payMoney().text(), "3202.00");
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "3202.00");
    // Two order requests in all, and the first order closed with its 326.50 back in the wallet, so
    // the member is not left with two bookings or a lost part payment. The new order asks for the
    // full 3202.00.
    EXPECT_EQ(requestCount(kOrderPath), 2u);
    EXPECT_EQ(sentJson(kOrderPath, "orderItemList")[0].value("quantity", 0), 2);
    EXPECT_EQ(server->ledger().find(sandbox::cashier::kHotel, first)->status, sandbox::PayStatus::Closed);
    EXPECT_EQ(server->ledger().wallet("100861"), 32650);
    const std::string second = cashier->orderID;

    // The second order paid, the form changed again: its cancel is refused and nothing new is placed.
    ASSERT_TRUE(server->ledger().pay(sandbox::cashier::kHotel, second, 320200));
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
    // One room again differs from the paid order for two, so the press tries to replace it; the
    // server refuses the cancel, and the form must stop there and show the server's words.
    chooseRooms(1);
    press();
    ASSERT_TRUE(untilSettled([&] { return !form->isOrdering && loadingDone(); }));
    EXPECT_EQ(toastText(), "订单当前状态不能取消");
    EXPECT_EQ(requestCount(kOrderPath), 2u);
    EXPECT_TRUE(top<KXHotelFillOrderViewController>());
    EXPECT_EQ(server->ledger().find(sandbox::cashier::kHotel, second)->status, sandbox::PayStatus::Paid);
}

// A prepaid room left at the cashier with the wallet's part paid closes half an hour later and the
// wallet is whole again: "支付" then places the booking the form shows, changed or not, and the
// cashier asks for all of it.
TEST_F(HotelBookingTest, AnOrderClosedWhileTheFormWaitedIsPlacedAnew) {
    struct Case {
        int rooms;
        const char* total;
        const char* amount;
        const char* shown;
    };
    // The first case leaves the form as it was, the second changes the rooms, since either press
    // has to end in a new order.
    for (const Case& c :
         {Case{1, "￥1601", "1601.00", "商品金额:¥1601.00"}, Case{2, "￥3202", "3202.00", "商品金额:¥3202.00"}}) {
        SCOPED_TRACE(c.rooms);
        open(kHuaqiangPrepaid, "100861", "2026-01-08", "2026-01-09", 1);
        pickGuests({"张伟"});
        press();
        ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr && loadingDone(); }));
        const std::string first = top<KXPaymentViewController>()->orderID;
        const std::string firstCode = top<KXPaymentViewController>()->orderCode;
        server->ledger().setWallet("100861", 32650);
        ASSERT_TRUE(server->ledger().payFromWallet(sandbox::cashier::kHotel, first, "100861", 32650));
        nav->popViewController(false);
        ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
        // One minute past the half hour, so the order has closed by the time the form is used
        // again.
        driver().wait(31 * 60);
        if (c.rooms != 1) chooseRooms(c.rooms);
        EXPECT_EQ(total(), c.total);
        // Taken in each round, because the server keeps the requests of the round before.
        const size_t placed = requestCount(kOrderPath);
        press();
        // Ends on a toast as well as on a new page, so a refused press shows up as a wrong toast
        // below and not as a wait that runs out.
        ASSERT_TRUE(untilSettled([&] {
            return (top<KXHotelFillOrderViewController>() == nullptr || !toastText().empty()) && loadingDone();
        }));
        EXPECT_EQ(toastText(), "");
        EXPECT_FALSE(top<KXHotelOrderResultViewController>());
        auto cashier = top<KXPaymentViewController>();
        ASSERT_TRUE(cashier);
        EXPECT_NE(cashier->orderCode, firstCode);
        EXPECT_EQ(cashier->amountMoney.text(), c.amount);
        // The refund leaves nothing paid towards the new order, so the amount due equals the full
        // amount.
        EXPECT_EQ(cashier->payMoney().text(), c.amount);
        EXPECT_EQ(requestCount(kOrderPath), placed + 1);
        EXPECT_EQ(sentJson(kOrderPath, "orderItemList")[0].value("quantity", 0), c.rooms);
        ASSERT_TRUE(untilSettled([&] { return shows("钱包余额:￥326.50") && loadingDone(); }));
        EXPECT_TRUE(shows(c.shown));
        // The closed order stays closed; the new booking does not bring it back.
        EXPECT_EQ(server->ledger().find(sandbox::cashier::kHotel, first)->status, sandbox::PayStatus::Closed);
    }
}

// The order the form placed is cancelled (pay at the hotel) or deleted (prepaid, closed first) in the
// hotel orders of the other tab while the form stays open: "支付" there places the booking anew.
TEST_F(HotelBookingTest, AnOrderGivenUpInTheOrderListIsPlacedAnewFromTheForm) {
    struct Case {
        RateCase rate;
        const char* checkIn;
        const char* checkOut;
        int nights;
        const char* action;
        const char* answer;
        const char* thenAction = nullptr;  // a second step on the same detail
        const char* thenAnswer = nullptr;
    };
    // The third case cancels and then deletes the same order, for other dates than the first, so
    // the form finds its order gone and not just cancelled.
    for (const Case& c : {Case{kPayAtHotel, "2026-01-05", "2026-01-07", 2, "取消订单", "确定"},
                          Case{kHuaqiangPrepaid, "2026-01-08", "2026-01-09", 1, "删除订单", "删除"},
                          Case{kPayAtHotel, "2026-01-10", "2026-01-12", 2, "取消订单", "确定", "删除订单", "删除"}}) {
        SCOPED_TRACE(c.action);
        open(c.rate, "100861", c.checkIn, c.checkOut, c.nights);
        pickGuests({"张伟"});
        // A prepaid order lands at the cashier and one paid at the hotel on the submitted page, so
        // both are asked. While neither page is up the code is empty, which is what the waits
        // below go by.
        auto placedCode = [&] {
            if (auto cashier = top<KXPaymentViewController>()) return cashier->orderCode;
            auto page = top<KXHotelOrderResultViewController>();
            return page && page->hotelOrder ? page->hotelOrder->orderCode.value_or("") : std::string();
        };
        press();
        ASSERT_TRUE(untilSettled([&] { return !placedCode().empty() && loadingDone(); }));
        const std::string firstCode = placedCode();
        nav->popViewController(false);
        ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));

        // The member turns to the hotel orders in another tab; the form stays where it was.
        auto formNav = nav;
        auto tabs = ui::TabBarController::create();
        // The orders tab has a navigation stack of its own, so opening and closing pages there
        // leaves the form's stack untouched.
        auto ordersNav =
            ui::NavigationController::createWithRoot<KXNavigationController>(KXHotelViewBaseController::create());
        tabs->setViewControllers({formNav, ordersNav});
        app->setRoot(tabs);
        tabs->setSelectedIndex(1);
        // nav has to follow the selected tab, since the test pushes pages onto it; it is set back
        // together with the tab index further down.
        nav = ordersNav;
        auto list = KXHotelOrderListViewController::create();
        list->setTitle("酒店订单");
        nav->pushViewController(list, false);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading && list->orderArray && loadingDone(); }));
        ASSERT_TRUE(tapText("订单编号:" + firstCode));
        ASSERT_TRUE(untilSettled([&] {
            auto d = top<KXHotelOrderDetailViewController>();
            return d && d->orderDetail && loadingDone();
        }));
        // Taps an action on the order detail and confirms its alert. The detail may close itself
        // once the order is deleted, so a missing page counts as done, just like one that has
        // stopped handling.
        auto step = [&](const char* action, const char* answer) {
            ASSERT_TRUE(tapText(action));
            ASSERT_TRUE(driver().answerAlert(answer));
            ASSERT_TRUE(untilSettled([&] {
                auto d = top<KXHotelOrderDetailViewController>();
                return (!d || !d->handling) && loadingDone();
            }));
        };
        step(c.action, c.answer);
        if (c.thenAction) {
            // The delete button appears after the cancel has been taken over by the page, so the
            // second step waits for it.
            ASSERT_TRUE(untilSettled([&] { return shows(c.thenAction) && loadingDone(); }));
            step(c.thenAction, c.thenAnswer);
        }
        // The toast of the deletion has to be gone first: it would end the wait after the press
        // too early and fail the check for an empty toast.
        ASSERT_TRUE(driver().waitForTextGone("订单删除成功"));
        tabs->setSelectedIndex(0);
        nav = formNav;
        ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));

        const size_t placed = requestCount(kOrderPath);
        press();
        ASSERT_TRUE(untilSettled([&] {
            return (top<KXHotelFillOrderViewController>() == nullptr || !toastText().empty()) && loadingDone();
        }));
        EXPECT_EQ(toastText(), "");
        const std::string secondCode = placedCode();
        EXPECT_FALSE(secondCode.empty());
        EXPECT_NE(secondCode, firstCode);
        // The submitted page draws the new order number; at the cashier it is enough that the page
        // is open.
        EXPECT_TRUE(shows("订单编号:" + secondCode) || top<KXPaymentViewController>());
        EXPECT_EQ(requestCount(kOrderPath), placed + 1);
    }
}

// Each round breaks one order request. Unlike a failed stock check, a failed order is told by
// toast and not by alert, and the form keeps its contact and stays ready for another press.
TEST_F(HotelBookingTest, OrderFailuresAreToldAndTheFormWorksAgain) {
    open(kPayAtHotel);
    pickGuests({"张伟"});
    struct Row {
        const char* name;
        sandbox::Scripted fault;
        const char* toast;    // "" when the app answers itself
        const char* central;  // what the app did, or ""
    };
    const Row rows[] = {
        {"HTTP 500", sandbox::Scripted::http(500), "服务器请求异常", ""},
        {"refused", sandbox::Scripted::reply("300", "该房型已满房"), "该房型已满房", ""},
        {"no JSON", sandbox::Scripted::raw("not json"), "服务器请求异常", ""},
        {"dropped", sandbox::Scripted::drop(), "网络请求出现异常", ""},
        {"status 0", sandbox::Scripted::reply("0", "下单失败，请稍后再试"), "下单失败，请稍后再试", ""},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号在其它地方登录"), "", "loginOther:YES"},
        {"not a paid member", sandbox::Scripted::reply("918", "请升级为正式会员"), "", "showUpGrade"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        shell->calls.clear();
        server->script(kOrderPath, row.fault, 1);
        // Clears the toast of the round before, so the text compared below belongs to this press.
        ui::Hud::hideAll();
        press();
        ASSERT_TRUE(untilSettled([&] { return !form->isOrdering && loadingDone(); }));
        EXPECT_EQ(toastText(), row.toast);
        // For the statuses -1 and 918 the shell acts, and the expected toast is empty so the
        // member isn't told twice.
        if (*row.central) {
            ASSERT_FALSE(shell->calls.empty());
            EXPECT_EQ(shell->calls.front(), row.central);
        }
        EXPECT_FALSE(alertShown());
        EXPECT_EQ(form->contact, "张伟");
        EXPECT_TRUE(top<KXHotelFillOrderViewController>());
        // None of these faults, a dropped connection included, may mark the outcome as unknown.
        EXPECT_FALSE(form->orderOutcomeUnknown);
    }
    // With the scripted faults used up, the same form places its order, which shows that no
    // failure left it locked.
    press();
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelOrderResultViewController>() != nullptr; }));
}

TEST_F(HotelBookingTest, ASuccessWithoutOrdersSaysSoAndASecondPressPlacesNothing) {
    open(kPayAtHotel);
    pickGuests({"张伟"});
    // Status 200 with an empty list: the server took the order but names none, so there is no page
    // to open.
    server->script(
        kOrderPath,
        sandbox::Scripted::withJson({{"status", "200"}, {"rspDesc", "ok"}, {"data", nlohmann::ordered_json::array()}}),
        1);
    press();
    ASSERT_TRUE(untilSettled([&] { return !form->isOrdering && loadingDone(); }));
    EXPECT_EQ(toastText(), "订单已提交，请到酒店订单中查看");
    // The same text is expected again, so the first toast is cleared to make sure the second press
    // brought its own.
    ui::Hud::hideAll();
    press();
    EXPECT_EQ(toastText(), "订单已提交，请到酒店订单中查看");
    // The order has to be treated as placed even though its number is missing; sending it again
    // could book the room twice.
    EXPECT_EQ(requestCount(kOrderPath), 1u);
    EXPECT_TRUE(top<KXHotelFillOrderViewController>());
}

TEST_F(HotelBookingTest, TheContactComesFromTheAddressBookAsDigits) {
    open(kPayAtHotel);
    sdk::AddressBook::shared().setAuthorization(sdk::AddressBookAuthorization::Authorized);
    // The number is stored with a space and a dash, and the form must keep the digits alone: "137
    // 0101-2347" becomes "13701012347", a length its own phone check accepts.
    sdk::AddressBook::shared().setPeople({{1, "", std::string("锦葵旅行社"), {"137 0101-2347"}}});
    ASSERT_TRUE(tapId("hotel.fill.addressBook"));
    ASSERT_TRUE(untilSettled([&] { return driver().findByText("锦葵旅行社") != nullptr; }));
    ASSERT_TRUE(tapText("锦葵旅行社"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() != nullptr; }));
    EXPECT_EQ(form->contact, "锦葵旅行社");
    EXPECT_EQ(form->phone, "13701012347");
    EXPECT_TRUE(driver().findByText("13701012347"));
}

TEST_F(HotelBookingTest, LeavingAfterEditingTheContactAsksFirst) {
    open(kPayAtHotel);
    // Tapping into the field is enough to count as editing; nothing has to be typed.
    ASSERT_TRUE(tapId("hotel.fill.contact"));
    EXPECT_TRUE(form->isEdit);
    form->backToRootViewController();
    EXPECT_EQ(alertMessage(), "您的订单尚未填写完成，是否确定要离开当前页面");
    // The question must come back after "取消", so the form stays marked as edited; "确定" then leaves
    // the page.
    driver().answerAlert("取消");
    EXPECT_TRUE(top<KXHotelFillOrderViewController>());
    form->backToRootViewController();
    driver().answerAlert("确定");
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelFillOrderViewController>() == nullptr; }));
}
