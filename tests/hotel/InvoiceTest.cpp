/*
 * Checks hotel invoices from the model's own validation up to the screens a member taps through.
 * Most screen tests start with openInvoice, which signs in, pushes the invoice screen and waits
 * until loading is over; what the member then does shows in the row labels, in the page's model
 * and, after done, in the callback. The fixture records that callback, so a test can tell done
 * without an invoice from leaving without done. The last test goes past the invoice screen and
 * compares the stored title list after each run of the title editor.
 */
#include "HotelTestEnv.h"
#include "HttpKit/Hotel/KXHotelInvoiceModel.h"
#include "address/KXDeliveryAddressViewController.h"
#include "hotel/Screens.h"
#include "hotel/order/KXHotelInvoiceViewController.h"
#include "hotel/order/KXInvoiceTitlesViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"

namespace {
// Serves both to see that the screen has asked for its methods and to script faulty answers for
// that request.
constexpr const char* kInvoiceMethodsPath = "/hotel/v2/api/hotels/hotel_invoice";
}  // namespace

class HotelInvoiceTest : public HotelTestEnv {
protected:
    // Null before the callback as well as after a done without an invoice, so read it together
    // with callbacks.
    std::shared_ptr<KXHotelInvoiceModel> handedBack;
    int callbacks = 0;
    // Held here too, so its pickers and model stay readable after the screen has been popped.
    std::shared_ptr<KXHotelInvoiceViewController> page;

    void SetUp() override {
        HotelTestEnv::SetUp();
        registerHotelScreens();
    }

    // The invoice screen as the booking form opens it, once the delivery methods are in.
    void openInvoice(const std::shared_ptr<KXHotelInvoiceModel>& model) {
        signIn("100861");
        // A screen underneath gives the invoice screen something to go back to.
        show(KXHotelViewBaseController::create());
        page = KXHotelInvoiceViewController::create();
        // A null model opens the screen with the switch off; both fields must be set before the
        // push.
        page->needInvoice = model != nullptr;
        page->invoiceModel = model;
        page->invoiceCallback = [this](const std::shared_ptr<KXHotelInvoiceModel>& m) {
            handedBack = m;
            ++callbacks;
        };
        nav->pushViewController(page, true);
        // Both parts matter: loading may look finished before the request has gone out, and a
        // counted request may still be waiting for its answer. A failed assertion leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(untilSettled([&] { return requestCount(kInvoiceMethodsPath) > 0 && loadingDone(); }));
    }
    std::string rowValue(int row) { return labelText("hotel.invoice.value" + std::to_string(row)); }
    // Section 1 holds the invoice rows: 0 title, 1 detail, 2 address, 3 delivery method. The wait
    // gives the sheet or the pushed screen time to appear.
    void tapRow(int row) {
        page->tableView->userSelectRow({1, row});
        driver().wait(0.5);
    }
    // Turns the wheel without animation and then confirms, since the choice is taken over on done.
    // Returns void because the ASSERT macros need it.
    void pick(const std::shared_ptr<KXPickerToolView>& sheet, int row) {
        ASSERT_TRUE(sheet && sheet->isShow);
        sheet->pickerView()->selectRow(row, 0, false);
        ASSERT_TRUE(tapId("sheet.done"));
        driver().wait(0.5);
    }
    static std::vector<std::string> stored() { return invoicetitles::load(); }
};

// Items are asked for in a fixed order: title, detail, address, method. Each step fills one in and
// expects the message to move on to the next.
TEST_F(HotelInvoiceTest, TheModelNamesTheFirstMissingItemAndTheMethodShowsItsFee) {
    auto m = KXHotelInvoiceModel::create();
    EXPECT_EQ(m->completeValidate().value_or(""), "请输入发票抬头");
    m->invoice_title = "深圳锦葵科技有限公司";
    EXPECT_EQ(m->completeValidate().value_or(""), "请输入发票明细");
    m->invoice_description = "代订房费";
    EXPECT_EQ(m->completeValidate().value_or(""), "请输入收件人地址");
    m->invoice_address = "广东省深圳市南山区";
    EXPECT_EQ(m->completeValidate().value_or(""), "请选择配送方式");
    // A method with nothing but a name still counts as missing.
    m->method = KXHotelInvoiceMethod::initWithDataInfo({{"shippingMethodName", "顺丰快递"}});
    EXPECT_EQ(m->completeValidate().value_or(""), "请选择配送方式");
    m->method = KXHotelInvoiceMethod::initWithDataInfo(
        {{"shippingMethodId", "1"}, {"shippingMethodName", "顺丰快递"}, {"shippingMethodFee", "10"}});
    // No value means nothing is missing, so done may go through.
    EXPECT_FALSE(m->completeValidate());
    EXPECT_EQ(m->method->shippingDisplay(), "顺丰快递 ￥10");
    EXPECT_EQ(m->orderDetailDisplay(), "深圳锦葵科技有限公司 代订房费");
    // A fee that is no text counts as none.
    EXPECT_EQ(KXHotelInvoiceMethod::initWithDataInfo({{"shippingMethodName", "EMS"}, {"shippingMethodFee", 15}})
                  ->shippingDisplay(),
              "EMS ￥0");
}

