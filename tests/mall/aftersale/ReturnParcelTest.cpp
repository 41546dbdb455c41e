/*
 * Drives the return-parcel screens through their real taps and typing, with the server's replies
 * scripted where a failure is wanted. Tests that register a parcel go through openForm, which
 * leaves the detail and the form in the fixture, then fill the fields, submit, and check either
 * the alert or the fields sent to kAddPath. The scanner is tested both as the form opens it and
 * pushed by itself, with pictures fed to the shared camera. A fault has to be scripted before the
 * step that sends its request.
 */
#include "mall/aftersale/AfterSaleTestEnv.h"
#include "mall/aftersale/KXAfterSaleDetailViewController.h"
#include "mall/aftersale/KXAfterSaleLogisticsViewController.h"
#include "mall/aftersale/KXCodeCheckViewController.h"
#include "platform/gfx/QRCode.h"
#include "platform/testing/Barcodes.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PickerView.h"
#include "sandbox/lib/Scripted.h"

namespace {

using sandbox::Scripted;
constexpr const char* kAddPath = "/afterSeller/addReturnDelivery.action";

class ReturnParcelTest : public AfterSaleTestEnv {
protected:
    // These three are filled by openForm and stay empty in tests that do not call it; the
    // company-list test relies on a null form to know it has not opened one yet.
    std::string code;
    std::shared_ptr<KXAfterSaleDetailViewController> detail;
    std::shared_ptr<KXAfterSaleLogisticsViewController> form;

    // From an approved return's detail, through its "登记快递" button.
    void openForm() {
        // The return is approved before it is fetched, so the detail opens with the approved state
        // already in saleInfo.
        code = apply(1);
        ASSERT_TRUE(move(code, "approve"));
        detail = KXAfterSaleDetailViewController::create();
        detail->saleInfo = fetch(code);
        show(detail);
        ASSERT_TRUE(untilSettled([&] { return !detail->isLoading; }));
        ASSERT_TRUE(driver().tap("登记快递"));
        // The condition also assigns form as it polls. It waits for the company request to end
        // too, because choose needs the picker's rows and the failure test needs the outcome of
        // that request.
        ASSERT_TRUE(untilSettled([&] {
            form = top<KXAfterSaleLogisticsViewController>();
            return form && !form->companiesLoading;
        }));
    }
    // Rows count from 0. The fixed waits give the picker time to appear before it is looked up,
    // and to leave before the next tap on the form.
    void choose(int row) {
        ASSERT_TRUE(driver().tap("快递公司:"));
        driver().wait(1);
        auto picker = driver().find<ui::PickerView>();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(driver().pickRow(*picker, row));
        ASSERT_TRUE(driver().tap("确定"));
        driver().wait(1);
    }
    // Deletes the old text character by character first, so the new text replaces it instead of
    // being appended. An empty text therefore just clears the field.
    void typeIn(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        ASSERT_TRUE(driver().tap(*field));
        while (field->hasText()) field->deleteBackward();
        if (!text.empty()) ASSERT_TRUE(driver().typeText(text));
    }
    void submit() { ASSERT_TRUE(tapId("logistics-submit")); }
};

TEST_F(ReturnParcelTest, ChecksInOrderThenRegistersAndTheDetailMovesOn) {
    openForm();
    EXPECT_EQ(driver().drawnTextFault("请及时登记商品寄回的快递公司和快递单号, 如7天内未登记, 售后将自动失效"), "");
    struct Case {
        const char* waybill;
        bool company;
        const char* fee;
        const char* alert;
    };
    // The order of the checks shows in which alert wins: with everything empty it is the waybill,
    // with "SF1" typed it is the company, and once a company is chosen below it is the fee.
    for (const Case& c : {Case{"", false, "", "请输入快递单号"}, Case{"SF1", false, "", "请选择快递公司"}}) {
        typeIn(form->codeField, c.waybill);
        typeIn(form->feeField, c.fee);
        submit();
        ASSERT_TRUE(alertShown()) << c.alert;
        EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, c.alert);
        closeAlert();
    }
    choose(2);
    EXPECT_EQ(driver().drawnTextFault("中通快递"), "");
    ASSERT_TRUE(driver().waitIdle());
    submit();
    EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, "请输入运费");
    closeAlert();
    // The wheel starts on the company chosen before.
    ASSERT_TRUE(driver().tap("快递公司:"));
    driver().wait(1);
    EXPECT_EQ(driver().find<ui::PickerView>()->selectedRowInComponent(0), 2);
    ASSERT_TRUE(driver().tap("取消"));
    driver().wait(1);
    // Three submits have been refused by now, and none of them may have reached the server.
    EXPECT_EQ(requestCount(kAddPath), 0u);

    // A refusal keeps what was typed.
    typeIn(form->feeField, "0");
    // The fault covers one request, so the second submit below gets the normal answer. The fee "0"
    // passes the form's check, which stops an empty fee but not a zero one.
    server->script(kAddPath, Scripted::reply("500", "系统繁忙"), 1);
    submit();
    ASSERT_TRUE(until([&] { return alertShown() && !form->isLoading; }));
    EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, "系统繁忙");
    closeAlert();
    EXPECT_EQ(form->codeField->text(), "SF1");

    submit();
    // Being on top is not enough: the checks below read the detail's saleInfo and buttons, so its
    // loading must have ended as well.
    ASSERT_TRUE(untilSettled([&] { return top<KXAfterSaleDetailViewController>() && !detail->isLoading; }));
    EXPECT_EQ(sent(kAddPath, "deliveryName"), "中通快递");
    EXPECT_EQ(sent(kAddPath, "deliveryCode"), "ZTO");
    EXPECT_EQ(sent(kAddPath, "deliveryNo"), "SF1");
    EXPECT_EQ(sent(kAddPath, "freightFee"), "0");
    EXPECT_EQ(sent(kAddPath, "returnFlowDetailId"), *detail->saleInfo->useDetail()->returnFlowDetailId);
    EXPECT_EQ(driver().drawnTextFault("您的售后申请已审核通过。"), "");
    EXPECT_TRUE(detail->handleView->btns.empty());
}

