/*
 * Drives the flight order form through a sandbox server and checks what a member sees and what is
 * sent. The cabin and stock helpers supply round fares, the fixture opens the form on them, and
 * small readers return the shown total, coupons, cash back and rows. A test scripts its replies
 * before the step that sends the request, then waits for the form to settle before reading, since
 * prices change when the stock reply arrives. The cases cover pricing, sign-in during the form,
 * row layout, the submission checks, and the handover to the payment choice or the cashier.
 */
#include <algorithm>

#include "HttpKit/Flight/KXGetFlightDetailReq.h"
#include "HttpKit/HttpKitSupport.h"
#include "account/SessionStart.h"
#include "address/KXDeliveryAddressViewController.h"
#include "core/Constants.h"
#include "flight/FlightContactPicker.h"
#include "flight/FlightTestEnv.h"
#include "flight/KXFlightFillOrderViewController.h"
#include "flight/KXFlightOrderFormCells.h"
#include "flight/KXFlightPassengerCell.h"
#include "flight/KXFlightPaymentSelectViewController.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "payment/KXPaymentViewController.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "traveller/KXEidtPassengerViewController.h"
#include "traveller/KXPassengerListViewController.h"
#include "traveller/Screens.h"

namespace {
// These paths are the keys for scripting a reply, counting requests and reading back sent fields,
// so they must match what the form requests.
constexpr const char* kFormStock = "/product/getProductSKUStock.action";
constexpr const char* kFormOrder = "/order/addTicketOrder.action";
constexpr const char* kFormJourney = "/flight/v3/api/journey_price";

// The birthday decides the ticket kind, measured against a flight on 2026-01-02: 1985-03-12 is an
// adult, 2018-07-09 a child of seven, 2025-03-01 an infant of ten months. The document number is
// derived from the id, so two travellers with different ids never share one.
std::shared_ptr<KXPassengers> traveller(const std::string& id, const std::string& name, const std::string& birthday) {
    auto p = KXPassengers::withDataInfo({{"contactId", id},
                                         {"realName", name},
                                         {"certificateCode", "02"},
                                         {"certificateName", "护照"},
                                         {"certificateNumber", "E" + id},
                                         {"birthday", birthday}});
    return p;
}
}  // namespace

// The flight order form: its rows, the running total, and the submission up to the cashier.
class OrderFormTest : public FlightTestEnv {
protected:
    // Replaced by each call to open, so a test that opens the form twice reads the newer one
    // afterwards. Tests also compare it with the top screen to tell that navigation came back to
    // the same form.
    std::shared_ptr<KXFlightFillOrderViewController> form;

    // The base fixture is set up first. The traveller screens are registered as well because the
    // form leads to the passenger list and the passenger editor.
    void SetUp() override {
        FlightTestEnv::SetUp();
        registerFlightScreens();
        registerTravellerScreens();
    }

