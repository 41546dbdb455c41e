/*
 * Drives the path from an order's returnable lines to the application form, and from there to the
 * request the server receives. The fixture puts pictures on the simulated photo device; openLines
 * and openForm walk to the form, and describe and addPhoto fill it as a member would, so they need
 * the form on top. Tests that modify a case file it with apply first and reach the same form
 * through the detail screen's "修改". After submitting, they check the recorded multipart request,
 * the notice and which screen is left on top. The last test lays out the evidence grid without any
 * screen.
 */
#include <cmath>

#include "HttpKit/Order/KXMallChildOrder.h"
#include "HttpKit/Order/KXMallOrderDetailRequest.h"
#include "core/Money.h"
#include "kit/PlaceholderScreen.h"
#include "mall/aftersale/AfterSaleTestEnv.h"
#include "mall/aftersale/KXAfterSaleDetailViewController.h"
#include "mall/aftersale/KXApplyAfterServiceListViewController.h"
#include "mall/aftersale/KXMallApplyAfterSaleServiceViewController.h"
#include "mall/aftersale/KXMallGetEvidencePictureCell.h"
#include "mall/guarantee/KXExpensiveResultView.h"
#include "platform/foundation/Text.h"
#include "platform/services/ImagePickerStandIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "sandbox/lib/Scripted.h"

namespace {

using sandbox::Json;
using sandbox::Scripted;
constexpr const char* kApplyPath = "/afterSeller/applyReturnFlow.action";
constexpr const char* kUpdatePath = "/afterSeller/updateReturnFlow.action";

// Positions converted between views are sums of floating-point numbers, so they are compared
// within a millionth of a point instead of exactly.
bool sameFrame(const gfx::Rect& a, const gfx::Rect& b) {
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6 && std::abs(a.width() - b.width()) < 1e-6 &&
           std::abs(a.height() - b.height()) < 1e-6;
}

// Stands for the order detail the returnable lines open from.
class OrderDetailStandIn : public PlaceholderScreen {
public:
    // Being a type of its own lets top<OrderDetailStandIn>() tell that both screens above it have
    // gone.
    OrderDetailStandIn() : PlaceholderScreen("订单详情") {}
};

class ApplicationFormTest : public AfterSaleTestEnv {
protected:
    std::shared_ptr<KXApplyAfterServiceListViewController> lines;
    std::shared_ptr<KXMallApplyAfterSaleServiceViewController> form;

    void SetUp() override {
        AfterSaleTestEnv::SetUp();
        // The device is one object shared by all tests, so it is reset on both sides of a test to
        // keep its folder and pictures from reaching another.
        sdk::PhotoDevice::reset();
        sdk::PhotoDevice::shared().folder = dir.path();
        // photo(i) has a red of 40 * i, so photo1 is 40, photo2 80 and photo3 120, which lets a
        // picture be recognised after upload.
        for (int i = 1; i <= 6; ++i) photo(i).writeJPEG(dir.path() / ("photo" + std::to_string(i) + ".jpg"));
    }
    void TearDown() override {
        sdk::PhotoDevice::reset();
        AfterSaleTestEnv::TearDown();
    }

