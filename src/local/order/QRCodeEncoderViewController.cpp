/*
 * Draws the member's pay code and watches for the order a merchant makes from it. viewDidLoad puts
 * the code up first and then starts the timer for a logged-in member; each tick may ask the order
 * centre, and an answer without a usable order is passed over until the next one. The first usable
 * order sets opened_, ends the polling and opens the next page. An incomplete login gets an alert
 * in place of the code.
 */
#include "local/order/QRCodeEncoderViewController.h"

#include <cmath>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/Constants.h"
#include "core/KXUserInfo.h"
#include "core/StringAddition.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "local/order/ConfirmOrderViewController.h"
#include "local/order/PaySuccessViewController.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/QRCode.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

QRCodeEncoderViewController::~QRCodeEncoderViewController() {
    if (runTime) runTime->invalidate();
    if (orderInfoRequest) orderInfoRequest->cancel();
}

std::optional<std::string> QRCodeEncoderViewController::createQRCodeString() {
    auto user = KXUserInfo::getUserInfo();
    if (!user || !fnd::hasLength(user->number) || !fnd::hasLength(user->mobilePhone)) return std::nullopt;
    std::string text = "vantoria";
    // A missing real name gives way to the mobile number, which the check above has shown to be
    // there.
    text += "&name=" + codeFieldValue(fnd::hasLength(user->realName) ? *user->realName : *user->mobilePhone);
    // The user id is not required; its field stays in the text with an empty value.
    text += "&us_id=" + codeFieldValue(user->userId.value_or(""));
    text += "&card_no=" + codeFieldValue(*user->number);
    text += "&phone_no=" + codeFieldValue(*user->mobilePhone);
    return fnd::crypto::base64Encode(text);
}

void QRCodeEncoderViewController::loadView() {
    const auto screen = MainScreen::bounds();
    // Sizes are drawn for a width of 320 and scaled by k. At 375, k is about 1.17, so the code is
    // about 351.6 wide with 11.7 on each side.
    const double w = screen.width(), h = screen.height() - 64, k = w / 320;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    QRImageView = ui::ImageView::create(gfx::Rect{10 * k, ((h - 300) / 2 - 64) * k, 300 * k, 300 * k});
    QRImageView->setBackgroundColor(gfx::Color::black());
    QRImageView->testId = "paycode.code";
    v->addSubview(QRImageView);
    // Wide enough for the whole hint at 16 points (250 points would cut its last character).
    hintLabel = ui::Label::create(gfx::Rect{(w - 280 * k) / 2, ((h - 210) / 2 + 240 - 64) * k, 280 * k, 20 * k});
    hintLabel->setFont(gfx::Font::system(16));
    hintLabel->setTextAlignment(gfx::TextAlignment::Center);
    hintLabel->setTextColor(gfx::Color::rgb255(101, 101, 99));
    hintLabel->setText("请将此二维码提供给商户扫描后买单");
    // The hint's top lies 15 * k above the lower edge of the code view, so it is added after that
    // view to be drawn on top.
    v->addSubview(hintLabel);
}

void QRCodeEncoderViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("买单");
    updateQRCode();
    // The code is drawn whatever kIsLogin says; without a login there is no polling. The first
    // question goes out after one interval, not at once.
    if (!fnd::UserDefaults::standard().boolean(kIsLogin)) return;
    auto weak = weakSelf<QRCodeEncoderViewController>();
    runTime = fnd::Timer::scheduled(kPollInterval, true, [weak](fnd::Timer&) {
        if (auto me = weak.lock()) me->RunLoopPayInfo();
    });
}

void QRCodeEncoderViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

void QRCodeEncoderViewController::viewDidDisappear(bool animated) {
    KXMallViewBaseController::viewDidDisappear(animated);
    stopPolling();
}

void QRCodeEncoderViewController::stopPolling() {
    if (runTime) runTime->invalidate();
    runTime.reset();
}

void QRCodeEncoderViewController::updateQRCode() {
    auto text = createQRCodeString();
    if (!text) {
        loginAlert =
            ui::AlertView::createWith("提醒", "用户登录信息不完整，请重新登录", weakSelf<QRCodeEncoderViewController>(),
                                      std::string("取消"), {"重新登录"});
        loginAlert->show();
        return;
    }
    // The image side is a whole number, cut down so that it does not exceed the view: 351.56
    // becomes 351.
    const int side = static_cast<int>(std::trunc(QRImageView->frame().width()));
    // Four modules of white around the symbol, as merchants' scanners expect.
    auto image = gfx::qrCodeImage(*text, side, gfx::QRLevel::L, 4);
    if (!image) return;
    QRImageView->setImage(*image);
    const auto b = QRImageView->bounds();
    iconView = ui::ImageView::create(gfx::Rect{b.width() / 2 - 27, b.height() / 2 - 27, 56, 56});
    iconView->setImage(gfx::imageNamed("QR_icon"));
    QRImageView->addSubview(iconView);
}

void QRCodeEncoderViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 1 is 重新登录, the button listed after the cancel title.
    if (index == 1) AppShell::shared().loadLoginView();
}

void QRCodeEncoderViewController::RunLoopPayInfo() {
    // One question at a time, and none once an order was opened.
    if (opened_ || asking_) return;
    auto user = KXUserInfo::getUserInfo();
    orderInfoRequest = GetOrderInfoRequest::create();
    local::prepareOrderCentreForm(*orderInfoRequest, GetOrderInfoRequest::kPath);
    orderInfoRequest->UId = user ? user->userId.value_or("") : "";
    auto weak = weakSelf<QRCodeEncoderViewController>();
    asking_ = true;
    sendBusy(
        orderInfoRequest, self(), [this](bool busy) { asking_ = busy; },
        [weak](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto me = weak.lock();
            // Failure, refusal and no order yet are handled alike: nothing is shown, and the next
            // tick asks again.
            if (!me || me->opened_ || !r.response || !local::resultSucceeded(r.response->jsonDic)) return;
            const fnd::Value* data = local::objectAt(r.response->jsonDic, "Data");
            auto order = data ? OrderInfo::fromDictionary(*data) : nullptr;
            if (!order) return;
            me->orderInfo = order;
            // Set before the push, so an answer or a tick that comes later cannot open a second
            // page.
            me->opened_ = true;
            me->stopPolling();
            // money is left unset here, so PaySuccessViewController finds nothing in cash and
            // shows the payment as done without polling.
            if (order->Is_Coupon.value_or("") == "1") {
                auto result = PaySuccessViewController::create();
                result->merId = order->MerchantId.value_or("");
                result->storeName = order->MerchantsName.value_or("");
                result->coupon = order->Coupon;
                result->O2O_OrderNo = order->O2O_Order_Number.value_or("");
                result->payType = 2;
                result->orderType = "1";
                if (auto nav = me->navigationController()) nav->pushViewController(result, true);
                return;
            }
            me->confirmOrderPage();
        },
        BusyOptions{false});
}

// Relies on orderInfo, which the answer handler stores before calling.
void QRCodeEncoderViewController::confirmOrderPage() {
    auto confirm = ConfirmOrderViewController::create();
    confirm->orderInfo = orderInfo;
    confirm->pageType = true;
    if (auto nav = navigationController()) nav->pushViewController(confirm, true);
}