// The waybill read from a parcel label replaces what was typed and goes out unchanged.
TEST_F(ReturnParcelTest, AFailedCompanyListSaysSoAndRegistrationStopsAtTheCompany) {
    struct Case {
        const char* name;
        Scripted fault;
        const char* message;  // the alert's message: the server's, or none without a reply
    };
    const Case cases[] = {
        {"refused", Scripted::reply("500", "快递公司加载失败"), "快递公司加载失败"},
        {"dropped", Scripted::drop(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the form opens, since opening it is what sends the company request. The first
        // pass goes through openForm; the second finds form set and repeats only the request.
        server->script("/afterSeller/getDeliveryCompanyList.action", c.fault, 1);
        if (!form) {
            openForm();
        } else {
            form->loadCompanys();  // the form asks again, as when it opens
            ASSERT_TRUE(untilSettled([&] { return !form->companiesLoading; }));
        }
        ASSERT_TRUE(alertShown());
        EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, "提示");
        EXPECT_EQ(alertMessage(), c.message);
        closeAlert();
        EXPECT_FALSE(hubShowing());
        EXPECT_TRUE(form->companyList.empty());
        // The form stays usable; with no company to choose, "提交" stops there.
        typeIn(form->codeField, "SF88");
        typeIn(form->feeField, "8");
        submit();
        ASSERT_TRUE(alertShown());
        EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title, "请选择快递公司");
        closeAlert();
        // Holds across both passes, as the count is not reset between them.
        EXPECT_EQ(requestCount(kAddPath), 0u);
    }
}

// Each pass overwrites the field, from "typed" to the bar code's text and then to the QR code's,
// so the number registered at the end is the one from the last label.
TEST_F(ReturnParcelTest, AScannedLabelFillsTheWaybill) {
    openForm();
    typeIn(form->codeField, "typed");
    struct Label {
        std::optional<gfx::Image> picture;
        std::string text;
    };
    for (const auto& label : {Label{testing::code128Image("YT9876543210"), "YT9876543210"},
                              Label{gfx::qrCodeImage("SF1122334455", 240), "SF1122334455"}}) {
        ASSERT_TRUE(tapId("waybill-scan"));
        driver().wait(1);
        auto scanner = top<KXCodeCheckViewController>();
        ASSERT_TRUE(scanner);
        EXPECT_EQ(driver().drawnTextFault("对准二维码/条形码到框内，即可自动扫描"), "");
        ui::CodeCamera::shared().showPicture(*label.picture);
        // Nothing is tapped to leave the scanner: a successful reading has to bring the form back
        // by itself.
        ASSERT_TRUE(untilSettled([&] { return top<KXAfterSaleLogisticsViewController>() != nullptr; }));
        EXPECT_EQ(form->codeField->text(), label.text);
        EXPECT_EQ(driver().drawnTextFault(label.text), "");
        // The camera object is shared, so it is reset before the next pass opens a new scanner and
        // shows another picture.
        ui::CodeCamera::reset();
    }
    choose(0);
    typeIn(form->feeField, "12.50");
    submit();
    ASSERT_TRUE(untilSettled([&] { return top<KXAfterSaleDetailViewController>() && !detail->isLoading; }));
    EXPECT_EQ(sent(kAddPath, "deliveryNo"), "SF1122334455");
}