    // The order's address as the order detail hands it over, with the region picked.
    static std::shared_ptr<KXAddressInfo> address() {
        // A fresh object for each call, so a test may change its address freely. The form shows
        // the names, while the request carries the codes.
        auto a = KXAddressInfo::create();
        a->realName = "张伟";
        a->mobile = "13800138000";
        a->provinceName = "北京市";
        a->provinceId = "110000";
        a->cityName = "北京市";
        a->cityId = "110100";
        a->areaName = "东城区";
        a->areaId = "110101";
        a->address = "东长安街1号";
        return a;
    }
    void openLines() {
        show(std::make_shared<OrderDetailStandIn>());
        lines = KXApplyAfterServiceListViewController::create();
        // Code and address are set before the push, because the push shows the screen and sets off
        // its load. This is the code of the whole order, not of a child order.
        lines->orderCode = order.orderCode;
        lines->addressInfo = address();
        nav->pushViewController(lines, false);
        ASSERT_TRUE(untilSettled([&] { return !lines->isLoading; }));
    }
    void openForm() {
        openLines();
        ASSERT_TRUE(tapId("apply-aftersale-" + lineId));
        // The condition assigns as well as tests: the wait ends when the form is on top, and form
        // then points to it.
        ASSERT_TRUE(untilSettled([&] { return (form = top<KXMallApplyAfterSaleServiceViewController>()) != nullptr; }));
    }
    // Goes through the add button, the "相册" choice and the device's folder, with pauses for the
    // sheets to come and go. With five photos the add button is hidden, so a sixth cannot be added
    // this way.
    void addPhoto(int i) {
        ASSERT_TRUE(tapId("aftersale-add-photo"));
        driver().wait(0.5);
        ASSERT_TRUE(driver().tap("相册"));
        driver().wait(0.5);
        ASSERT_TRUE(sdk::PhotoDevice::shared().choose("photo" + std::to_string(i) + ".jpg"));
        driver().wait(0.5);
    }
    void describe(const std::string& text) {
        ASSERT_TRUE(driver().tap(*form->headerView->problemDescription));
        ASSERT_TRUE(driver().typeText(text));
        // Ends the editing, so that the next tap does not meet a field that still has the focus.
        form->view()->window()->endEditing(true);
    }
    // The placeholder makes a missing alert fail as a readable mismatch, without asking for the
    // message of an alert that is not there.
    std::string alertTitleOrMessage() { return alertShown() ? alertMessage() : "<none>"; }
};

TEST_F(ApplicationFormTest, TheFirstOrdersLinesWithExactPrices) {
    openLines();
    ASSERT_EQ(lines->dataList.size(), 1u) << "only the first child order";
    const auto& line = order.children[0].lines[0];
    // Built from the order's whole cents, so the screen is held to the exact amount and not to a
    // rounded one.
    std::string price = Money::fromCents(line.unitAmount).plainText();
    EXPECT_EQ(driver().drawnTextFault("价格:¥" + price + "+" + std::to_string(line.unitPoints) + "现金券"), "");
    EXPECT_EQ(driver().drawnTextFault("数量：2"), "");
    EXPECT_EQ(driver().drawnTextFault("申请售后"), "");

    // A line with nothing left to return shows a disabled button.
    ASSERT_FALSE(apply(1, 2).empty());
    // The case took both pieces, 2 - 2 = 0 left, but it was filed past the screen, which learns of
    // it only by loading again.
    lines->getListData();
    ASSERT_TRUE(untilSettled([&] { return !lines->isLoading; }));
    // The cast gives null if the view found is not a button, which the next line catches before
    // isEnabled is asked.
    auto button = std::dynamic_pointer_cast<ui::Button>(driver().findByTestId("apply-aftersale-" + lineId));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());

    // A failed reload keeps the rows.
    server->script("/afterSeller/getOrderList2Return.action", Scripted::drop(), 1);
    lines->getListData();
    ASSERT_TRUE(untilSettled([&] { return !lines->isLoading; }));
    EXPECT_EQ(lines->dataList.size(), 1u);
    EXPECT_FALSE(hubShowing());
}

TEST_F(ApplicationFormTest, ChecksComeFirstInTheirOrder) {
    openForm();
    EXPECT_EQ(driver().drawnTextFault("申请售后服务"), "");
    EXPECT_FALSE(form->headerView->thunder->isEnabled()) << "a received order has no quick refund";
    // The fixes add up: each step supplies what the alert before it asked for, so the form gets
    // one check further. With a kind chosen the description is missing, and with that typed the
    // photos are.
    struct Step {
        std::function<void()> fix;
        const char* alert;
    };
    const std::vector<Step> steps{
        {[] {}, "请选择售后类型"},
        {[&] { ASSERT_TRUE(tapId("aftersale-kind-1")); }, "请输入问题描述"},
        {[&] { describe("屏幕有划痕"); }, "请上传照片"},
    };
    for (const auto& s : steps) {
        s.fix();
        ASSERT_TRUE(tapId("aftersale-submit"));
        EXPECT_EQ(alertTitleOrMessage(), s.alert);
        // An open alert would stand in the way of the next tap on the submit button.
        closeAlert();
    }
    // None of the three attempts may reach the server; the form has to find the gaps itself.
    EXPECT_EQ(requestCount(kApplyPath), 0u);
}

