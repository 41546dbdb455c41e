/*
 * Shows an order's ticket code on a white card over the key window and saves it to the photo
 * album. create builds the subviews, layoutSubviews scales them to the screen width, and setText
 * and show fill them from travelOrderInfo. That order has to be set before either is called, and
 * since show does not call setText, the caller needs both. The download button takes the image
 * already on the card, resizes and encodes it, and the album's reply ends in an alert.
 */
#include "local/travel/TravelQRView.h"

#include "kit/MainScreen.h"
#include "local/common/HexColor.h"
#include "local/travel/TicketCode.h"
#include "platform/gfx/Context.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {
std::shared_ptr<ui::Label> qrLabel(double size, const char* colour) {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(size));
    l->setTextColor(colorFromHexText(colour));
    l->setTextAlignment(gfx::TextAlignment::Center);
    return l;
}
}  // namespace

// The constructor leaves bgView and the labels null while layoutSubviews uses them unchecked, so
// an instance that gets laid out has to come from create.
TravelQRView::TravelQRView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<TravelQRView> TravelQRView::create(const gfx::Rect& frame) {
    auto v = std::make_shared<TravelQRView>(frame);
    // The backdrop starts fully clear so that show has something to fade in from.
    v->setBackgroundColor(gfx::Color::black().withAlpha(0));
    v->testId = "travelQR";
    v->bgView = ui::View::create();
    v->bgView->setBackgroundColor(gfx::Color::white());
    v->addSubview(v->bgView);
    v->titleLabel = qrLabel(17, "b80000");
    v->subTitleLabel = qrLabel(14, "343434");
    v->imageView = ui::ImageView::create();
    v->imageView->setBackgroundColor(gfx::Color::rgb255(255, 0, 0));
    v->imageView->testId = "travelQR.code";
    v->tiketNameLabel = qrLabel(15, "343434");
    v->tiketNameLabel->setNumberOfLines(2);
    v->priceLabel = qrLabel(17, "b80000");
    v->desLabel = qrLabel(14, "343434");
    auto download = ui::Button::createWithType(ui::ButtonType::Custom);
    download->setTitleForState(std::string("下载订单二维码"), ui::ControlStateBit::Normal);
    download->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    download->setFont(gfx::Font::system(15));
    download->setBackgroundImageForState(gfx::Image::filled({1, 1}, colorFromHexText("b80000")),
                                         ui::ControlStateBit::Normal);
    download->addTarget(v, &TravelQRView::downloadBtnAction, ui::ControlEvent::TouchUpInside);
    v->downloadButton = download;
    for (auto s : std::initializer_list<std::shared_ptr<ui::View>>{
             v->titleLabel, v->subTitleLabel, v->imageView, v->tiketNameLabel, v->priceLabel, v->desLabel, download})
        v->bgView->addSubview(s);
    // A tap anywhere but on the download button takes the code away.
    auto tapCatcher = ui::Button::createWithType(ui::ButtonType::Custom);
    tapCatcher->testId = "travelQR.backdrop";
    // The button is a subview of v, so a handler holding v strongly would form a cycle and the
    // view would never be freed.
    std::weak_ptr<TravelQRView> weak = v;
    tapCatcher->addTarget(
        std::weak_ptr<void>(v),
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->tapAction();
        },
        ui::ControlEvent::TouchUpInside);
    // Index 0 matters twice: the catcher stays below the card, and layoutSubviews finds it as the
    // first subview to stretch it over the whole view.
    v->insertSubviewAt(tapCatcher, 0);
    auto cardCatcher = ui::Button::createWithType(ui::ButtonType::Custom);
    cardCatcher->addTarget(
        std::weak_ptr<void>(v),
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->tapAction();
        },
        ui::ControlEvent::TouchUpInside);
    // The card would keep taps from reaching the backdrop's catcher, so it has its own, again at
    // index 0 where layoutSubviews looks for it. The download button was added earlier and so
    // stays above it.
    v->bgView->insertSubviewAt(cardCatcher, 0);
    // The catchers lie under everything; the labels and the code let touches through to them.
    for (auto s : std::initializer_list<std::shared_ptr<ui::View>>{v->titleLabel, v->subTitleLabel, v->imageView,
                                                                   v->tiketNameLabel, v->priceLabel, v->desLabel})
        s->userInteractionEnabled = false;
    return v;
}

