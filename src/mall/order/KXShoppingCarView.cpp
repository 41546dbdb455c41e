/*
 * Keeps one floating cart button in a static slot and moves it to whichever window is key when a
 * screen asks for it. showWithDelegate records the screen, starts a count request and puts the
 * button in front; the reply arrives later and reaches the badge through setQuantity. Taps go to
 * the last recorded screen, held weakly. dismiss takes the button off the window but keeps the
 * instance, its count and its delegate, while reset drops the instance itself.
 */
#include "mall/order/KXShoppingCarView.h"

#include <algorithm>
#include <cmath>

#include "HttpKit/Cart/KXGetCartGoodsAmountRequest.h"
#include "core/Constants.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {
// Hands out the slot by reference so that callers can fill or empty it; it may be null, unlike the
// result of sharedView.
std::shared_ptr<KXShoppingCarView>& sharedSlot() {
    static std::shared_ptr<KXShoppingCarView> view;
    return view;
}
}  // namespace

KXShoppingCarView::KXShoppingCarView(const gfx::Rect& frame) : ui::View(frame) {}

const std::shared_ptr<KXShoppingCarView>& KXShoppingCarView::sharedView() {
    auto& view = sharedSlot();
    if (!view) {
        auto screen = MainScreen::bounds();
        // The bottom offset scales with the width: a 320 by 568 screen puts the top at 568 - 90 =
        // 478.
        view = std::make_shared<KXShoppingCarView>(gfx::Rect{5, screen.height() - screen.width() * 90 / 320, 50, 40});
        // Runs after make_shared rather than in the constructor, because it calls
        // shared_from_this, which needs a shared owner to exist.
        view->initWithDefualt();
    }
    return view;
}

void KXShoppingCarView::reset() {
    // The window holds its own reference, so emptying the slot alone would leave the old button on
    // screen.
    if (auto& view = sharedSlot()) view->removeFromSuperview();
    sharedSlot().reset();
}

void KXShoppingCarView::initWithDefualt() {
    testId = "shoppingCar";
    button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setFrame({0, 5, 35, 35});
    button->setImageForState(kitImage("shopping_car"), ui::ControlStateBit::Normal);
    button->testId = "shoppingCar.button";
    std::weak_ptr<KXShoppingCarView> weak = std::static_pointer_cast<KXShoppingCarView>(shared_from_this());
    button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->checkBuyCarEvent();
    });
    addSubview(button);
    badge = ui::Label::create(gfx::Rect{26, 0, 16, 16});
    badge->setBackgroundColor(gfx::Color::rgb255(255, 0, 0));
    badge->setCornerRadius(8);
    badge->setClipsToBounds(true);
    badge->setTextColor(gfx::Color::white());
    badge->setTextAlignment(gfx::TextAlignment::Center);
    // 11 points: the face's line is taller than the 16-point disc at larger sizes.
    badge->setFont(gfx::Font::system(11));
    badge->setHidden(true);
    // The badge covers the button's right edge, from 26 to 35, and must let taps there through to
    // it.
    badge->userInteractionEnabled = false;
    badge->testId = "shoppingCar.badge";
    addSubview(badge);
}

void KXShoppingCarView::showWithDelegate(const std::shared_ptr<KXBuyCarViewDelegate>& delegate) {
    if (!delegate) return;
    const auto& view = sharedView();
    view->delegate = delegate;
    view->updateQuantity();
    auto window = MainScreen::keyWindow();
    if (!window) return;
    // A button left in an earlier window joins this one.
    if (view->superview().get() != window.get()) {
        view->removeFromSuperview();
        window->addSubview(view);
    }
    window->bringSubviewToFront(view.get());
}

void KXShoppingCarView::dismiss() {
    // Looks at the slot directly, so that dismissing a button never shown doesn't create one.
    if (auto& view = sharedSlot(); view && view->superview()) view->removeFromSuperview();
}

void KXShoppingCarView::setQuantity(int64_t count) {
    // An unchanged count skips the layout. The starting values agree with this: quantity is 0 and
    // the badge is hidden.
    if (count == quantity) return;
    quantity = count;
    badge->setHidden(count == 0);
    if (count <= 0) return;
    badge->setText(std::to_string(count));
    // A disc for one or two digits; from three on a pill as long as the number, so 100 pieces and
    // more read whole.
    const double text = std::ceil(badge->sizeThatFits({0, 0}).width);
    // A text 14 wide or less keeps the 16-point disc. A text 20 wide gives a pill of 28, and the
    // view widens to 26 + 28 = 54 so that the pill stays inside it; a shorter number later brings
    // it back to 50.
    const double width = text <= 14 ? 16 : text + 8;
    badge->setFrame({26, 0, width, 16});
    const gfx::Rect f = frame();
    setFrame({f.x(), f.y(), std::max(50.0, 26 + width), f.height()});
}

void KXShoppingCarView::updateQuantity() {
    if (!fnd::UserDefaults::standard().boolean(kIsLogin)) return;
    auto request = KXGetCartGoodsAmountRequest::create();
    std::weak_ptr<KXShoppingCarView> weak = std::static_pointer_cast<KXShoppingCarView>(shared_from_this());
    request->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>& error) {
        // The reply may come after reset, so the view is held weakly. An error or a reply of
        // another type leaves the count as it was.
        auto self = weak.lock();
        if (!self || error) return;
        if (auto reply = result.as<KXGetCartGoodsAmountResponse>()) self->setQuantity(reply->amount);
    });
}

void KXShoppingCarView::checkBuyCarEvent() {
    // Once the screen that showed the button is gone, a tap does nothing.
    if (auto d = delegate.lock()) d->didCheckBuyCarList();
}