// A street address too long for the field at the usual size is drawn smaller, whole, under its
// caption; while it is edited it has its usual size again.
TEST_F(ApplicationFormTest, ALongStreetIsDrawnWhole) {
    const std::string longStreet = "科技园南区高新南七道18号 深圳湾科技生态园9栋B座1206";
    show(std::make_shared<OrderDetailStandIn>());
    // Done by hand instead of through openForm, since the long street has to be in place before
    // the lines screen is pushed and hands its address on.
    lines = KXApplyAfterServiceListViewController::create();
    lines->orderCode = order.orderCode;
    lines->addressInfo = address();
    lines->addressInfo->address = longStreet;
    nav->pushViewController(lines, false);
    ASSERT_TRUE(untilSettled([&] { return !lines->isLoading; }));
    ASSERT_TRUE(tapId("apply-aftersale-" + lineId));
    ASSERT_TRUE(untilSettled([&] { return (form = top<KXMallApplyAfterSaleServiceViewController>()) != nullptr; }));
    auto& table = *form->tableView;
    // The address stands in the table's footer, so the table goes to its end; the maximum keeps a
    // short table at 0.
    table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.frame().height())});
    driver().wait(0.5);
    auto street = form->footerView->addressDetailSecondField;
    EXPECT_EQ(street->text(), longStreet);
    ASSERT_TRUE(driver().isVisible(*street));
    EXPECT_EQ(driver().checkDrawnText(*street), "");
    // Together with the next line this fixes the range: smaller than the usual 14, but not below
    // 10.
    EXPECT_LT(street->font.size, 14);
    EXPECT_GE(street->font.size, 10);
    // The lowest subview must still end inside the footer, or its foot would be cut off.
    EXPECT_LE(form->footerView->subviews().back()->frame().maxY(), form->footerView->frame().height());
    ASSERT_TRUE(driver().tap(*street));
    EXPECT_EQ(street->font.size, 14);
    // Giving up the focus must shrink the text again; the change on tapping is not a lasting one.
    street->resignFirstResponder();
    driver().wait(0.2);
    EXPECT_LT(street->font.size, 14);
    // A short one keeps the usual size.
    form->footerView->setAddressInfo(address());
    EXPECT_EQ(street->font.size, 14);

    // The longest the address book takes: the name smaller and whole, the street whole over the lines
    // it needs with the footer as tall; a touch on the street brings its field back.
    const std::string longestStreet =
        "科技园南区高新南七道18号深圳湾科技生态园9栋B座1206室转交前台签收，工作日上午九点至下午六点之间送达，"
        "周末及节假日请提前电话联系收件人，如无人接听请放置于一楼大堂快递柜中并短信告知取件码，谢谢！";
    auto longest = address();
    longest->realName = "欧阳慕容雪晴代收转交前台值班室保安大叔叔";
    longest->address = longestStreet;
    // Kept from before the address changes, as the footer's growth can only be measured against
    // it.
    const double before = form->footerView->frame().height();
    form->footerView->setAddressInfo(longest);
    EXPECT_GT(form->footerView->frame().height(), before);
    // The footer has grown, so the offset set earlier no longer reaches the end.
    table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.frame().height())});
    driver().wait(0.5);
    auto& name = *form->footerView->addressPeppleField;
    EXPECT_EQ(driver().checkDrawnText(name), "");
    EXPECT_GE(name.font.size, 10);
    // The whole street now stands in a label, since one line cannot hold it even at the smallest
    // size.
    ASSERT_TRUE(driver().isVisible(*form->footerView->streetLab));
    EXPECT_EQ(driver().drawnTextFault(longestStreet), "");
    ASSERT_TRUE(driver().tap(*form->footerView->streetLab));
    // Tapping the label has to give the focus to the field, which is the view that can be edited.
    EXPECT_TRUE(street->isFirstResponder());
    EXPECT_EQ(street->font.size, 14);
}