    // The cabin of the Part's worked example: fare 1000, taxes 50 + 50, 300 cash coupons.
    static std::shared_ptr<KXFlightSKU> exampleCabin(const char* stock = "9", const char* sourceFrom = "0",
                                                     const char* journey = "1") {
        // The cabin is filled through the model reader from strings, the way a service reply is,
        // so the field parsing is exercised too. The three arguments pick the special cases: a low
        // stock limits the seats, sourceFrom "1" makes a partner cabin, and journey "0" turns
        // voucher delivery off.
        auto s = KXFlightSKU::create();
        const fnd::Value dict{{"productSKUId", "FL20260102-SZXBJS-0-Y"},
                              {"price", "1000"},
                              {"points", "300"},
                              {"stock", stock},
                              {"expandedResponse",
                               {{"cabinName", "经济舱"},
                                {"discount", "8.5"},
                                {"fuelTax", "50"},
                                {"airportTax", "50"},
                                {"sourceFrom", sourceFrom},
                                {"supportChild", "1"},
                                {"supportBaby", "1"},
                                {"supportJourney", journey},
                                {"refundRule", "起飞前2小时以外收取10%手续费"},
                                {"alertedRule", "免费改期一次"}}}};
        httpkit::ModelReader r(dict);
        s->readFields(r);
        return s;
    }
    // Child and infant prices come from this reply, not from the cabin. With the defaults a child
    // costs 500 + 25 + 0 = 525 with 150 coupons, an infant 100 with none, and an adult ticket
    // earns 20 back. A child price of "0" means the cabin sells no child ticket.
    static sandbox::Scripted exampleStock(const char* child = "500", const char* baby = "100") {
        return sandbox::Scripted::withJson({{"status", 200},
                                            {"data",
                                             {{"stock", "9"},
                                              {"childSinglePrice", child},
                                              {"childFuelTax", "25"},
                                              {"childAirportTax", "0"},
                                              {"childPoints", "150"},
                                              {"babyPrice", baby},
                                              {"babyFee", "0"},
                                              {"babyPoints", "0"},
                                              {"returnAmount", "20"}}}});
    }
    // The summary, cabin and flight are set before the form is shown, because showing it starts
    // the stock check for a signed-in member. Returning only once that check is over lets tests
    // read prices straight away.
    void open(const std::shared_ptr<KXFlightSKU>& cabin) {
        auto summary = KXFlightListSummary::create();
        summary->flightNo = "ZH1003";
        summary->startCityName = "深圳";
        summary->endCityName = "北京";
        summary->flightDate = "2026-01-02";
        summary->startDatetime = "2026-01-02 06:40:00";
        summary->endDatetime = "2026-01-02 10:00:00";
        auto detail = KXFlightDetailInfo::create();
        detail->flightDate = "2026-01-02";
        form = KXFlightFillOrderViewController::create();
        form->flightSummary = summary;
        form->orgCabin = cabin;
        form->flight = detail;
        show(form);
        ASSERT_TRUE(untilSettled([&] { return !form->stockChecking && loadingDone(); }));
    }
    std::string price() { return form->priceLab->text(); }
    std::string points() { return form->pointLab->text(); }
    // A hidden label reads as empty, so text left over in it cannot pass for a shown cash back.
    std::string cashBack() { return form->returnAmount->isHidden() ? "" : form->returnAmount->text(); }
    // Builds the rows by asking the form for its cells, so rows scrolled out of view are included.
    // Passenger rows keep the name in their own label, and the phone row has no title text, so it
    // is recognised by its reuse identifier.
    std::vector<std::string> rowTitles() {
        std::vector<std::string> out;
        for (int r = 0; r < form->tableView->numberOfRowsInSection(1); ++r) {
            auto cell = form->cellForRowAtIndexPath(*form->tableView, {1, r});
            std::string t = cell->textLabel() ? cell->textLabel()->text() : "";
            if (auto p = std::dynamic_pointer_cast<KXFlightPassengerCell>(cell)) t = p->nameLab->text();
            if (t.empty() && cell->reuseIdentifier() == "fullMobileCellId") t = "手机号";
            out.push_back(t);
        }
        return out;
    }
    // Row 0 of section 1 is the "add passenger" row, so passenger i sits at row i + 1. The result
    // is null when that row is not a passenger cell.
    std::shared_ptr<KXFlightPassengerCell> passengerRow(int i) {
        return std::dynamic_pointer_cast<KXFlightPassengerCell>(
            form->cellForRowAtIndexPath(*form->tableView, {1, i + 1}));
    }
    // Selecting the row changes only the wheel; the choice is made by tapping done. The wait gives
    // the sheet time to close before the next step.
    void pick(const std::shared_ptr<KXPickerToolView>& sheet, int row) {
        ASSERT_TRUE(sheet && sheet->isShow);
        sheet->pickerView()->selectRow(row, 0, false);
        ASSERT_TRUE(tapId("sheet.done"));
        driver().wait(0.5);
    }
};

