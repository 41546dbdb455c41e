/*
 * Turns a typed amount and coupon number into an order and sees it through payment.
 * affirmBtnAction copies the fields into payMoney and payCoupon, and the later steps read these
 * copies because the fields are emptied whenever the screen disappears. The reply's order numbers
 * are kept in members for the cashier and the result screen. With cash to pay the way leads
 * through gotoPay, otherwise straight to pushPaySuccessWithType; a refusal for too few coupons
 * opens a notice instead.
 */
#include "local/order/ConfirmPayViewController.h"

#include <algorithm>

#include <cctype>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "account/membership/KXExperienceLeakViewController.h"
#include "core/KXUserInfo.h"
#include "kit/MainScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "kit/loading/BusyRequest.h"
#include "local/common/HexColor.h"
#include "local/common/RedButton.h"
#include "local/order/LocalCashier.h"
#include "local/order/PaySuccessViewController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
// Moves two indexes inwards past white space: " 12 " ends with b = 1 and e = 3 and gives "12". A
// text of blanks alone ends with b equal to e and gives an empty string. The cast is needed
// because std::isspace is undefined for negative values, which the bytes of Chinese text can be
// where char is signed.
std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}
}  // namespace

ConfirmPayViewController::~ConfirmPayViewController() {
    // An order request still under way is dropped with the screen that would have handled its
    // reply.
    if (creatOrderRequest) creatOrderRequest->cancel();
}

// A failed parse and a real zero look the same to the callers, so an unreadable amount without
// coupons meets the same refusal as an empty one.
Money ConfirmPayViewController::moneyValue(const std::string& text) { return Money::parse(text).value_or(Money()); }

int64_t ConfirmPayViewController::couponValue(const std::string& text) {
    // The whole number the text begins with, as the order centre takes it.
    int64_t n = 0;
    size_t i = 0;
    // "12a" gives 1, then 12, and stops at the letter; a text that starts with a letter gives 0.
    // The limit is tested before a digit is added, so n can reach 9999999999999 at most and
    // further digits are not read. That leaves room in 64 bits for the multiplication by 100 in
    // gotoPay.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < 1000000000000LL)
        n = n * 10 + (text[i++] - '0');
    return n;
}

void ConfirmPayViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("确认付款信息");
    view()->setBackgroundColor(colorFromHexText("f4f4f4"));
    loadHeadView();
}

void ConfirmPayViewController::loadHeadView() {
    const double w = MainScreen::bounds().width();
    auto panel = ui::View::create(gfx::Rect{0, 0, w, 178});
    panel->setBackgroundColor(gfx::Color::white());
    view()->addSubview(panel);
    // Room for the name's two lines, centred where one line of 44 would be.
    const gfx::Font nameFont = gfx::Font::boldSystem(17);
    const double nameHeight = std::max(44.0, 2 * nameFont.lineHeight() + 2);
    // The label's middle stays at y = 34 whatever its height: at the minimum of 44 it starts at
    // 12, level with the hint. Its right edge, 20 + w - 130, is just where the hint begins.
    auto name = ui::Label::create(gfx::Rect{20, 34 - nameHeight / 2, w - 130, nameHeight});
    name->setFont(nameFont);
    name->setTextColor(colorFromHexText("373737"));
    name->setNumberOfLines(2);
    name->setText(businessdetailInfo ? businessdetailInfo->MerchantsName.value_or("") : "");
    panel->addSubview(name);
    auto hint = ui::Label::create(gfx::Rect{w - 110, 12, 90, 44});
    hint->setFont(gfx::Font::system(14));
    hint->setTextColor(colorFromHexText("b80000"));
    hint->setTextAlignment(gfx::TextAlignment::Right);
    hint->setText("请消费后买单");
    panel->addSubview(hint);
    // Builds one framed input line. The text field goes into the member passed by reference, while
    // the frame is returned so that textFieldShouldBeginEditing can recolour it later. The field
    // ends 10 points before the frame's right edge: 86 + w - 136 is w - 50, inside a width of w -
    // 40.
    auto box = [&](double y, const std::string& title, const std::string& placeholder, ui::KeyboardType keyboard,
                   std::shared_ptr<ui::TextField>& field, const std::string& id) {
        auto b = ui::View::create(gfx::Rect{20, y, w - 40, 44});
        b->setBorder(0.5, colorFromHexText("bfbfbf"));
        b->setCornerRadius(3);
        auto label = ui::Label::create(gfx::Rect{0, 0, 80, 44});
        label->setFont(gfx::Font::system(15));
        label->setTextColor(colorFromHexText("bfbfbf"));
        label->setTextAlignment(gfx::TextAlignment::Right);
        label->setText(title);
        b->addSubview(label);
        field = ui::TextField::create(gfx::Rect{86, 0, w - 40 - 96, 44});
        field->font = gfx::Font::boldSystem(14);
        field->setPlaceholder(placeholder);
        field->keyboardType = keyboard;
        field->returnKeyType = ui::ReturnKeyType::Done;
        field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
        field->delegate = weakSelf<ConfirmPayViewController>();
        field->testId = id;
        b->addSubview(field);
        panel->addSubview(b);
        return b;
    };
    // The keyboards match how the texts are read: an amount may have decimals, coupons are whole
    // numbers. The frames cover 66 to 110 and 120 to 164, within the panel's 178.
    bgImageV = box(66, "金额：", "请输入消费金额", ui::KeyboardType::DecimalPad, moneyTextF, "confirmpay.amount");
    bgImageV2 = box(120, "现金券：", "请输入消费现金券", ui::KeyboardType::NumberPad, couponTextF, "confirmpay.coupon");
    affirmButton = local::redButton("确 认", {37, 178 + 15, w - 74, 42.5});
    affirmButton->testId = "confirmpay.confirm";
    auto weak = weakSelf<ConfirmPayViewController>();
    affirmButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto me = weak.lock()) me->affirmBtnAction();
    });
    view()->addSubview(affirmButton);
}