// The region sheet ignores the 260 points the form gives it: up, it covers the screen below the bar
// area, so a tap on the form's field or a drag over the form does nothing, while its bar and wheel
// stay at the foot: its caption is drawn whole on the bar, the wheel takes touches and "确定" writes
// the region into the form.
TEST_F(ApplicationFormTest, TheRegionSheetCoversTheFormBeneath) {
    openForm();
    auto& table = *form->tableView;
    table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.frame().height())});
    driver().wait(0.5);
    auto sheet = form->footerView->pickerView;
    ASSERT_TRUE(driver().tap(*form->footerView->addressDetailField));
    // The regions are loaded after the sheet opens; until they are there, "确定" is not enabled.
    ASSERT_TRUE(untilSettled([&] { return !sheet->isLoading && sheet->doneButton()->isEnabled(); }));
    driver().wait(0.5);
    // With a null target the rectangle is given in window coordinates, which the numbers below
    // rely on.
    const gfx::Rect onScreen = sheet->convertRectTo(sheet->bounds(), nullptr);
    // 64 + 504 = 568, the foot of the screen. Within the sheet the bar starts at 244 and the wheel
    // at 244 + 44 = 288, ending at 288 + 216 = 504. The two make up the 260 points at the foot.
    EXPECT_TRUE(sameFrame(onScreen, {0, 64, 320, 504}));
    EXPECT_TRUE(sameFrame(sheet->toolbar()->frame(), {0, 244, 320, 44}));
    EXPECT_TRUE(sameFrame(sheet->pickerView()->frame(), {0, 288, 320, 216}));
    EXPECT_EQ(driver().drawnTextFault("选择配送区域"), "");

    // The form beneath, in sight through the clear part of the sheet, takes no touch.
    auto& contact = *form->footerView->addressPeppleField;
    const gfx::Rect field = contact.convertRectTo(contact.bounds(), nullptr);
    // The field has to lie between the sheet's top at 64 and its bar at 64 + 244 = 308. Outside
    // that clear part, the refused tap below would prove nothing about it.
    ASSERT_GT(field.minY(), 64);
    ASSERT_LT(field.maxY(), 308);
    EXPECT_FALSE(driver().tap(contact));
    driver().wait(0.5);
    EXPECT_FALSE(contact.isFirstResponder());
    const gfx::Point offset = table.contentOffset();
    driver().drag({160, 250}, {160, 100});
    // The table stands at its end, so this downward drag is the one that would scroll it if
    // touches got through. Both drags run between 100 and 250, inside the clear part.
    driver().drag({160, 100}, {160, 250});
    // Leaves time for a glide or bounce to end, so that a moved table would show in the offset.
    driver().wait(1);
    EXPECT_EQ(table.contentOffset().y, offset.y);
    EXPECT_TRUE(sheet->superview());

    // A touch on the wheel reaches the wheel.
    auto hit = app->window().hitTest({160, 568 - 108});
    ASSERT_TRUE(hit);
    // The touch may land on the wheel or on a view inside it, and either will do.
    EXPECT_TRUE(hit.get() == sheet->pickerView().get() || hit->isDescendantOf(sheet->pickerView().get()));
    ASSERT_TRUE(driver().pickRow(*sheet->pickerView(), 3, 0));
    // The pick may load regions again, so "确定" has to be waited for a second time.
    ASSERT_TRUE(untilSettled([&] { return !sheet->isLoading && sheet->doneButton()->isEnabled(); }));
    driver().wait(0.5);
    shot("after-sale-region-sheet.png");
    ASSERT_TRUE(driver().tap(*sheet->doneButton()));
    // A single pick gives a full region: the city and the area are filled in without being picked.
    EXPECT_EQ(form->footerView->addressDetailField->text(), "广东省广州市荔湾区");
    driver().wait(0.5);
    EXPECT_FALSE(sheet->superview());
    // Gone, it leaves the form live again.
    EXPECT_TRUE(driver().tap(contact));
    EXPECT_TRUE(contact.isFirstResponder());
}

// The walks' member's starter orders keep the region codes of their address: an application on one
// goes through with the address the order hands over, no region picked again.
TEST_F(ApplicationFormTest, AStarterOrderIsFiledWithItsOwnAddress) {
    signIn("100864");
    std::shared_ptr<KXMallChildOrder> detail;
    std::string open;
    // Searches the member's orders for the first line still open to after-sale. The details are
    // asked for by request, as the app does, since the address is to come from the reply.
    for (const auto& o : server->mallState().orders("100864")) {
        for (const auto& child : o.children) {
            auto req = KXMallOrderDetailRequest::create();
            req->order_code = child.orderCode;
            auto reply = sendAndWait(req)->result.as<KXMallOrderDetailResponse>();
            ASSERT_TRUE(reply && reply->orderDetail);
            for (const auto& line : reply->orderDetail->orderItemPOList)
                if (line->isCanApplyAfterSale && open.empty()) open = line->orderItemId.value_or("");
            // This break leaves the child orders; the check after the loop leaves the orders, so
            // the first match is kept.
            if (!open.empty()) {
                detail = reply->orderDetail;
                // Replaces the fixture's own order, whose code is used below to open the lines.
                order = o;
                break;
            }
        }
        if (detail) break;
    }
    ASSERT_TRUE(detail) << "no starter line open to after-sale";
    show(std::make_shared<OrderDetailStandIn>());
    lines = KXApplyAfterServiceListViewController::create();
    lines->orderCode = order.orderCode;
    // Handed on untouched, region codes included, so nothing but the order can have supplied them.
    lines->addressInfo = detail->deliveryAddressPO;
    nav->pushViewController(lines, false);
    ASSERT_TRUE(untilSettled([&] { return !lines->isLoading; }));
    ASSERT_TRUE(tapId("apply-aftersale-" + open));
    ASSERT_TRUE(untilSettled([&] { return (form = top<KXMallApplyAfterSaleServiceViewController>()) != nullptr; }));
    EXPECT_EQ(form->footerView->addressDetailField->text(), "广东省深圳市南山区");
    ASSERT_TRUE(tapId("aftersale-kind-1"));
    describe("外包装破损，商品有划痕");
    addPhoto(1);
    ASSERT_TRUE(tapId("aftersale-submit"));
    ASSERT_TRUE(untilSettled([&] { return !form->isSubmitting; }));
    // A mark on the footer would mean that the region still had to be picked.
    EXPECT_FALSE(form->footerView->isMarked());
    EXPECT_EQ(driver().drawnTextFault("可在售后服务中查看售后进度"), "");
    // The three codes belong to the region the form showed above, though the test never opened the
    // region sheet.
    EXPECT_EQ(sent(kApplyPath, "contactProvinceCode"), "440000");
    EXPECT_EQ(sent(kApplyPath, "contactCityCode"), "440300");
    EXPECT_EQ(sent(kApplyPath, "contactRegionCode"), "440305");
}