// Follows two adults, a child and an infant from an empty form to a total with delivery, then
// switches the child to an adult ticket. The three figures are checked together because each
// counts the passengers differently.
TEST_F(OrderFormTest, TheWorkedExampleTotalsMoneyCouponsAndCashBack) {
    signIn("100861");
    server->script(kFormStock, exampleStock(), 1);
    open(exampleCabin());
    // With no passenger chosen the fare is not counted, although the cabin is already known.
    EXPECT_EQ(price(), "0.00");
    EXPECT_EQ(points(), "现金券:0");
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12"), traveller("2", "王芳", "1987-06-21"),
                               traveller("3", "张乐乐", "2018-07-09"), traveller("4", "张小米", "2025-03-01")});
    // Voucher delivery by post: its fee (20 and 20 coupons) joins the total.
    form->tableView->userSelectRow({1, 4 + 2});
    driver().wait(0.5);
    // Row 1 of the sheet asks for delivery, which both opens the address book and requests the
    // delivery price, so the wait below covers the two.
    pick(form->pickerView, 1);
    ASSERT_TRUE(untilSettled(
        [&] { return top<KXDeliveryAddressViewController>() != nullptr && requestCount(kFormJourney) == 1; }));
    // The address book is left without choosing an address; the delivery fee still counts towards
    // the total.
    nav->popViewController(false);
    // The total is read only after the delivery price has come back, or the fee might not be in it
    // yet.
    ASSERT_TRUE(untilSettled([&] { return loadingDone() && !form->journeyPriceReq->inFlight(); }));
    // Two adults at 1000 + 100 make 2200, the child 525, the infant 100 and delivery 20: 2845.
    EXPECT_EQ(price(), "2845.00");
    // Coupons add up as 2 x 300 for the adults, 150 for the child, 0 for the infant and 20 for
    // delivery: 770.
    EXPECT_EQ(points(), "现金券:770");
    // Only adult tickets earn cash back: 2 x 20 = 40.
    EXPECT_EQ(cashBack(), "返现:40.00");
    EXPECT_EQ(form->pointLab->frame().y(), 42);
    // An adult's row carries no child fare strip; the strip exists only where a child or infant
    // ticket is offered.
    EXPECT_EQ(passengerRow(0)->childrenView, nullptr);
    EXPECT_EQ(passengerRow(2)->childDescLab->text(), "购买儿童票：");
    EXPECT_EQ(passengerRow(2)->childPriceLab->text(), "￥500+￥25");
    EXPECT_EQ(passengerRow(3)->childDescLab->text(), "购买婴儿票：");
    EXPECT_EQ(passengerRow(3)->childPriceLab->text(), "￥100+￥0");
    EXPECT_EQ(form->fareText(form->passengers[0]), "￥1000+￥100");
    // The child takes an adult ticket: priced as the third adult.
    form->passengers[2]->setBuyChildren(false);
    // Changing the passenger alone does not refresh the totals, so the form is told, as the row
    // would tell it.
    form->childUpdateBuyTicketType(form->passengers[2]);
    // Three adults at 1100 make 3300, plus the infant's 100 and delivery at 20: 3420. Coupons
    // become 3 x 300 + 20 = 920 and cash back 3 x 20 = 60.
    EXPECT_EQ(price(), "3420.00");
    EXPECT_EQ(points(), "现金券:920");
    EXPECT_EQ(cashBack(), "返现:60.00");
}

// A fare with cents keeps them on the cabin row and in a passenger's fares, so the parts the member
// reads add up to the total: ￥877.50 + ￥50 + ￥20 is 947.50.
TEST_F(OrderFormTest, AFareWithCentsShowsThemWhereItAddsUpToTheTotal) {
    signIn("100861");
    server->script(kFormStock, exampleStock(), 1);
    auto cabin = exampleCabin();
    // The amounts are changed on the model before the form opens, so the cabin row is first drawn
    // with them.
    cabin->price = "877.50";
    cabin->expandedResponse->fuelTax = Money::fromCents(2000);
    open(cabin);
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12")});
    driver().wait(0.3);
    EXPECT_EQ(price(), "947.50");
    // A passenger's fare joins both taxes into one figure, 50 + 20 = 70, and whole amounts are
    // shown without cents.
    EXPECT_EQ(form->fareText(form->passengers[0]), "￥877.50+￥70");
    for (const char* text : {"877.50", "机建", "￥50", "燃油", "￥20", "947.50"}) EXPECT_TRUE(seen(text)) << text;
    // The row flows: each label starts after the text before it ends.
    auto row = std::dynamic_pointer_cast<KXFlightFillOrderCabinInfoCell>(
        form->cellForRowAtIndexPath(*form->tableView, {0, 0}));
    ASSERT_TRUE(row);
    const ui::Label* order[] = {row->priceLab.get(), row->airportCaptionLab.get(), row->airportTaxLab.get(),
                                row->fuelCaptionLab.get(), row->fuelTaxLab.get()};
    // Compares each label with its left neighbour, starting from the second. The end of the
    // neighbour is its measured text width and not its frame width, so a frame too narrow for its
    // text would still be caught.
    for (size_t i = 1; i < std::size(order); ++i) {
        const auto& before = *order[i - 1];
        EXPECT_GE(order[i]->frame().x(), before.frame().x() + before.sizeThatFits({400, 18}).width) << i;
    }
}

// A visitor who is not signed in opens the form too: no stock check is sent for a visitor, and
// nobody is told the account was signed in elsewhere.
TEST_F(OrderFormTest, AVisitorOpeningTheFormIsNotToldOfASignInElsewhere) {
    open(exampleCabin());
    // A request that must not happen cannot be waited for, so the form gets a second in which it
    // could have sent one.
    driver().wait(1);
    EXPECT_EQ(requestCount(kFormStock), 0u);
    EXPECT_EQ(std::count(seam->calls.begin(), seam->calls.end(), "loginOther:YES"), 0);
    EXPECT_FALSE(alertShown());
    // Without a stock check there is no record of child prices either.
    EXPECT_FALSE(form->childStockInfo);
    EXPECT_EQ(price(), "0.00");
}

