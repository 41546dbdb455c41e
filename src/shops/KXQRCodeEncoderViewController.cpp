/*
 * Shows the signed-in member's data as a QR picture for a merchant to scan. loadView creates the
 * view for the picture, then viewDidLoad calls updateQRCode, which asks createQRCodeString for the
 * text and draws it. When the member record is incomplete an alert appears instead, and its second
 * button leads to sign-in. The button at the bottom opens the list of partner shops and exists
 * only if showBottom was set before the view loaded.
 */
#include "shops/KXQRCodeEncoderViewController.h"

#include <algorithm>
#include <cmath>

#include "core/KXUserInfo.h"
#include "core/StringAddition.h"
#include "kit/AppShell.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Crypto.h"
#include "platform/gfx/QRCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shops/KXAroundMallListViewController.h"

KXQRCodeEncoderViewController::KXQRCodeEncoderViewController() { setTitle("我的二维码 "); }

// Card number and mobile number are required, while an empty name is simply left out. The fields
// keep a fixed order: number 1 and phone 2 without a name give "vantoria&card_no=1&phone_no=2"
// before the Base64 step.
std::optional<std::string> KXQRCodeEncoderViewController::createQRCodeString() {
    auto user = KXUserInfo::getUserInfo();
    if (!user || !fnd::hasLength(user->number)) return std::nullopt;
    if (!fnd::hasLength(user->mobilePhone)) return std::nullopt;
    std::string text = "vantoria";
    if (fnd::hasLength(user->realName)) text += "&name=" + codeFieldValue(*user->realName);
    text += "&card_no=" + codeFieldValue(*user->number);
    text += "&phone_no=" + codeFieldValue(*user->mobilePhone);
    return fnd::crypto::base64Encode(text);
}

void KXQRCodeEncoderViewController::loadView() {
    auto screen = MainScreen::bounds();
    double W = screen.width(), H = screen.height() - 64, s = W / 320;
    auto v = ui::View::create(gfx::Rect{0, 0, W, H});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    // On a 320 by 568 screen H is 504 and s is 1, so the code runs from y 38 to 338.
    QRImageView = ui::ImageView::create(gfx::Rect{10 * s, ((H - 300) / 2 - 64) * s, 300 * s, 300 * s});
    QRImageView->setBackgroundColor(gfx::Color::black());
    QRImageView->testId = "member-code";
    v->addSubview(QRImageView);
    const gfx::Color grey = gfx::Color::rgb255(101, 101, 99);
    // Below the code: on a 568-point screen the drawn position would overlap its last rows.
    double firstY = std::max(((H - 210) / 2 + 240 - 64) * s, QRImageView->frame().maxY() + 8 * s);
    // On that 568-point screen the drawn position gives 323 and the code's end plus 8 gives 346,
    // so the text starts at 346.
    auto first = ui::Label::create(gfx::Rect{55 * s, firstY, 210 * s, 18 * s});
    first->setFont(gfx::Font::system(16));
    first->setTextAlignment(gfx::TextAlignment::Center);
    first->setTextColor(grey);
    first->setText("请将此二维码提供给商户扫描");
    v->addSubview(first);
    auto second = ui::Label::create(gfx::Rect{52 * s, firstY + 40 * s, 210 * s, 18 * s});
    second->setFont(gfx::Font::system(14));
    second->setTextAlignment(gfx::TextAlignment::Center);
    second->setTextColor(grey);
    second->setText("＊该功能目前在部分城市试运营");
    v->addSubview(second);
    // Without the link bottomButton stays null, so code that uses it has to check first.
    if (!showBottom) return;
    bottomButton = ui::Button::createWithType(ui::ButtonType::Custom);
    bottomButton->setFrame({0, H - 64, W, 64});
    auto bg = kitImage("qr_nav_bg_128").stretchable(2, 0);
    bottomButton->setBackgroundImageForState(bg, ui::ControlStateBit::Normal);
    bottomButton->setBackgroundImageForState(bg, ui::ControlStateBit::Highlighted);
    bottomButton->setTitleForState("查看合作商户", ui::ControlStateBit::Normal);
    // The screen keeps the button and the button keeps this action; a strong pointer here would
    // close a cycle and the screen would never be freed.
    auto weak = weakSelf<KXQRCodeEncoderViewController>();
    bottomButton->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->checkAroundBusinessInfo();
    });
    v->addSubview(bottomButton);
}

void KXQRCodeEncoderViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    updateQRCode();
}

void KXQRCodeEncoderViewController::updateQRCode() {
    auto text = createQRCodeString();
    if (!text) {
        ui::AlertView::createWith("提醒", "用户登录信息不完整，请重新登录", weakSelf<KXQRCodeEncoderViewController>(),
                                  "取消", {"重新登录"})
            ->show();
        return;
    }
    // The side is cut to a whole number: a 375-point screen gives a frame of 351.5625, and the
    // code is drawn at 351.
    int side = static_cast<int>(std::trunc(QRImageView->frame().width()));
    auto image = gfx::qrCodeImage(*text, side, gfx::QRLevel::L);
    if (!image) return;  // nothing drawn, nothing said
    QRImageView->setImage(*image);
    auto b = QRImageView->bounds();
    iconView = ui::ImageView::create(gfx::Rect{b.width() / 2 - 27, b.height() / 2 - 27, 56, 56});
    iconView->setImage(kitImage("QR_icon"));
    QRImageView->addSubview(iconView);
}

void KXQRCodeEncoderViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // "重新登录"; the page keeps its state underneath and is not redrawn.
    if (index == 1) AppShell::shared().loadLoginView();
}

void KXQRCodeEncoderViewController::checkAroundBusinessInfo() {
    if (auto nav = navigationController()) nav->pushViewController(KXAroundMallListViewController::create(), true);
}