TEST_F(ApplicationFormTest, DescriptionStopsAt200Characters) {
    openForm();
    ASSERT_TRUE(driver().tap(*form->headerView->problemDescription));
    ASSERT_TRUE(driver().typeText(std::string(199, 'a')));
    // The 200th character: it takes three bytes in UTF-8 but counts as one, so a limit counted in
    // bytes would see 199 + 3 = 202 and refuse it.
    ASSERT_TRUE(driver().typeText("好"));
    ASSERT_TRUE(driver().typeText("b"));
    // Counted in UTF-16 units: 199 + 1 = 200, and the "b" typed after that was dropped.
    EXPECT_EQ(fnd::u16len(form->headerView->problemDescription->text()), 200u);
    EXPECT_EQ(form->headerView->textProgressLabel->text(), "200/200");
    // One step back removes the whole Chinese character, so the counter falls by exactly one.
    ASSERT_TRUE(driver().deleteBackward());
    EXPECT_EQ(form->headerView->textProgressLabel->text(), "199/200");
}

TEST_F(ApplicationFormTest, AppliesWithTwoPhotosOnceAndGoesBackTwoScreens) {
    openForm();
    ASSERT_TRUE(tapId("aftersale-kind-1"));
    // The order line has two pieces, so the quantity can still go up from where it starts.
    ASSERT_TRUE(form->headerView->quantityControl->isAddEnabled());
    describe("屏幕有划痕，无法正常使用");
    addPhoto(1);
    addPhoto(2);
    // Two photos and the add button, which is kept at index 0 of picData.
    ASSERT_EQ(form->picData.size(), 3u);
    // Newest first: the second photo stands at position 0.
    EXPECT_TRUE(sameFrame(form->picData[2]->frame(), KXMallGetEvidencePictureCell::gridFrame(0)));
    // Positions run against the index: of n buttons, index i stands at n - 1 - i. With three,
    // index 2 goes to position 0 and the add button at index 0 comes last, at 2.
    EXPECT_TRUE(sameFrame(form->picData[0]->frame(), KXMallGetEvidencePictureCell::gridFrame(2)));
    ASSERT_TRUE(driver().waitIdle());

    bool applied = false;
    form->applyCallback = [&] { applied = true; };
    // The delay holds the reply back long enough to look at the form while the request is on its
    // way.
    server->script(kApplyPath, Scripted::delayed(std::chrono::milliseconds(300)), 1);
    ASSERT_TRUE(tapId("aftersale-submit"));
    EXPECT_TRUE(form->isSubmitting);
    EXPECT_FALSE(form->submitButton->isEnabled());
    EXPECT_TRUE(KXLoadHubView::isShowing());
    // Called directly, because the disabled button would swallow a tap; the method itself has to
    // refuse a second application.
    form->commitAfterSaleInfo();  // a second touch while the first is on its way
    ASSERT_TRUE(until([&] { return applied; }));
    EXPECT_EQ(requestCount(kApplyPath), 1u);
    EXPECT_EQ(driver().drawnTextFault("可在售后服务中查看售后进度"), "");
    // Filed: while the notice shows and the form is still there, "提交" files nothing more.
    EXPECT_FALSE(form->submitButton->isEnabled());
    // The reply is in and isSubmitting may have dropped, so a guard on the running request alone
    // would let this call file the case twice.
    form->commitAfterSaleInfo();
    driver().wait(0.5);
    EXPECT_EQ(requestCount(kApplyPath), 1u);
    EXPECT_FALSE(form->submitButton->isEnabled());
    // With the half second above, the notice has had 2.5 seconds to go and take both screens with
    // it.
    driver().wait(2.0);
    EXPECT_TRUE(top<OrderDetailStandIn>()) << "the lines and the form are gone";
    auto rec = server->lastRequest(kApplyPath);
    // Three buttons but two uploads: the picture on the add button must not be sent.
    EXPECT_EQ(std::count_if(rec->parts.begin(), rec->parts.end(), [](auto& p) { return p.name == "uploadfile"; }), 2);
    EXPECT_EQ(sent(kApplyPath, "contactProvinceCode"), "110000");
    // The lines were opened with the code of the whole order, yet the case is filed under the
    // child order that holds the line.
    EXPECT_EQ(sent(kApplyPath, "orderCode"), childCode);
}