// A visitor who signs in from the form's submit button comes back to the form: the cabin's stock
// check goes out then, so one adult on the discount cabin earns its cash back.
TEST_F(OrderFormTest, AVisitorWhoSignsInFromTheFormGetsTheCabinsCashBack) {
    // Stands in for the app's shell and counts how often the sign-in screen is asked for, so the
    // test can perform the sign-in itself.
    struct SignInShell : AppShell {
        int asked = 0;
        void loadLoginView() override { ++asked; }
    };
    auto shell = std::make_shared<SignInShell>();
    AppShell::setShared(shell);
    // The member signed out on this phone earlier: the phone is remembered, the session is not.
    auto member = KXUserInfo::initWithDictionary(*server->member("100861"));
    member->token = server->createSession("100861");
    defaults().setString(kPhoneNumber, member->mobilePhone.value_or(""));
    auto cabin = exampleCabin();
    cabin->productSKUId = "FL20260102-SZXBJS-0-B";  // the sandbox's discount cabin, 20 yuan back a ticket
    open(cabin);
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12")});
    driver().wait(0.3);
    // The cash back comes with the stock reply, so a visitor with an adult chosen sees none.
    EXPECT_EQ(cashBack(), "");
    // Submitting as a visitor asks for the sign-in once and sends no stock check by itself.
    ASSERT_TRUE(tapId("flight-order-submit"));
    EXPECT_EQ(shell->asked, 1);
    EXPECT_EQ(requestCount(kFormStock), 0u);
    // The sign-in starts the member's session as every sign-in flow does.
    ASSERT_EQ(SessionStart::start(member, false, std::nullopt).exit, SessionStart::Exit::DismissSignIn);
    // The form sends the check because the session started; nothing on the form was tapped for it.
    // The passenger picked earlier is still there, so one adult earns 20.00.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kFormStock) == 1 && !form->stockChecking && loadingDone(); }));
    EXPECT_EQ(sent(kFormStock, "productSKUId"), "FL20260102-SZXBJS-0-B");
    EXPECT_EQ(cashBack(), "返现:20.00");
    EXPECT_EQ(driver().drawnTextFault("返现:20.00"), "");
    // A second sign-in (the session renewed) asks nothing more once the prices are known.
    SessionStart::start(member, false, std::nullopt);
    driver().wait(0.5);
    EXPECT_EQ(requestCount(kFormStock), 1u);
    AppShell::setShared(nullptr);
}

// The contact phone the form remembers is the member's own: the next member on the device starts
// from their own mobile.
TEST_F(OrderFormTest, TheLastMembersContactPhoneIsNotTheNextMembers) {
    signIn("100861");
    // A partner cabin is used because its submit leads to the payment choice, so the phone is
    // stored without a ticket order having to succeed.
    open(exampleCabin("9", "1"));
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12")});
    fill("用于接收短信", "13522223333");
    // Ends the editing first, so the typed number is taken over by the form before the submit
    // reads it.
    form->phoneTextFeild->resignFirstResponder();
    ASSERT_TRUE(tapId("flight-order-submit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightPaymentSelectViewController>() != nullptr; }));
    EXPECT_EQ(fnd::UserDefaults::standard().string("flightPhoneNumber"), "13522223333");
    // The same member's next form offers it again.
    open(exampleCabin());
    EXPECT_EQ(form->phoneTextFeild->text(), "13522223333");
    // Signed out (the app forgets what the flight screens kept), another member signs in.
    forgetFlightMember();
    signIn("100862");
    open(exampleCabin());
    // This is the second member's own mobile; the number stored by the first member must not
    // appear.
    EXPECT_EQ(form->phoneTextFeild->text(), "13912345678");
}

// A child price of 0 in the stock reply must be read as "not sold", never as a free ticket. The
// infant keeps the infant fare.
TEST_F(OrderFormTest, ACabinWithoutChildTicketsPricesTheChildAsAnAdult) {
    signIn("100861");
    server->script(kFormStock, exampleStock("0", "100"), 1);
    open(exampleCabin());
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12"), traveller("2", "王芳", "1987-06-21"),
                               traveller("3", "张乐乐", "2018-07-09"), traveller("4", "张小米", "2025-03-01")});
    // The child counts as a third adult: 3 x 1100 + 100 = 3400, with 3 x 300 = 900 coupons.
    EXPECT_EQ(price(), "3400.00");
    EXPECT_EQ(points(), "现金券:900");
    // No strip for the child: a warning button whose overlay names the missing ticket.
    auto child = passengerRow(2);
    EXPECT_EQ(child->childrenView, nullptr);
    ASSERT_TRUE(child->infoBtn && !child->infoBtn->isHidden());
    child->checkFlightBoardWarning();
    ASSERT_TRUE(untilSettled([&] { return driver().find<KXFlightWarningView>() != nullptr; }));
    EXPECT_EQ(driver().find<KXFlightWarningView>()->msg(), "该舱位不支持儿童票");
    // A tap away from the message takes the overlay down, and the wait makes sure it is gone
    // before the rows are measured.
    driver().tapAt({20, 100});
    ASSERT_TRUE(untilSettled([&] { return driver().find<KXFlightWarningView>() == nullptr; }));
    // Row 3 is the child without a fare strip and stays at 50; row 4 is the infant, whose strip
    // brings it to 90.
    EXPECT_EQ(form->heightForRowAtIndexPath(*form->tableView, {1, 3}), 50);
    EXPECT_EQ(form->heightForRowAtIndexPath(*form->tableView, {1, 4}), 90);
}