bool ConfirmPayViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    // The field is recognised by its address; anything but the amount field counts as the coupon
    // field. Both frames are set each time, so the one left behind turns grey again.
    const bool money = &field == moneyTextF.get();
    bgImageV->setBorder(0.5, colorFromHexText(money ? "b80000" : "bfbfbf"));
    bgImageV2->setBorder(0.5, colorFromHexText(money ? "bfbfbf" : "b80000"));
    return true;
}

bool ConfirmPayViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void ConfirmPayViewController::touchesBegan(const ui::Touches& touches, const ui::Event& event) {
    // A touch that reaches the controller itself closes the keyboard, and the base class then gets
    // it as usual.
    view()->endEditing(true);
    KXMallViewBaseController::touchesBegan(touches, event);
}

void ConfirmPayViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // This also happens when the cashier or a notice is pushed, so a member who comes back starts
    // with blank fields. The fields are null until the view has loaded.
    if (moneyTextF) moneyTextF->setText("");
    if (couponTextF) couponTextF->setText("");
}

void ConfirmPayViewController::affirmBtnAction() {
    // One order per confirmation: while one is being made a tap does nothing.
    if (submitting || !businessdetailInfo) return;
    // Trimming comes before the decimals are counted, or the blank in "12.50 " would count as a
    // third decimal.
    payMoney = trimmed(moneyTextF->text());
    payCoupon = trimmed(couponTextF->text());
    // A part of a cent would be rounded away unseen: the member says the amount exactly.
    if (const size_t dot = payMoney.find('.'); dot != std::string::npos && payMoney.size() - dot - 1 > 2) {
        // "12.345" ends up here: six characters with the point at index 2 leave three decimals.
        // "12.30" leaves two and passes, as does an amount without a point.
        view()->endEditing(true);
        ui::Hud::showToast("金额最多两位小数");
        return;
    }
    // One of the two is enough: cash without coupons and coupons without cash both make an order.
    if (moneyValue(payMoney).isZero() && couponValue(payCoupon) == 0) {
        view()->endEditing(true);
        ui::Hud::showToast("请输入有效金额或现金券");
        return;
    }
    if (creatOrderRequest) creatOrderRequest->cancel();
    auto user = KXUserInfo::getUserInfo();
    creatOrderRequest = CreatOrderRequest::create();
    local::prepareOrderCentreForm(*creatOrderRequest, CreatOrderRequest::kPath);
    // Both values go through the same two functions that gotoPay and the result screen use, so the
    // order sent and the sums shown later agree.
    creatOrderRequest->Coupon = couponValue(payCoupon);
    creatOrderRequest->Amount = moneyValue(payMoney);
    if (user) {
        creatOrderRequest->UserId = user->userId.value_or("");
        // A missing or empty real name is replaced by the mobile number.
        creatOrderRequest->UserName = fnd::hasLength(user->realName) ? *user->realName : user->mobilePhone.value_or("");
        creatOrderRequest->Mobile = user->mobilePhone.value_or("");
        creatOrderRequest->CardNo = user->number.value_or("");
    }
    // The reference cannot be to null, since the check at the top of the method returns without a
    // merchant.
    const auto& m = *businessdetailInfo;
    creatOrderRequest->MerId = m.MerId.value_or("");
    creatOrderRequest->MerchantName = m.MerchantsName.value_or("");
    creatOrderRequest->MerchantLogo = m.Logo.value_or("");
    creatOrderRequest->first_area_id = m.first_area_id;
    creatOrderRequest->second_area_id = m.second_area_id;
    creatOrderRequest->third_area_id = m.third_area_id;
    creatOrderRequest->fourth_area_id = m.fourth_area_id;
    auto weak = weakSelf<ConfirmPayViewController>();
    sendBusy(
        creatOrderRequest, self(),
        [this](bool busy) {
            // Set while the request is out, this makes the check at the top ignore further taps,
            // so a double tap does not make two orders.
            submitting = busy;
            if (affirmButton) affirmButton->setEnabled(!busy);
        },
        [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto me = weak.lock();
            if (!me) return;
            me->view()->endEditing(true);
            if (!r.response) {
                ui::Hud::showToast("无法连接服务器");
                return;
            }
            const fnd::Value& reply = r.response->jsonDic;
            if (local::resultSucceeded(reply)) {
                const fnd::Value* data = local::objectAt(reply, "Data");
                // The numbers must be stored before the branch below, because gotoPay and the
                // result screen read them from the members. A missing one becomes empty, so that
                // no number of an earlier order remains.
                me->C2B_Order_Number = data ? local::textOf(*data, "C2B_trade_no").value_or("") : "";
                me->O2O_Order_Number = data ? local::textOf(*data, "O2O_trade_no").value_or("") : "";
                me->C2B_Order_ID = data ? local::textOf(*data, "C2B_Order_ID").value_or("") : "";
                // An order with nothing to pay in cash was paid by its coupons: no cashier for 0.00.
                if (moneyValue(me->payMoney).isPositive())
                    me->gotoPay();
                else
                    me->pushPaySuccessWithType(2);
                return;
            }
            const auto remark = local::resultRemark(reply);
            // Too few coupons is told from other refusals by this exact text; a remark worded
            // differently is shown as a toast.
            if (remark && *remark == "现金券不足") {
                auto user = KXUserInfo::getUserInfo();
                std::shared_ptr<ui::ViewController> notice;
                // A user with a level other than 0 gets the notice from the screen registry. Level
                // 0, or no user at all, gets the experience notice.
                if (user && user->userLevel != 0)
                    notice = ScreenRegistry::shared().make(screens::kNormalLeak, {{"pushType", "O2O"}});
                else
                    notice = KXExperienceLeakViewController::create();
                if (auto nav = me->navigationController(); nav && notice) nav->pushViewController(notice, true);
                return;
            }
            ui::Hud::showToast(remark.value_or("下单失败，请稍后再试"));
        });
}

