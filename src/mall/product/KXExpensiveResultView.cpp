/*
 * Dims the screen and shows a white box with an icon, a title and a short description for a set
 * time. Callers choose the outcome with setSuccess and the text with setDesc, then call
 * showWithDuration, which attaches the view to the key window and starts the timer.
 */
#include "mall/product/KXExpensiveResultView.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Queue.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

// Every call makes a new view, so two notices share no state.
std::shared_ptr<KXExpensiveResultView> KXExpensiveResultView::instance() { return create(); }

KXExpensiveResultView::KXExpensiveResultView() : ui::View(MainScreen::bounds()) {
    setBackgroundColor(gfx::Color::whiteLevel(0, 0.6));
    const double w = bounds().width();
    // The box is centred across but sits 10 points above the middle: on a 480-high screen it spans
    // 150 to 310, with its centre at 230.
    auto box = ui::View::create(gfx::Rect{(w - 240) / 2, bounds().height() / 2 - 90, 240, 160});
    box->setBackgroundColor(gfx::Color::white());
    box->setCornerRadius(6);
    // With all four margins flexible, the box keeps its relative place when showWithDuration
    // resizes the view to the window.
    box->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                            ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin;
    addSubview(box);
    icon_ = ui::ImageView::create(gfx::Rect{96, 18, 48, 48});
    box->addSubview(icon_);
    titleLabel = ui::Label::create(gfx::Rect{10, 76, 220, 24});
    titleLabel->setFont(gfx::Font::boldSystem(17));
    titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    box->addSubview(titleLabel);
    descLabel = ui::Label::create(gfx::Rect{10, 106, 220, 40});
    descLabel->setFont(gfx::Font::system(13));
    descLabel->setTextColor(gfx::Color::fromHex("888888"));
    descLabel->setTextAlignment(gfx::TextAlignment::Center);
    descLabel->setNumberOfLines(2);
    box->addSubview(descLabel);
    // Must stay last, since setSuccess uses icon_ and titleLabel; a notice whose outcome is never
    // set reads as a success.
    setSuccess(true);
}

void KXExpensiveResultView::setSuccess(bool success) {
    icon_->setImage(kitImage(success ? "g_success_ok" : "g_success_no"));
    titleLabel->setText(success ? "提交成功" : "提交失败");
}

void KXExpensiveResultView::setDesc(const std::string& text) { descLabel->setText(text); }

void KXExpensiveResultView::showWithDuration(double seconds, std::function<void()> done) {
    done_ = std::move(done);
    if (!superview()) {
        if (auto window = MainScreen::keyWindow()) {
            setFrame(window->bounds());
            window->addSubview(self<ui::View>());
        }
        // The view owns the recogniser, so the tap handler holds it weakly to avoid a cycle.
        auto weak = weakSelf<KXExpensiveResultView>();
        addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->removeFromSuperview();
        }));
    }
    // Held strongly on purpose: after a tap has removed the view, this reference keeps it and
    // done_ alive until the timer fires.
    auto me = self<KXExpensiveResultView>();
    fnd::Queue::main().after(seconds, [me] {
        if (me->done_) me->done_();
        me->removeFromSuperview();
    });
}