TEST_F(OrderFormTest, WithoutTheStockRecordAChildIsNeverPricedAtZeroNorOrdered) {
    signIn("100861");
    server->script(kFormStock, sandbox::Scripted::http(500), 2);
    open(exampleCabin());
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12"), traveller("3", "张乐乐", "2018-07-09")});
    ASSERT_TRUE(untilSettled([&] { return !form->stockChecking && loadingDone(); }));
    // Both scripted failures are used up by now, so the reply scripted next answers the check that
    // the submit sends.
    EXPECT_EQ(requestCount(kFormStock), 2u);
    // Both passengers are shown at the adult fare: 2 x 1100 = 2200.
    EXPECT_EQ(price(), "2200.00");
    // Scripted before the tap, since the tap itself sends the new check.
    server->script(kFormStock, exampleStock(), 1);
    ASSERT_TRUE(tapId("flight-order-submit"));
    EXPECT_EQ(toastText(), "儿童/婴儿票价获取失败, 请稍后再试");
    EXPECT_EQ(requestCount(kFormOrder), 0u);
    // The form asked again; with the prices known the child is priced as a child.
    ASSERT_TRUE(untilSettled([&] { return requestCount(kFormStock) == 3 && !form->stockChecking && loadingDone(); }));
    // With the record in place the child costs 500 + 25: 1100 + 525 = 1625.
    EXPECT_EQ(price(), "1625.00");
}

// Row positions shift with the passengers and the options, so the tests here index rows by the
// current layout. This member belongs to an enterprise and has a spend type row that other members
// do not get.
TEST_F(OrderFormTest, RowsFollowPassengersEnterpriseAndVoucherAddress) {
    signIn("200501");
    open(exampleCabin());
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"添加乘机人", "手机号", "消费类型", "报销凭证配送"}));
    EXPECT_EQ(form->phoneTextFeild->text(), "13701012345");
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12")});
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"添加乘机人", "张伟", "手机号", "消费类型", "报销凭证配送"}));
    // An address picked in the book adds the contact and address rows; "不需要配送" takes them away.
    auto a = KXAddressInfo::create();
    a->consignee = "王芳";
    a->address = "建国路88号";
    // Sets by hand what choosing delivery in the sheet would set, then hands over an address as
    // the address book does.
    form->needInvoice = true;
    form->getAdress(a);
    EXPECT_EQ(rowTitles().back(), "地址：建国路88号");
    EXPECT_EQ(rowTitles().size(), 7u);
    // With one passenger the rows are add, passenger, phone, spend type and delivery, which puts
    // delivery at row 4.
    form->tableView->userSelectRow({1, 4});
    driver().wait(0.5);
    // Row 0 of the sheet declines delivery, and the contact and address rows go with it: 7 rows
    // become 5.
    pick(form->pickerView, 0);
    EXPECT_EQ(rowTitles().size(), 5u);
    EXPECT_EQ(form->cellForRowAtIndexPath(*form->tableView, {1, 4})->detailTextLabel()->text(), "不需要配送");
    // The first submit asks for the spend type; the next goes on.
    ASSERT_TRUE(tapId("flight-order-submit"));
    driver().wait(0.5);
    pick(form->spPickerView, 1);
    EXPECT_EQ(form->spendPattern, 3);
    EXPECT_EQ(form->cellForRowAtIndexPath(*form->tableView, {1, 3})->detailTextLabel()->text(), "企业消费");
}

// Without delivery support the row stays in place and explains itself; tapping it must not create
// the sheet.
TEST_F(OrderFormTest, AFlightWithoutDeliveryShowsItAndIgnoresTheTap) {
    signIn("100861");
    open(exampleCabin("9", "0", "0"));
    // No passenger is chosen, so delivery is row 2, after the add and phone rows.
    auto row = form->cellForRowAtIndexPath(*form->tableView, {1, 2});
    EXPECT_EQ(row->textLabel()->text(), "该航班不支持报销凭证配送");
    form->tableView->userSelectRow({1, 2});
    driver().wait(0.5);
    EXPECT_FALSE(form->pickerView);
}

