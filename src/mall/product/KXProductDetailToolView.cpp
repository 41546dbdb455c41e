/*
 * Builds the bottom bar and passes its taps to a delegate. create constructs the bar and then
 * connects the four buttons, each to one delegate operation. The store and favourite buttons show
 * a picture above a title, an arrangement stackImageOverTitle works out from their current
 * content, so it runs again on each layout pass. setIsCollect changes that content by disabling
 * the favourite button and therefore asks for a new layout.
 */
#include "mall/product/KXProductDetailToolView.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXProductDetailToolView> KXProductDetailToolView::create(const gfx::Rect& frame) {
    auto bar = std::make_shared<KXProductDetailToolView>(frame);
    // Kept out of the constructor because connect() calls shared_from_this(), which works only
    // once a shared pointer owns the bar.
    bar->connect();
    return bar;
}

KXProductDetailToolView::KXProductDetailToolView(const gfx::Rect& frame) : ui::View(frame) {
    const double s = MainScreen::bounds().width() / 320;
    backgroundView = ui::ImageView::create(kitImage("store_bg_tab"));
    backgroundView->setFrame({0, 0, frame.width(), kHeight});
    backgroundView->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    addSubview(backgroundView);

    auto small = [&](double x, const char* title, const char* normal, const char* disabled, const char* id) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        // The width stays 72 points on every screen while the positions scale. On a screen 375
        // wide the favourite button starts at about 84, leaving a gap of some 12 points after the
        // store button.
        b->setFrame({x, 0, 72, kHeight});
        b->setTitleForState(title, ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::whiteLevel(0.4), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(12));
        b->setImageForState(kitImage(normal), ui::ControlStateBit::Normal);
        b->setImageForState(kitImage(disabled), ui::ControlStateBit::Disabled);
        b->testId = id;
        addSubview(b);
        return b;
    };
    storeBtn = small(0, "进店", "check_merchant_normal", "check_merchant_press", "productTool.store");
    collectBtn = small(s * 72, "收藏", "favorite_norml", "favorite_select", "productTool.collect");
    // The disabled state stands for "already collected": setIsCollect only switches the button's
    // state, and this title and the disabled picture follow from it.
    collectBtn->setTitleForState("已收藏", ui::ControlStateBit::Disabled);
    collectBtn->setTitleColorForState(gfx::Color::whiteLevel(0.4), ui::ControlStateBit::Disabled);

    auto big = [&](double x, const char* title, gfx::Color color, const char* id) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, 0, s * 88, kHeight});
        b->setTitleForState(title, ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(15));
        b->setBackgroundColor(color);
        b->testId = id;
        addSubview(b);
        return b;
    };
    // The columns are planned for a width of 320: 72 + 72 + 88 + 88. Scaled by s, buy now ends at
    // (232 + 88) * s, the screen's right edge.
    addBtn_ = big(s * 144, "加入购物车", gfx::Color::rgb255(235, 155, 40), "productTool.add");
    buyBtn = big(s * 232, "立即购买", gfx::Color::rgb255(216, 42, 46), "productTool.buy");
    stackImageOverTitle(*storeBtn);
    stackImageOverTitle(*collectBtn);
}

void KXProductDetailToolView::layoutSubviews() {
    ui::View::layoutSubviews();
    stackImageOverTitle(*storeBtn);
    stackImageOverTitle(*collectBtn);
}

void KXProductDetailToolView::stackImageOverTitle(ui::Button& b) {
    // The picture sits 4 points from the top and the title under it, both centred: the insets are
    // worked out from the button's side-by-side layout of the picture and the title it shows now.
    const gfx::Size size = b.bounds().size;
    const gfx::Size img = b.currentImage() ? b.currentImage().size() : gfx::Size{};
    // The label may still hold the title of the previous state, so it gets the current one before
    // it is measured; otherwise the insets would fit the wrong text.
    b.titleLabel()->setText(b.currentTitle());
    const gfx::Size title = b.titleLabel()->sizeThatFits({0, 0});
    // x0 is where the picture starts when picture and title stand side by side, centred; each
    // inset is the wanted position minus that one. For a 72 by 44 button, a 20 by 20 picture and a
    // 24 by 14 title, x0 is 14. The picture's insets are 4 - 12 = -8 and 26 - 14 = 12, the title's
    // 28 - 15 = 13 and 24 - 34 = -10, so the title ends 2 points above the bottom.
    const double x0 = (size.width - img.width - title.width) / 2;
    b.imageEdgeInsets = {4 - (size.height - img.height) / 2, (size.width - img.width) / 2 - x0, 0, 0};
    b.titleEdgeInsets = {size.height - 2 - title.height - (size.height - title.height) / 2,
                         (size.width - title.width) / 2 - (x0 + img.width), 0, 0};
    b.setNeedsLayout();
}

void KXProductDetailToolView::connect() {
    std::weak_ptr<KXProductDetailToolView> weak = std::static_pointer_cast<KXProductDetailToolView>(shared_from_this());
    // The operation is passed as a member pointer and called through the delegate, so the
    // delegate's own override runs. The delegate is looked up at tap time: it can be set after
    // create(), and a tap without one does nothing.
    auto wire = [&](const std::shared_ptr<ui::Button>& b, void (KXProductDetailToolViewDelegate::*op)()) {
        b->addAction(ui::ControlEvent::TouchUpInside, [weak, op](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate.lock()) ((*d).*op)();
        });
    };
    wire(storeBtn, &KXProductDetailToolViewDelegate::checkMoreProductWithStore);
    wire(collectBtn, &KXProductDetailToolViewDelegate::collectProduct);
    wire(addBtn_, &KXProductDetailToolViewDelegate::addToShoppingCar);
    wire(buyBtn, &KXProductDetailToolViewDelegate::buyNow);
}

void KXProductDetailToolView::setIsCollect(bool collect) {
    if (collect == isCollect_) return;
    isCollect_ = collect;
    collectBtn->setEnabled(!collect);
    // Disabling swaps in a title of another width, so the favourite button's insets must be worked
    // out again in layoutSubviews. Buy now has no picture to stack, so setIsCanBuy needs no such
    // step.
    setNeedsLayout();
}

void KXProductDetailToolView::setIsCanBuy(bool canBuy) {
    if (canBuy == isCanBuy_) return;
    isCanBuy_ = canBuy;
    buyBtn->setEnabled(canBuy);
}
