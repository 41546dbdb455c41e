/*
 * Fits one picture to the screen's width inside a panel and lets it scroll when it is taller than
 * the panel. instance makes a panel that closes on a tap, and showWithImage sizes and fills it.
 * Neither puts it on screen, so the caller adds it to a view.
 */
#include "mall/guarantee/KXExpensiveExplainView.h"

#include "kit/MainScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

KXExpensiveExplainView::KXExpensiveExplainView(const gfx::Rect& frame) : ui::View(frame) {
    containView = ui::View::create(bounds());
    addSubview(containView);
    scrollView = ui::ScrollView::create(bounds());
    containView->addSubview(scrollView);
    contentView = ui::View::create(bounds());
    scrollView->addSubview(contentView);
    bannerView = ui::ImageView::create(gfx::Rect{});
    contentView->addSubview(bannerView);
    fakeLab = ui::Label::create();
    guiLab = ui::Label::create();
    shanLab = ui::Label::create();
}

std::shared_ptr<KXExpensiveExplainView> KXExpensiveExplainView::instance() {
    auto v = create(gfx::Rect{0, 0, 320, 500});
    auto tap = ui::TapGestureRecognizer::create();
    // The panel owns the recognizer, so a strong capture here would keep the panel alive.
    tap->addTarget(v, [weak = std::weak_ptr<KXExpensiveExplainView>(v)](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->dismiss();
    });
    v->addGestureRecognizer(tap);
    return v;
}

void KXExpensiveExplainView::showWithImage(const gfx::Image& image) {
    const double w = MainScreen::bounds().width();
    setFrame({0, 36, w, 500});
    containView->setFrame(bounds());
    scrollView->setFrame(containView->frame());
    // Without a picture the panel still takes its new frame, but banner and content stay as they
    // were.
    if (image.isNull()) return;
    const gfx::Size size = image.size();
    // A picture of no width gets height 0 instead of a division by zero. One of 750 by 1500 on a
    // 375 wide screen becomes 750 high and scrolls in the 500 high panel.
    const double h = size.width > 0 ? size.height / size.width * w : 0;
    bannerView->setFrame({0, 0, w, h});
    bannerView->setImage(image);
    contentView->setFrame({0, 0, w, h});
    scrollView->setContentSize({w, h});
}

void KXExpensiveExplainView::dismiss() { removeFromSuperview(); }