TEST_F(HotelInvoiceTest, WithoutAnInvoiceTheSwitchIsOffAndDoneHandsBackNothing) {
    openInvoice(nullptr);
    EXPECT_TRUE(driver().findByText("发票"));
    // With the switch off the section has no rows at all, rather than disabled ones.
    EXPECT_EQ(page->tableView->numberOfRowsInSection(1), 0);
    auto sw = std::dynamic_pointer_cast<ui::Switch>(driver().findByTestId("hotel.invoice.switch"));
    ASSERT_TRUE(sw);
    EXPECT_FALSE(sw->isOn());
    ASSERT_TRUE(tapId("hotel.invoice.done"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelInvoiceViewController>() == nullptr; }));
    // Done reports even when no invoice is wanted: one call, carrying null.
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(handedBack);
}

TEST_F(HotelInvoiceTest, AnInvoiceIsBuiltRowByRowAndDoneTellsWhatIsMissing) {
    openInvoice(nullptr);
    ASSERT_TRUE(tapId("hotel.invoice.switch"));
    driver().wait(0.5);
    ASSERT_EQ(page->tableView->numberOfRowsInSection(1), 4);
    EXPECT_EQ(rowValue(0), "选择发票抬头");
    EXPECT_EQ(rowValue(2), "请选择发票收件人地址");
    // Stored before the row is tapped, so the titles are there when their screen opens.
    invoicetitles::store({"深圳锦葵科技有限公司", "张伟"});
    tapRow(0);
    ASSERT_TRUE(untilSettled([&] { return top<KXInvoiceTitlesViewController>() != nullptr; }));
    ASSERT_TRUE(tapText("张伟"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelInvoiceViewController>() != nullptr; }));
    EXPECT_EQ(rowValue(0), "张伟");
    // The detail wheel confirmed where it stands gives the first text.
    tapRow(1);
    pick(page->descPicker, 0);
    EXPECT_EQ(rowValue(1), "代订房费");
    // Title and detail are set by now, so the first gap is the address; the alert leaves the
    // screen open.
    ASSERT_TRUE(tapId("hotel.invoice.done"));
    EXPECT_EQ(alertMessage(), "请输入收件人地址");
    closeAlert();
    tapRow(2);
    ASSERT_TRUE(untilSettled([&] { return top<KXDeliveryAddressViewController>() != nullptr && loadingDone(); }));
    ASSERT_TRUE(tapText("刘洋"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelInvoiceViewController>() != nullptr; }));
    // Choosing an address fills in the recipient's name and the address id as well as the row.
    EXPECT_EQ(page->invoiceModel->invoice_person_name.value_or(""), "刘洋");
    EXPECT_FALSE(page->invoiceModel->invoice_address_id.value_or("").empty());
    ASSERT_TRUE(tapId("hotel.invoice.done"));
    EXPECT_EQ(alertMessage(), "请选择配送方式");
    closeAlert();
    tapRow(3);
    pick(page->methodPicker, 1);
    // The row shortens the fee for display, while the model handed back below keeps the text
    // "15.00".
    EXPECT_EQ(rowValue(3), "EMS ￥15");
    ASSERT_TRUE(tapId("hotel.invoice.done"));
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelInvoiceViewController>() == nullptr; }));
    ASSERT_TRUE(handedBack);
    EXPECT_EQ(handedBack->invoice_title.value_or(""), "张伟");
    EXPECT_EQ(handedBack->method->shippingMethodFee.text(), "15.00");
}

