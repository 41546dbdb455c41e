/*
 * Shows a product's QR code on a card over a dimmed full screen. The product id is turned into a
 * short text, that text into Base64 and the result into an image each time show() runs, so
 * productId has to be set before it. instanceView() adds the tap that closes the pop-up; the tap
 * and the overlay's callback both end in dismiss().
 */
#include "mall/product/KXProductQrcodeView.h"

#include "mall/product/PopupFade.h"

#include <cmath>

#include "kit/MainScreen.h"
#include "platform/foundation/Crypto.h"
#include "platform/gfx/QRCode.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

std::string productQRText(const std::string& productId) { return "vantoria&type=1&product_id=" + productId; }

std::string productQRPayload(const std::string& productId) {
    return fnd::crypto::base64Encode(productQRText(productId));
}

std::shared_ptr<ui::ImageView> loadQrcodePopupLayout(ui::View& view) {
    const gfx::Rect screen = MainScreen::bounds();
    view.setBackgroundColor(gfx::Color::whiteLevel(0, 0.6));
    // The code takes 70% of the screen's width, rounded down to whole points. On a 320 by 568
    // screen side is 224, so the card is 254 by 294 and sits at (33, 137).
    const double side = std::floor(screen.width() * 0.7);
    auto card = ui::View::create(
        gfx::Rect{(screen.width() - side - 30) / 2, (screen.height() - side - 70) / 2, side + 30, side + 70});
    card->setBackgroundColor(gfx::Color::white());
    card->setCornerRadius(8);
    view.addSubview(card);
    auto imageView = ui::ImageView::create(gfx::Rect{15, 15, side, side});
    card->addSubview(imageView);
    auto caption = ui::Label::create(gfx::Rect{0, side + 25, side + 30, 30});
    caption->setText("扫一扫二维码，查看商品详情");
    caption->setFont(gfx::Font::system(14));
    caption->setTextColor(gfx::Color::whiteLevel(0.4));
    caption->setTextAlignment(gfx::TextAlignment::Center);
    card->addSubview(caption);
    return imageView;
}

KXProductQrcodeView::KXProductQrcodeView() : ui::View(MainScreen::bounds()) {
    testId = "productQrcode";
    qrcodeImageV = loadQrcodePopupLayout(*this);
}

std::shared_ptr<KXProductQrcodeView> KXProductQrcodeView::instanceView() {
    auto v = std::make_shared<KXProductQrcodeView>();
    auto weak = v->weakSelf<KXProductQrcodeView>();
    auto tap = ui::TapGestureRecognizer::create();
    // The view holds the recognizer and with it this closure, so a strong pointer here would keep
    // the view alive.
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->tapAction();
    });
    v->addGestureRecognizer(tap);
    return v;
}

void KXProductQrcodeView::show() {
    // A second call while the pop-up is on screen does not add it again, but still restarts the
    // fade and redraws the code.
    if (!superview()) {
        setFrame(MainScreen::bounds());
        if (auto w = MainScreen::keyWindow()) w->addSubview(self<View>());
        ui::addOverlayToShownScreen(self<View>(), [weak = weakSelf<KXProductQrcodeView>()] {
            if (auto s = weak.lock()) s->dismiss();
        });
    }
    setAlpha(0);
    auto weak = weakSelf<KXProductQrcodeView>();
    ui::View::animate(0.3, [weak] {
        if (auto s = weak.lock()) s->setAlpha(1);
    });
    const int side = static_cast<int>(qrcodeImageV->frame().width());
    // A missing id is encoded as an empty one. If no image can be made, the former code is
    // cleared, so it cannot stand for another product.
    if (auto image = gfx::qrCodeImage(productQRPayload(productId.value_or("")), side))
        qrcodeImageV->setImage(*image);
    else
        qrcodeImageV->setImage(gfx::Image());
}

void KXProductQrcodeView::dismiss() { fadeOutAndRemove(self<KXProductQrcodeView>()); }

void KXProductQrcodeView::tapAction() { dismiss(); }