TEST_F(ApplicationFormTest, FailuresKeepTheFormAndTell) {
    openForm();
    ASSERT_TRUE(tapId("aftersale-kind-3"));
    describe("尺码不合适");
    addPhoto(1);
    struct Case {
        const char* name;
        Scripted script;
        std::string told;  // the result notice's line; empty: none
        bool marked;
    };
    // The order matters. The last case expects a mark it does not set itself, left by the one
    // before. It also fills seam->calls, which the loop does not clear, so a case placed after it
    // would skip the indicator check.
    const std::vector<Case> cases{
        {"dropped", Scripted::drop(), "网络请求出现异常", false},
        {"refused", Scripted::reply("409", "该商品已申请过售后"), "该商品已申请过售后", false},
        {"contact code",
         Scripted::withJson({{"status", "400"}, {"code", "29901036"}, {"error_msg", {{"msg", "请填写完整"}}}}), "",
         true},
        // The mark stays until a region is picked.
        {"-1", Scripted::reply("-1", "您的账号已在其他设备登录"), "", true},
    };
    for (const auto& c : cases) {
        server->script(kApplyPath, c.script, 1);
        ASSERT_TRUE(tapId("aftersale-submit")) << c.name;
        ASSERT_TRUE(untilSettled([&] { return !form->isSubmitting; })) << c.name;
        EXPECT_TRUE(form->submitButton->isEnabled()) << c.name;
        // A centrally handled reply leaves the indicator to the app's delegate.
        if (seam->calls.empty()) EXPECT_FALSE(hubShowing()) << c.name;
        // No notice at all is treated as an empty text, which is what the cases without a line of
        // their own expect.
        auto notice = driver().find<KXExpensiveResultView>();
        EXPECT_EQ(notice ? notice->descLab->text() : "", c.told) << c.name;
        EXPECT_EQ(form->footerView->isMarked(), c.marked) << c.name;
        // Lets the notice go before the next case looks for one. It is also the time after which a
        // successful form would have closed, so the form being there afterwards shows that a
        // failure does not close it.
        driver().wait(2.5);
        EXPECT_TRUE(top<KXMallApplyAfterSaleServiceViewController>()) << c.name;
        EXPECT_EQ(form->problemDescription, "尺码不合适");
        // One photo and the add button: nothing entered is lost, so the member can submit again at
        // once.
        EXPECT_EQ(form->picData.size(), 2u);
    }
    // The scripts are used up and the sandbox now answers itself. The same entries go through
    // without being typed again.
    ASSERT_TRUE(tapId("aftersale-submit"));
    ASSERT_TRUE(untilSettled([&] { return !form->isSubmitting; }));
    driver().wait(2.5);
    EXPECT_TRUE(top<OrderDetailStandIn>());
}

TEST_F(ApplicationFormTest, FiveIsTheMostAndTheBrowserCanRemoveOne) {
    openForm();
    for (int i = 1; i <= 5; ++i) addPhoto(i);
    // Five photos and the add button, which stays in the list even when it is hidden.
    ASSERT_EQ(form->picData.size(), 6u);
    driver().wait(0.5);
    // The cell must be laid out with the latest buttons before it is looked up and the hidden
    // state is read.
    form->tableView->layoutIfNeeded();
    auto cell = driver().find<KXMallGetEvidencePictureCell>();
    ASSERT_TRUE(cell);
    EXPECT_TRUE(form->picData[0]->isHidden()) << cell->rebuilds << " " << (cell->picData ? cell->picData->size() : 0)
                                              << " " << (cell->picData && cell->picData->front() == form->picData[0]);
    form->jumpToBrowserFromIndex(0);
    driver().wait(1);
    driver().tapAt({160, 300});  // a tap on the photo shows the bar
    driver().wait(1);
    ASSERT_TRUE(driver().tap("删除"));
    driver().wait(0.5);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    // Takes the button by the sheet's own index for the destructive choice. Should there be none
    // and the index be negative, at() throws instead of reading outside the buttons.
    ASSERT_TRUE(driver().tap(*sheets[0]->buttons().at(static_cast<size_t>(sheets[0]->destructiveButtonIndex))));
    driver().wait(1);
    // picOriginalData counts photos without the add button, so 5 - 1 = 4.
    EXPECT_EQ(form->picOriginalData->size(), 4u);
    // Below five again, the add button has to come back.
    EXPECT_FALSE(form->picData[0]->isHidden());
}