// Walks the checks by mending one fault at a time: passengers, phone, seats, then the delivery
// address. A fault further down the list must not be reported before the one above it, and no
// order may leave the form.
TEST_F(OrderFormTest, SubmissionChecksComeInOrder) {
    signIn("100861");
    // Two seats are enough to reach the stock limit with three adults.
    open(exampleCabin("2"));
    form->phoneTextFeild->setText("");
    ASSERT_TRUE(tapId("flight-order-submit"));
    EXPECT_EQ(toastText(), "请添加乘机人");
    // Clears the first message, so the next one read belongs to the next check.
    ui::Hud::hideAll();
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12"), traveller("2", "王芳", "1987-06-21")});
    fill("用于接收短信", "");
    form->phoneTextFeild->resignFirstResponder();
    ASSERT_TRUE(tapId("flight-order-submit"));
    EXPECT_EQ(toastText(), "请输入手机号码");
    // Any text passes as a phone number. Two adults and an infant fit two seats; a third adult does not.
    fill("用于接收短信", "call me");
    form->phoneTextFeild->resignFirstResponder();
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12"), traveller("2", "王芳", "1987-06-21"),
                               traveller("4", "张小米", "2025-03-01")});
    // An infant takes no seat, so three passengers pass with a stock of 2.
    EXPECT_FALSE(alertShown());
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12"), traveller("2", "王芳", "1987-06-21"),
                               traveller("5", "刘洋", "1990-05-20")});
    // The shortage is told as soon as the passengers are chosen and again on submit, so closing
    // the alert does not get the order through.
    EXPECT_EQ(alertMessage(), "当前舱位余票不足");
    closeAlert();
    ASSERT_TRUE(tapId("flight-order-submit"));
    EXPECT_EQ(alertMessage(), "当前舱位余票不足");
    closeAlert();
    // Delivery chosen but no address picked: the fee counts, the order is refused.
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12")});
    form->needInvoice = true;
    // The flag was set directly and not through the sheet, so the total has to be refreshed by
    // hand: 1100 + 20 = 1120.
    form->updatePriceInfo();
    EXPECT_EQ(price(), "1120.00");
    ASSERT_TRUE(tapId("flight-order-submit"));
    EXPECT_EQ(toastText(), "请填写行程单收件信息");
    EXPECT_EQ(requestCount(kFormOrder), 0u);
}

// A cabin issued by a partner is not ordered from this form: the button reads "next" and leads to
// the payment choice. That screen must receive the same total and phone the member saw here.
TEST_F(OrderFormTest, APartnerCabinGoesToThePaymentChoiceWithTheShownTotal) {
    signIn("100861");
    open(exampleCabin("9", "1"));
    EXPECT_EQ(form->orderBtn->titleForState(ui::ControlStateBit::Normal), "下一步");
    form->didSelectPassengers({traveller("1", "张伟", "1985-03-12"), traveller("3", "张乐乐", "2018-07-09")});
    EXPECT_EQ(alertMessage(), "当前舱位由携程出票，暂不支持儿童/婴儿票，您可以更换锦葵坊航班");
    closeAlert();
    // The alert only informs; the child stays in the list.
    EXPECT_EQ(form->passengers.size(), 2u);
    ASSERT_TRUE(tapId("flight-order-submit"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightPaymentSelectViewController>() != nullptr; }));
    auto choice = top<KXFlightPaymentSelectViewController>();
    // Compared with the form's own label and not with a fixed amount, because the point is that
    // the two screens agree.
    EXPECT_EQ(choice->totalPrice.text(), price());
    EXPECT_EQ(choice->phoneNumber, "13800138000");
    EXPECT_EQ(requestCount(kFormOrder), 0u);
}

// A partner-issued cabin with a long name and a discount: every text of the cabin row and the
// partner's note is drawn whole and uncovered.
TEST_F(OrderFormTest, APartnerCabinsLongNameDiscountAndNoteAreDrawnWhole) {
    signIn("100861");
    auto cabin = exampleCabin("9", "1");
    // The long name and the discount are set before opening, so the row lays itself out with them.
    cabin->expandedResponse->cabinName = "特价经济舱";
    cabin->expandedResponse->discount = "4.5";
    open(cabin);
    for (const char* text : {"特价经济舱", "4.5折", "机票价", "￥50", "查看退改签", "下一步"})
        EXPECT_TRUE(seen(text)) << text;
    auto note = driver().findByText("＊该航班由携程出票，暂不支持儿童/婴儿票，不便之处敬请谅解。");
    ASSERT_TRUE(note);
    EXPECT_TRUE(driver().isVisible(*note));
    EXPECT_EQ(driver().checkDrawnText(*note), "");
    auto name = driver().findByText("特价经济舱");
    auto discount = driver().findByText("4.5折");
    ASSERT_TRUE(name && discount);
    // Side by side in the row: the discount starts after the name's measured text.
    EXPECT_GE(discount->frame().x(), name->frame().x() + name->sizeThatFits({320, 18}).width);
    shot("flight-order-form-partner.png");
}