TEST_F(ReturnParcelTest, ScannerSweepsItsWindowAndReadsOnce) {
    // A plain controller goes underneath, so the scanner has a screen to return to once it has
    // handed over a code.
    show(KXMallViewBaseController::create());
    auto scanner = KXCodeCheckViewController::create();
    nav->pushViewController(scanner, false);
    driver().wait(0.5);
    EXPECT_EQ(scanner->scanRect, (gfx::Rect{34, 68, 250, 130}));
    EXPECT_EQ(driver().drawnTextFault("扫码"), "");
    // Without a block the codes are read but not handed on: the scanner stays.
    ui::CodeCamera::shared().showPicture(*testing::code128Image("YT9876543210"));
    driver().wait(0.5);
    EXPECT_TRUE(top<KXCodeCheckViewController>());
    EXPECT_FALSE(scanner->scanOver);
    // The line sweeps on for ever, yet the screen counts as settled (a walk can picture it).
    EXPECT_TRUE(driver().waitIdle()) << driver().busyReason();
    shot("scanner.png");
    std::vector<std::string> codes;
    scanner->setDidGetCode([&](const std::string& c) { codes.push_back(c); });

    // From the top, 4 points a tick: at the bottom after 32 ticks, back at the top 32 later.
    scanner->stopTimer();
    scanner->upToDown = true;
    scanner->num = 0;
    for (int i = 0; i < 32; ++i) scanner->lineAnimation();
    // 32 ticks of 4 points make 128, short of the window's height of 130, yet the line must stand
    // exactly on the lower edge at 198 and have turned.
    EXPECT_DOUBLE_EQ(scanner->lineImageView->frame().y(), 68 + 130);
    EXPECT_FALSE(scanner->upToDown);
    // Checking after 31 ticks and again after one more pins the arrival at the top to the 32nd
    // tick, not merely to some tick before it.
    for (int i = 0; i < 31; ++i) scanner->lineAnimation();
    EXPECT_GT(scanner->lineImageView->frame().y(), 68);
    scanner->lineAnimation();
    EXPECT_DOUBLE_EQ(scanner->lineImageView->frame().y(), 68);
    EXPECT_TRUE(scanner->upToDown);

    // The torch goes on and off.
    ASSERT_TRUE(tapId("scanner-torch"));
    EXPECT_EQ(ui::CodeCamera::shared().torchMode, ui::TorchMode::On);
    ASSERT_TRUE(tapId("scanner-torch"));
    EXPECT_EQ(ui::CodeCamera::shared().torchMode, ui::TorchMode::Off);

    // An empty text does not stop the scan; the first code is handed over once.
    scanner->startScan();
    // Calling captureOutput directly hands over decoded texts without a picture, which is how an
    // empty text can be tried.
    scanner->captureOutput({""});
    EXPECT_FALSE(scanner->scanOver);
    // The picture is made from twelve digits and read back as thirteen. The last is the check
    // digit: 26 from the odd places plus 3 × 34 from the even ones is 128, and 2 more reach 130.
    ui::CodeCamera::shared().showPicture(*testing::ean13Image("690123456789"));
    ASSERT_TRUE(untilSettled([&] { return !codes.empty(); }));
    // A reading that arrives after the first code was handed over must not reach the block, so
    // codes still holds one entry.
    scanner->captureOutput({"again"});
    EXPECT_EQ(codes, std::vector<std::string>{"6901234567892"});
    EXPECT_FALSE(top<KXCodeCheckViewController>());
}

TEST_F(ReturnParcelTest, ADeniedCameraSaysSoAndReadsNothing) {
    // Set before the scanner is created and shown, so that it meets the refusal when it opens.
    ui::CodeCamera::shared().permission = ui::CameraPermission::Denied;
    show(KXMallViewBaseController::create());
    auto scanner = KXCodeCheckViewController::create();
    bool got = false;
    scanner->setDidGetCode([&](const std::string&) { got = true; });
    nav->pushViewController(scanner, false);
    driver().wait(0.5);
    EXPECT_EQ(alertMessage(), "请在“设置-隐私-照片”选项中允许锦葵坊访问你的相机。");
    closeAlert();
    // The label is readable, so an untouched got and a scanner still on top show that the refusal
    // stops the reading.
    ui::CodeCamera::shared().showPicture(*testing::code128Image("ZT1"));
    driver().wait(1);
    EXPECT_FALSE(got);
    EXPECT_TRUE(top<KXCodeCheckViewController>());
}

// However the registration fails, nothing stays busy and the form can send again.
TEST_F(ReturnParcelTest, NoBusyStateOutlivesAFailure) {
    // The form is filled once, before the loop. The last submit sends "SF77" without retyping, so
    // the input must survive all four failures.
    openForm();
    typeIn(form->codeField, "SF77");
    choose(0);
    typeIn(form->feeField, "8");
    for (auto script : {Scripted::reply("-1", "您的账号已在其他设备登录"), Scripted::reply("918", "请升级会员"),
                        Scripted::drop(), Scripted::http(500)}) {
        server->script(kAddPath, script, 1);
        submit();
        ASSERT_TRUE(untilSettled([&] { return !form->isLoading; }));
        // The busy sign is checked only for failures that left no call in the seam. The calls are
        // then cleared, so one pass does not decide the check in the next.
        if (seam->calls.empty()) EXPECT_FALSE(hubShowing());
        seam->calls.clear();
        ui::AlertView::removeAll();
        EXPECT_TRUE(top<KXAfterSaleLogisticsViewController>());
    }
    // Each fault was scripted for one request, so this submit gets the normal answer and leads
    // back to the detail.
    submit();
    ASSERT_TRUE(untilSettled([&] { return top<KXAfterSaleDetailViewController>() != nullptr; }));
    EXPECT_EQ(sent(kAddPath, "deliveryNo"), "SF77");
}

}  // namespace