// The booking's own object is given to the screen, yet a change made there must not reach it until
// done is tapped. The row shows the new detail while the booking keeps the old one.
TEST_F(HotelInvoiceTest, LeavingByBackLeavesTheBookingsInvoiceAsItWas) {
    auto booking = KXHotelInvoiceModel::create();
    booking->invoice_title = "深圳锦葵科技有限公司";
    booking->invoice_description = "代订房费";
    openInvoice(booking);
    EXPECT_EQ(rowValue(0), "深圳锦葵科技有限公司");
    tapRow(1);
    pick(page->descPicker, 1);
    EXPECT_EQ(rowValue(1), "代订住宿费");
    // Leaves without done, so the callback must not run.
    page->backToRootViewController();
    ASSERT_TRUE(untilSettled([&] { return top<KXHotelInvoiceViewController>() == nullptr; }));
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(booking->invoice_description.value_or(""), "代订房费");
}

TEST_F(HotelInvoiceTest, MethodsThatFailToLoadAreToldAndTheScreenGoesBack) {
    // Three ways to fail: an HTTP error, an answer with a refusing status, and a dropped
    // connection. Each must end in an alert and, once that is closed, in the screen leaving by
    // itself.
    for (auto fault : {sandbox::Scripted::http(500), sandbox::Scripted::reply("300", "发票服务暂不可用"),
                       sandbox::Scripted::drop()}) {
        server->script(kInvoiceMethodsPath, fault, 1);
        openInvoice(nullptr);
        EXPECT_TRUE(alertShown());
        closeAlert();
        ASSERT_TRUE(untilSettled([&] { return top<KXHotelInvoiceViewController>() == nullptr; }));
        // An indicator that is still fading out is accepted; one that is showing and not hiding is
        // not.
        EXPECT_FALSE(KXLoadHubView::isShowing() && !KXLoadHubView::sharedView()->isHiding());
    }
    // A list that is no array gives a method wheel without rows, which sets nothing.
    server->script(kInvoiceMethodsPath, sandbox::Scripted::withJson({{"status", "200"}, {"data", "none"}}), 1);
    openInvoice(nullptr);
    ASSERT_TRUE(tapId("hotel.invoice.switch"));
    driver().wait(0.5);
    tapRow(3);
    ASSERT_TRUE(page->methodPicker && page->methodPicker->isShow);
    ASSERT_TRUE(tapId("sheet.done"));
    driver().wait(0.5);
    EXPECT_FALSE(page->invoiceModel->method);
}

TEST_F(HotelInvoiceTest, FrequentTitlesAddEditAndDeleteNewestFirst) {
    // Editing takes out every copy of the old title and puts the new text in front: {A, B, B} with
    // B saved as B gives {B, A}. Other entries are not checked for duplicates, so B changed to A
    // gives {A, A}. Deleting also removes every copy, and saving an empty text changes nothing.
    struct Case {
        std::vector<std::string> before;
        int action;  // 0 add, 1 edit, 2 delete
        std::string title, text;
        std::vector<std::string> after;
    } cases[] = {
        {{"B"}, 0, "", "A", {"A", "B"}},
        {{"A", "B"}, 0, "", "A", {"A", "A", "B"}},
        {{"A", "B"}, 1, "B", "C", {"C", "A"}},
        {{"A", "B", "B"}, 1, "B", "B", {"B", "A"}},
        {{"A", "B"}, 1, "B", "A", {"A", "A"}},
        {{"B", "A", "B"}, 2, "B", "", {"A"}},
        {{"A"}, 0, "", "", {"A"}},
    };
    signIn("100861");
    for (const auto& c : cases) {
        // Overwrites the list on each pass, so no case depends on the one before.
        invoicetitles::store(c.before);
        show(KXHotelViewBaseController::create());
        auto editor = KXInvoiceTitleAddViewController::create();
        // Deleting has no mode of its own: it is a button of the editor opened for editing.
        editor->titleAction = c.action == 0 ? 0 : 1;
        if (!c.title.empty()) editor->invoiceTitle = c.title;
        nav->pushViewController(editor, false);
        driver().wait(0.5);
        if (c.action == 2) {
            ASSERT_TRUE(tapId("hotel.invoiceTitle.delete"));
        } else {
            fill("", c.text);
            ASSERT_TRUE(tapId("hotel.invoiceTitle.save"));
        }
        driver().wait(0.5);
        // Compares the stored list itself, order included, not what a screen shows.
        EXPECT_EQ(stored(), c.after) << c.title << "->" << c.text;
    }
}