// Modifying a case keeps its kind and quantity, and never sends the placeholder for a picture
// that has not arrived: that proof stays on the server as it is.
TEST_F(ApplicationFormTest, ModifyingKeepsProofsThatHaveNotArrived) {
    // Kind 1, both pieces and two photos; the form is later checked against these values.
    std::string code = apply(1, 2, 2);
    auto detail = KXAfterSaleDetailViewController::create();
    detail->saleInfo = fetch(code);
    auto proofs = detail->saleInfo->useDetail()->proof;
    ASSERT_EQ(proofs.size(), 2u);
    // The second picture does not come.
    const std::string& url = *proofs[1]->imageUrl;
    // The script is keyed by path, so the server's address in front is cut off. It has to be in
    // place before the detail screen is shown, which may already fetch the pictures.
    server->script(url.substr(url.find("/afterSeller/proof/")), Scripted::drop());
    show(detail);
    ASSERT_TRUE(untilSettled([&] { return !detail->isLoading; }));
    ASSERT_TRUE(driver().tap("修改"));
    ASSERT_TRUE(untilSettled([&] { return (form = top<KXMallApplyAfterSaleServiceViewController>()) != nullptr; }));
    EXPECT_EQ(driver().drawnTextFault("修改售后服务"), "");
    EXPECT_TRUE(form->headerView->tuihuo->isSelected());
    // Selected but locked: a filed case cannot change its kind.
    EXPECT_FALSE(form->headerView->tuihuo->userInteractionEnabled);
    EXPECT_EQ(form->headerView->quantityControl->quantity(), 2u);
    // Waits for the first picture alone, since the second will not come. The empty check keeps
    // slots[0] from being read too early.
    ASSERT_TRUE(until([&] { return !form->slots.empty() && form->slots[0].loaded; }));
    ASSERT_FALSE(form->slots[1].loaded);
    addPhoto(3);
    ASSERT_TRUE(tapId("aftersale-submit"));
    ASSERT_TRUE(untilSettled([&] { return !form->isSubmitting; }));
    EXPECT_EQ(sent(kUpdatePath, "returnFlowCode"), code);
    // A picture that has arrived is deleted on the server and uploaded again; the one that has not
    // is left out of both, so it survives.
    EXPECT_EQ(sent(kUpdatePath, "delProofId"), *proofs[0]->returnProofId);
    auto rec = server->lastRequest(kUpdatePath);
    // The first proof again and the photo just added.
    EXPECT_EQ(std::count_if(rec->parts.begin(), rec->parts.end(), [](auto& p) { return p.name == "uploadfile"; }), 2);
    // The field holds JSON as text, an array with one entry for each line; the case has one line.
    Json detailLine = Json::parse(sent(kUpdatePath, "mallReturnFlowDetailPOList"))[0];
    EXPECT_EQ(detailLine["returnFlowDetailId"], *detail->saleInfo->useDetail()->returnFlowDetailId);
    driver().wait(2.5);
    auto after = fetch(code);
    ASSERT_TRUE(after);
    // 2 - 1 deleted + 2 uploaded = 3.
    ASSERT_EQ(after->useDetail()->proof.size(), 3u);
    EXPECT_EQ(after->useDetail()->proof[0]->returnProofId, proofs[1]->returnProofId) << "kept as it was";
}