void ConfirmPayViewController::gotoPay() {
    auto weak = weakSelf<ConfirmPayViewController>();
    // The cashier takes coupons as Money, so the whole number is turned into cents: 5 coupons
    // become 500 cents, that is 5.00.
    auto cashier = makeMerchantOrderCashier(navbarTheme, C2B_Order_Number, C2B_Order_ID, moneyValue(payMoney),
                                            Money::fromCents(couponValue(payCoupon) * 100), [weak](int64_t type) {
                                                if (auto me = weak.lock()) me->pushPaySuccessWithType(type);
                                            });
    if (auto nav = navigationController()) nav->pushViewController(cashier, true);
}

void ConfirmPayViewController::pushPaySuccessWithType(int64_t type) {
    auto result = PaySuccessViewController::create();
    result->merId = businessdetailInfo ? businessdetailInfo->MerId.value_or("") : "";
    result->storeName = businessdetailInfo ? businessdetailInfo->MerchantsName.value_or("") : "";
    const Money money = moneyValue(payMoney);
    // An order paid by coupons alone leaves money unset. Otherwise the result gets the amount as
    // Money writes it, not as it was typed.
    if (money.isPositive()) result->money = money.text();
    result->O2O_OrderNo = O2O_Order_Number;
    result->payType = type;
    result->orderType = "1";
    // The parsed number is written back as text, so "007" appears as "7"; with no coupons the
    // field stays unset.
    if (couponValue(payCoupon) != 0) result->coupon = std::to_string(couponValue(payCoupon));
    if (auto nav = navigationController()) nav->pushViewController(result, true);
}