// Sizes are drawn for a screen 375 wide and the gaps scale with it, while label heights stay
// fixed. At W = 375 the card is 300 by 450: title at 28, hint at 60, code from 85 to 300, name to
// 340, amount from 348 to 370, and the button fills the last 44 points from 406.
void TravelQRView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double W = MainScreen::bounds().width();
    const auto b = bounds();
    const double cw = W * 300 / 375, ch = W * 450 / 375;
    bgView->setFrame({(b.width() - cw) / 2, (b.height() - ch) / 2, cw, ch});
    if (auto catcher = subviews().empty() ? nullptr : subviews().front()) catcher->setFrame(b);
    if (!bgView->subviews().empty()) bgView->subviews().front()->setFrame(bgView->bounds());
    double y = W * 28 / 375;
    titleLabel->setFrame({0, y, cw, 22});
    y += 22 + W * 10 / 375;
    subTitleLabel->setFrame({0, y, cw, 18});
    y += 18 + W * 7 / 375;
    const double side = W * 215 / 375;
    imageView->setFrame({(cw - side) / 2, y, side, side});
    y += side;
    tiketNameLabel->setFrame({10, y, cw - 20, 40});
    // The name label is 40 high for two lines; taking 12 off the scaled gap draws the amount
    // closer to it.
    y += 40 + W * 20 / 375 - 12;
    priceLabel->setFrame({0, y, cw, 22});
    y += 22 + W * 10 / 375;
    desLabel->setFrame({0, y, cw, 0});
    const double bh = W * 44 / 375;
    downloadButton->setFrame({0, ch - bh, cw, bh});
}

// The two fixed lines are written even without an order. amountOf only decides which parts appear;
// the text itself uses the strings as received. Price "12.5" with coupon "30" reads "￥12.5 +
// 30现金券", and a zero price leaves "30现金券".
void TravelQRView::setText() {
    titleLabel->setText("订单二维码");
    subTitleLabel->setText("（请出示该二维码以供验票）");
    if (!travelOrderInfo) return;
    const auto& o = *travelOrderInfo;
    tiketNameLabel->setText(o.touristName.value_or("") + o.ticketName.value_or(""));
    const bool money = !travel::amountOf(o.price).isZero(), coupons = !travel::amountOf(o.coupon).isZero();
    if (money && coupons)
        priceLabel->setText("￥" + o.price.value_or("") + " + " + o.coupon.value_or("") + "现金券");
    else if (money)
        priceLabel->setText("￥" + o.price.value_or(""));
    else if (coupons)
        priceLabel->setText(o.coupon.value_or("") + "现金券");
}

// The superview check keeps a repeated call from adding the view twice. The code image is made on
// every call, so it follows the order set at that moment.
void TravelQRView::show() {
    if (!superview()) {
        setFrame(MainScreen::bounds());
        if (auto window = MainScreen::keyWindow()) window->addSubview(self<TravelQRView>());
    }
    std::weak_ptr<TravelQRView> weak = std::static_pointer_cast<TravelQRView>(shared_from_this());
    ui::View::animate(0.3, [weak] {
        if (auto me = weak.lock()) {
            me->setBackgroundColor(gfx::Color::black().withAlpha(0.7));
            me->bgView->setBackgroundColor(gfx::Color::white());
        }
    });
    creatQRCodeImage();
}

void TravelQRView::creatQRCodeImage() {
    if (!travelOrderInfo) return;
    // The size asked for is twice the 215 points the code takes on a screen 375 wide.
    imageView->setImage(travel::ticketCodeImage(
        travel::ticketCodeText(travelOrderInfo->tId.value_or(""), travelOrderInfo->merId.value_or("")), 215 * 2,
        travel::kOrderCodeQuietModules));
}

void TravelQRView::dismiss() {
    // Back to clear, so that a later show of the same view fades in again.
    setBackgroundColor(gfx::Color::black().withAlpha(0));
    removeFromSuperview();
}

void TravelQRView::tapAction() { dismiss(); }

gfx::Image TravelQRView::reSizeImage(const gfx::Image& image, gfx::Size size) { return image.scaledTo(size, 1); }

// The code is square, so a square target of 600 by 600 does not distort it. What gets saved is
// whatever image the card holds at the time of the tap.
void TravelQRView::downloadBtnAction(ui::Control&) { saveImageToPhotos(reSizeImage(imageView->image(), {600, 600})); }

void TravelQRView::saveImageToPhotos(const gfx::Image& image) {
    // A null image or a failed encoding becomes empty data and still goes to the album, so the
    // result arrives through the same callback.
    auto png = image.isNull() ? std::nullopt : image.encodePNG();
    // Held weakly, so a save in progress does not keep a closed card alive.
    std::weak_ptr<TravelQRView> weak = std::static_pointer_cast<TravelQRView>(shared_from_this());
    sdk::PhotoAlbum::shared().save(
        travel::kTicketAlbum, png.value_or(""), [weak](const std::optional<fnd::Error>& error) {
            // Told even when the pop-up was closed meanwhile.
            if (auto me = weak.lock())
                me->imageDidFinishSavingWithError(error);
            else
                ui::AlertView::createWith("温馨提示", error ? "保存二维码失败" : "保存二维码成功", {},
                                          std::string("确定"))
                    ->show();
        });
}

void TravelQRView::imageDidFinishSavingWithError(const std::optional<fnd::Error>& error) {
    // The same two texts stand in the fallback of saveImageToPhotos; change them together.
    ui::AlertView::createWith("温馨提示", error ? "保存二维码失败" : "保存二维码成功", {}, std::string("确定"))->show();
}