// Modifying a case, the member deletes its oldest photo in the browser: the form shows the other
// two, the update drops every earlier proof and uploads only those two again, and the case then
// shows two photos.
TEST_F(ApplicationFormTest, ModifyingWithAnEarlierPhotoDeletedSendsAndShowsTheOthers) {
    // The three photos have reds of 40, 80 and 120, which later tell which of them were sent.
    std::string code = apply(1, 1, 3);
    auto detail = KXAfterSaleDetailViewController::create();
    detail->saleInfo = fetch(code);
    ASSERT_TRUE(detail->saleInfo);
    auto proofs = detail->saleInfo->useDetail()->proof;
    ASSERT_EQ(proofs.size(), 3u);
    show(detail);
    ASSERT_TRUE(untilSettled([&] { return !detail->isLoading; }));
    ASSERT_TRUE(driver().tap("修改"));
    ASSERT_TRUE(untilSettled([&] { return (form = top<KXMallApplyAfterSaleServiceViewController>()) != nullptr; }));
    ASSERT_TRUE(until([&] {
        // The size is checked first because all_of is true for an empty range, so the wait would
        // end before a single slot exists.
        return form->slots.size() == 3 &&
               std::all_of(form->slots.begin(), form->slots.end(), [](const auto& slot) { return slot.loaded; });
    }));
    ASSERT_TRUE(driver().waitIdle());

    // The oldest photo opens the browser on it; "删除" and the sheet's confirmation take it away.
    ASSERT_TRUE(tapId("aftersale-photo-0"));
    driver().wait(1);
    driver().tapAt({160, 300});  // a tap on the photo shows the bar
    driver().wait(1);
    ASSERT_TRUE(driver().tap("删除"));
    driver().wait(0.5);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_TRUE(driver().tap(*sheets[0]->buttons().at(static_cast<size_t>(sheets[0]->destructiveButtonIndex))));
    driver().wait(1);
    ASSERT_TRUE(driver().tap("返回"));
    // Compared with the earlier pointer: the browser has to return to the same form, not to a new
    // one with the deletion lost.
    ASSERT_TRUE(untilSettled([&] { return top<KXMallApplyAfterSaleServiceViewController>() == form; }));
    form->tableView->layoutIfNeeded();
    // The ids follow the position, so the two photos left move up to 0 and 1, and 2 must be gone.
    for (const char* id : {"aftersale-photo-0", "aftersale-photo-1"}) {
        auto v = driver().findByTestId(id);
        EXPECT_TRUE(v && driver().isVisible(*v)) << id;
    }
    EXPECT_FALSE(driver().findByTestId("aftersale-photo-2"));

    ASSERT_TRUE(tapId("aftersale-submit"));
    ASSERT_TRUE(untilSettled([&] { return !form->isSubmitting; }));
    // Removing the photo in the browser sends nothing by itself; the server hears of it with this
    // one update.
    EXPECT_EQ(requestCount(kUpdatePath), 1u);
    // All three ids, the kept ones included, since those are uploaded afresh: 3 - 3 + 2 = 2 proofs
    // remain.
    EXPECT_EQ(sent(kUpdatePath, "delProofId"),
              *proofs[0]->returnProofId + "," + *proofs[1]->returnProofId + "," + *proofs[2]->returnProofId);
    // The second and third photos go up again, in their order (their red: 80 and 120).
    auto rec = server->lastRequest(kUpdatePath);
    ASSERT_TRUE(rec);
    std::vector<int> reds;
    for (const auto& part : rec->parts)
        if (part.name == "uploadfile") {
            auto picture = gfx::Image::decode(part.bytes);
            ASSERT_FALSE(picture.isNull());
            // The channel runs from 0 to 1, so it is scaled to 255 and rounded to compare with the
            // shade the photo was made with.
            reds.push_back(static_cast<int>(std::lround(picture.pixel(10, 10).r * 255)));
        }
    ASSERT_EQ(reds.size(), 2u);
    // JPEG does not keep colours exactly, hence the margin of 12. The shades are 40 apart, so one
    // photo cannot pass for another.
    EXPECT_NEAR(reds[0], 80, 12);
    EXPECT_NEAR(reds[1], 120, 12);
    EXPECT_EQ(driver().drawnTextFault("可在售后服务中查看售后进度"), "");
    driver().wait(2.5);

    // Opened again, the case shows the two photos kept.
    auto after = KXAfterSaleDetailViewController::create();
    // Fetched again from the server, so the screen shows what was stored and not what the form
    // remembered.
    after->saleInfo = fetch(code);
    ASSERT_TRUE(after->saleInfo);
    ASSERT_EQ(after->saleInfo->useDetail()->proof.size(), 2u);
    show(after);
    ASSERT_TRUE(untilSettled([&] { return !after->isLoading; }));
    driver().scroll(*after->tableView, 0, 400);  // the photos stand below the case's texts
    driver().wait(1);
    for (const char* id : {"aftersale-proof-0", "aftersale-proof-1"}) {
        auto v = driver().findByTestId(id);
        EXPECT_TRUE(v && driver().isVisible(*v)) << id;
    }
    EXPECT_FALSE(driver().findByTestId("aftersale-proof-2"));
}

TEST_F(ApplicationFormTest, EvidenceGridNewestFirstAndUnchangedForTheSameButtons) {
    auto cell = KXMallGetEvidencePictureCell::create();
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (int i = 0; i < 3; ++i) buttons.push_back(ui::Button::createWithType(ui::ButtonType::Custom));
    cell->setPicData(buttons);
    // The counter tells a real layout from a call that changed nothing.
    EXPECT_EQ(cell->rebuilds, 1);
    EXPECT_EQ(buttons[2]->tag, 0) << "the newest photo is position 0";
    EXPECT_EQ(buttons[1]->tag, 1);
    // Index 0 of three stands at 3 - 1 - 0 = 2, the place the form gives its add button.
    EXPECT_TRUE(sameFrame(buttons[0]->frame(), KXMallGetEvidencePictureCell::gridFrame(2)));
    cell->setPicData(buttons);
    // The same buttons again leave the count at 1; without this, each refresh of the table would
    // lay out the grid anew.
    EXPECT_EQ(cell->rebuilds, 1);
    // An empty list, not a null one: a case without pictures must leave the read-only cell without
    // any subviews.
    auto none = std::make_shared<const std::vector<std::string>>();
    auto readOnly = KXMallGetEvidencePictureCell::create();
    readOnly->setImgsUrlList(none);
    EXPECT_TRUE(readOnly->contentView()->subviews().empty());
}

}  // namespace