// Takes a cabin from the sandbox's flight detail and travellers from the member's list through to
// the cashier, checking the shown total, the sent fields and the payment order against each other.
TEST_F(OrderFormTest, PlacesTheTicketOrderAndHandsItToTheCashier) {
    signIn("100861");
    auto detailReq = KXGetFlightDetailReq::create();
    detailReq->productId = "FL20260102-SZXBJS-0";
    auto detail = sendAndWait(detailReq)->result.as<KXGetFlightDetailResp>();
    ASSERT_TRUE(detail && detail->flightInfo);
    std::shared_ptr<KXFlightSKU> economy;
    // The cabin is found by its id, so the test does not depend on the order of the list.
    for (const auto& sku : detail->flightInfo->productSKUArray)
        if (sku->productSKUId == "FL20260102-SZXBJS-0-Y") economy = std::dynamic_pointer_cast<KXFlightSKU>(sku);
    ASSERT_TRUE(economy);
    open(economy);
    // open puts in a detail that has only a date; the fetched one replaces it before the order is
    // placed.
    form->flight = detail->flightInfo;
    // The passengers come from the member's travellers: 张伟 and the child 张乐乐.
    form->tableView->userSelectRow({1, 0});
    ASSERT_TRUE(untilSettled([&] {
        auto list = top<KXPassengerListViewController>();
        return list && !list->isLoading && loadingDone();
    }));
    auto list = top<KXPassengerListViewController>();
    list->tableView->userSelectRow({0, 1});
    list->tableView->userSelectRow({0, 3});
    ASSERT_TRUE(tapId("passenger-done"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightFillOrderViewController>() == form; }));
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"添加乘机人", "张伟", "张乐乐", "手机号", "报销凭证配送"}));
    // Fare 1950 with taxes 50 + 20; the child 975 with half the fuel surcharge.
    EXPECT_EQ(price(), "3005.00");
    EXPECT_EQ(points(), "现金券:57");
    ASSERT_TRUE(tapId("flight-order-submit"));
    // The button is off while the order is under way, so a second tap cannot place another one.
    EXPECT_FALSE(form->orderBtn->isEnabled());
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    // The ids go out as a JSON array in the order the travellers were picked.
    EXPECT_EQ(sent(kFormOrder, "guestIdList"), R"(["7001","7003"])");
    EXPECT_EQ(sent(kFormOrder, "orderItemPOList"), R"([{"productSKUCode":"FL20260102-SZXBJS-0-Y"}])");
    EXPECT_EQ(sent(kFormOrder, "contactPhone"), "13800138000");
    EXPECT_EQ(sent(kFormOrder, "isNeedInvoice"), "0");
    EXPECT_EQ(sent(kFormOrder, "isNeenJourney"), "0");
    // Fields that do not apply are left out of the request, not sent empty: no delivery means no
    // address, and this member has no enterprise setting.
    EXPECT_FALSE(sentHas(kFormOrder, "userAddressId"));
    EXPECT_FALSE(sentHas(kFormOrder, "isEnterprise"));
    auto cashier = top<KXPaymentViewController>();
    EXPECT_EQ(cashier->type, 2);
    EXPECT_EQ(cashier->amountMoney.text(), "3005.00");
    EXPECT_EQ(cashier->orderCode, "JP202600001");
    EXPECT_EQ(cashier->alipayOrder->productName.value_or(""), "【锦葵机票】订单编号:JP202600001");
    EXPECT_EQ(cashier->alipayOrder->productDescription.value_or(""), "中国国际航空机票订单");
    EXPECT_EQ(cashier->alipayOrder->amount.value_or(""), "3005.00");
    EXPECT_EQ(defaults().string("flightPhoneNumber").value_or(""), "13800138000");
    // The submitting flag is cleared once the cashier has taken over, so the form is not left
    // locked.
    EXPECT_FALSE(form->isOrder);
}

