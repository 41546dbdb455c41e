/*
 * Builds the page for a successful transaction, with the amount paid, the coupons given and a
 * button back to the first screen. loadView makes two caption and value rows and viewDidLoad
 * writes the values, so order_amount and points have to be set before the view loads.
 */
#include "shops/KXTranscationSuccViewController.h"

#include "core/Money.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

void KXTranscationSuccViewController::loadView() {
    auto screen = MainScreen::bounds();
    double W = screen.width();
    auto v = ui::View::create(gfx::Rect{0, 0, W, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    auto head = ui::Label::create(gfx::Rect{20, 40, W - 40, 24});
    head->setFont(gfx::Font::boldSystem(18));
    head->setTextAlignment(gfx::TextAlignment::Center);
    head->setText("交易成功");
    v->addSubview(head);
    // Makes one row and returns only its value label; the caption needs no member, as its
    // superview holds it. The value column runs from 140 to W - 40: at W = 320 it is 140 wide and
    // ends at 280.
    auto row = [&](double y, const char* caption) {
        auto c = ui::Label::create(gfx::Rect{40, y, 100, 22});
        c->setFont(gfx::Font::system(15));
        c->setTextColor(gfx::Color::whiteLevel(0.4));
        c->setText(caption);
        v->addSubview(c);
        auto value = ui::Label::create(gfx::Rect{140, y, W - 180, 22});
        value->setFont(gfx::Font::system(15));
        value->setTextColor(gfx::Color::rgb255(161, 0, 0));
        value->setTextAlignment(gfx::TextAlignment::Right);
        value->userInteractionEnabled = false;
        v->addSubview(value);
        return value;
    };
    rmb = row(100, "支付金额");
    tebi = row(136, "获赠现金券");
    confirm = ui::Button::createWithType(ui::ButtonType::Custom);
    confirm->setFrame({20, 200, W - 40, 40});
    confirm->setTitleForState("完成", ui::ControlStateBit::Normal);
    v->addSubview(confirm);
}

void KXTranscationSuccViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("交易结果");
    // The amount as exact decimal text, without trailing zeros ("88.5元").
    rmb->setText(Money::leading(order_amount).plainText() + "元");
    // The points go through an integer, so the label shows whole coupons; missing points are
    // converted like an empty string.
    tebi->setText(fnd::format("%d现金券", fnd::intValue(points.value_or(""))));
    confirm->setBackgroundImageForState(kitImage("sm_success04").stretchable(5, 4), ui::ControlStateBit::Normal);
    confirm->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    auto weak = weakSelf<KXTranscationSuccViewController>();
    confirm->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->backToRootViewController();
    });
}

void KXTranscationSuccViewController::backToRootViewController() {
    // Goes to the root rather than back one step, so the screens that led to this result are left
    // too. Outside a navigation stack nothing happens.
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
