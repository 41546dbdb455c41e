/*
 * Shows the result of a submission as a white box on a dimmed overlay above the key window. Each
 * show method first stores its callback and then goes through addToKeyWindow(), which places the
 * view and registers it as an overlay. A tap or the overlay's own callback ends in dismiss(),
 * which runs dismissCallback and takes the view away. The timed variant removes the view by itself
 * and runs showCompletionHandler instead, without calling dismissCallback.
 */
#include "mall/guarantee/KXExpensiveResultView.h"

#include "platform/ca/Layer.h"
#include "platform/foundation/Queue.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

KXExpensiveResultView::KXExpensiveResultView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color{0, 0, 0, 0.4});
    alertBackground = ui::View::create(gfx::Rect{0, 0, 240, 150});
    alertBackground->setBackgroundColor(gfx::Color::white());
    alertBackground->layer()->setCornerRadius(8);
    alertBackground->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                        ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin;
    addSubview(alertBackground);
    alertView = ui::View::create(alertBackground->bounds());
    alertBackground->addSubview(alertView);
    icon = ui::ImageView::create(gfx::Rect{95, 22, 50, 50});
    alertView->addSubview(icon);
    resultLab = ui::Label::create(gfx::Rect{0, 84, 240, 24});
    resultLab->setFont(gfx::Font::system(17));
    resultLab->setTextColor(gfx::Color::whiteLevel(0.2));
    resultLab->setTextAlignment(gfx::TextAlignment::Center);
    alertView->addSubview(resultLab);
    descLab = ui::Label::create(gfx::Rect{10, 112, 220, 30});
    descLab->setFont(gfx::Font::system(13));
    descLab->setTextColor(gfx::Color::whiteLevel(0.5));
    descLab->setTextAlignment(gfx::TextAlignment::Center);
    descLab->setNumberOfLines(2);
    alertView->addSubview(descLab);
    // Gives the icon and the title their failure look, so a view shown before setSuccess(true)
    // reads "提交失败".
    setSuccess(false);
}

std::shared_ptr<KXExpensiveResultView> KXExpensiveResultView::instance() {
    auto v = create(gfx::Rect{0, 0, 320, 568});
    auto tap = ui::TapGestureRecognizer::create();
    // The tap is wired here because the constructor has no shared pointer to itself yet. The view
    // holds the recognizer, so a strong capture would keep the two alive in a circle.
    tap->addTarget(v, [weak = std::weak_ptr<KXExpensiveResultView>(v)](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->dismiss();
    });
    v->addGestureRecognizer(tap);
    return v;
}

void KXExpensiveResultView::setSuccess(bool success) {
    success_ = success;
    icon->setImage(gfx::imageNamed(success ? "g_success_ok" : "g_success_no"));
    resultLab->setText(success ? "提交成功" : "提交失败");
}

void KXExpensiveResultView::setDesc(const std::optional<std::string>& desc) {
    desc_ = desc;
    descLab->setText(desc.value_or(""));
}

void KXExpensiveResultView::addToKeyWindow() {
    // A view that is already up stays where it is: a second show call then only replaces the
    // stored callback.
    if (superview()) return;
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    setFrame(window->bounds());
    const gfx::Rect b = bounds();
    // Centres the box in the real window: at 320 by 568 it lands at x 40, y 209.
    alertBackground->setFrame({(b.width() - 240) / 2, (b.height() - 150) / 2, 240, 150});
    window->addSubview(self<KXExpensiveResultView>());
    ui::addOverlayToShownScreen(self<KXExpensiveResultView>(), [weak = weakSelf<KXExpensiveResultView>()] {
        if (auto s = weak.lock()) s->dismiss();
    });
}

void KXExpensiveResultView::show() { showWithCallback(nullptr); }

void KXExpensiveResultView::showWithCallback(std::function<void()> callback) {
    dismissCallback = std::move(callback);
    addToKeyWindow();
}

void KXExpensiveResultView::showWithDurationCompletionHanlder(double seconds, std::function<void()> handler) {
    showCompletionHandler = std::move(handler);
    addToKeyWindow();
    // The schedule keeps the view, so the handler runs when the time is up even after a tap.
    fnd::Queue::main().after(seconds, [keep = self<KXExpensiveResultView>()] {
        if (keep->showCompletionHandler) keep->showCompletionHandler();
        keep->removeFromSuperview();
    });
}

void KXExpensiveResultView::dismiss() {
    // The callback or the removal may drop the last other owner, so this reference keeps the view
    // alive to the end of the method.
    auto keep = self<KXExpensiveResultView>();
    if (dismissCallback) dismissCallback();
    removeFromSuperview();
}