// Whatever way an order fails, the form must unlock and stay on screen. The cases run on one form
// in turn, so each also shows that the failure before it left the form usable.
TEST_F(OrderFormTest, AFailedOrderIsToldAndTheFormCanSubmitAgain) {
    signIn("100861");
    open(exampleCabin());
    form->didSelectPassengers({traveller("7001", "张伟", "1985-03-12")});
    struct Case {
        const char* name;
        sandbox::Scripted reply;
        // The two replies with an empty text here are handled centrally, so the form must show no
        // alert of its own for them.
        const char* alert;  // "" when the request layer answers itself
    };
    const Case cases[] = {
        {"refused", sandbox::Scripted::reply("300", "该航班仓位不可售"), "该航班仓位不可售"},
        {"no order", sandbox::Scripted::withJson({{"status", 200}, {"data", fnd::Value::array()}}),
         "机票下单失败, 建议您重新选择航班"},
        {"not json", sandbox::Scripted::raw("<html>"), "服务器请求异常"},
        {"signed in elsewhere", sandbox::Scripted::reply("-1", "您的账号已在别处登录"), ""},
        {"not a paid member", sandbox::Scripted::reply("918", "请先开通会员"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->script(kFormOrder, c.reply, 1);
        ASSERT_TRUE(tapId("flight-order-submit"));
        // The flag clears when the reply has been dealt with, whichever reply it was.
        ASSERT_TRUE(untilSettled([&] { return !form->isOrder; }));
        EXPECT_TRUE(form->orderBtn->isEnabled());
        if (*c.alert) {
            EXPECT_EQ(alertMessage(), c.alert);
            closeAlert();
        } else {
            // Also clears the recorded calls, so a dismissal from one case cannot satisfy the
            // next.
            EXPECT_TRUE(centralDismissed());
        }
        EXPECT_EQ(top<KXFlightFillOrderViewController>(), form);
    }
}

// The form and the editor deal with the same traveller, so an unsaved edit could leak into the
// order. The first round leaves without saving, the second saves.
TEST_F(OrderFormTest, AnEditedPassengerShowsOnlyWhatTheServerSaved) {
    signIn("100861");
    open(exampleCabin());
    auto own = KXPassengers::withDataInfo({{"contactId", "7002"},
                                           {"realName", "王芳"},
                                           {"certificateCode", "01"},
                                           {"certificateName", "身份证"},
                                           {"certificateNumber", "440304198706210027"}});
    form->didSelectPassengers({own});
    // Tapping a passenger's row opens the editor for that passenger; row 1 is the first one.
    form->tableView->userSelectRow({1, 1});
    ASSERT_TRUE(untilSettled([&] { return top<KXEidtPassengerViewController>() != nullptr; }));
    auto edit = top<KXEidtPassengerViewController>();
    EXPECT_EQ(edit->title(), "编辑乘机人");
    // Typed and left without saving: the order keeps the traveller as it was.
    edit->nameField->setText("王小芳");
    edit->nameField->resignFirstResponder();
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightFillOrderViewController>() == form; }));
    EXPECT_EQ(passengerRow(0)->nameLab->text(), "王芳");
    // Saved: the row takes the server's record.
    form->tableView->userSelectRow({1, 1});
    ASSERT_TRUE(untilSettled([&] { return top<KXEidtPassengerViewController>() != nullptr; }));
    edit = top<KXEidtPassengerViewController>();
    edit->nameField->setText("王小芳");
    ASSERT_TRUE(tapId("traveller-save"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightFillOrderViewController>() == form && loadingDone(); }));
    EXPECT_EQ(passengerRow(0)->nameLab->text(), "王小芳");
    // The same object is still in the list: saving updates the passenger in place, so its choice
    // on the form is kept.
    EXPECT_EQ(form->passengers[0], own);
}

// The number is reduced to its digits, so "+86 136-0013 6000" becomes "8613600136000": the plus
// sign, dash and spaces go and the country code stays.
TEST_F(OrderFormTest, AContactsNumberIsTakenAsDigitsOnly) {
    signIn("100861");
    sdk::AddressBook::reset();
    sdk::AddressBook::shared().setAuthorization(sdk::AddressBookAuthorization::Authorized);
    // The first person has two numbers, of which the first is taken; the second person has none
    // and must not be listed.
    sdk::AddressBook::shared().setPeople(
        {{1, "李娜", std::nullopt, {"+86 136-0013 6000", "0755 8888 1234"}}, {2, "顺丰", std::nullopt, {}}});
    open(exampleCabin());
    ASSERT_TRUE(tapId("flight-order-contact"));
    ASSERT_TRUE(untilSettled([&] { return top<FlightContactPicker>() != nullptr; }));
    // Only people with a number are offered.
    EXPECT_EQ(top<FlightContactPicker>()->tableView->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(tapText("李娜"));
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightFillOrderViewController>() == form; }));
    EXPECT_EQ(form->phoneTextFeild->text(), "8613600136000");
    // The field and the number the form keeps must agree, because setting a field's text and
    // storing the number are separate things.
    EXPECT_EQ(form->phoneNumber, "8613600136000");
    // Going back from the picker changes nothing.
    ASSERT_TRUE(tapId("flight-order-contact"));
    ASSERT_TRUE(untilSettled([&] { return top<FlightContactPicker>() != nullptr; }));
    nav->popViewController(false);
    ASSERT_TRUE(untilSettled([&] { return top<KXFlightFillOrderViewController>() == form; }));
    EXPECT_EQ(form->phoneNumber, "8613600136000");
}
