/*
 * Shows one app-wide loading indicator with a spinning ring and a logo that fills from below.
 * Shows and dismissals are counted, and doShowAndDismiss turns the counts into a fade in or a fade
 * out. Each fade takes a new phase number, and a completion whose number is out of date does
 * nothing, so the latest fade decides the state. The counts do not nest: after several shows, one
 * dismissal starts the hiding.
 */
#include "kit/loading/KXLoadHubView.h"

#include <cfloat>

#include "core/views/MainScreen.h"
#include "platform/ca/Animation.h"
#include "platform/ca/Layer.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace {
// Returned by reference so that reset can empty the slot; the next sharedView call then makes a
// new view with the screen bounds of that moment.
std::shared_ptr<KXLoadHubView>& hubInstance() {
    static std::shared_ptr<KXLoadHubView> hub;
    return hub;
}
constexpr double kHubFade = 0.4;
}  // namespace

KXLoadHubView::KXLoadHubView(const gfx::Rect& frame) : ui::View(frame) {
    // Touches pass through to the screen underneath while the indicator is up.
    userInteractionEnabled = false;
    setBackgroundColor(std::nullopt);
    setAlpha(1);
    setup();
}

KXLoadHubView::~KXLoadHubView() { stopTimer(); }

void KXLoadHubView::setup() {
    auto b = bounds();
    logoDisable_ = ui::ImageView::create(gfx::Rect{0, 0, 40, 40});
    logoDisable_->setImage(gfx::imageNamed("load_hub_disable"));
    logoDisable_->setContentMode(ui::ContentMode::ScaleAspectFit);
    logoDisable_->setCenter(b.center());
    addSubview(logoDisable_);

    auto d = logoDisable_->frame();
    // Covers the bottom quarter of the 40-point logo. With the picture anchored at the bottom left
    // and clipped, a taller frame uncovers more of it without scaling it.
    logoFull_ = ui::ImageView::create(gfx::Rect{d.x(), d.y() + 30, 40, 10});
    logoFull_->setImage(gfx::imageNamed("load_hub_light"));
    logoFull_->setContentMode(ui::ContentMode::BottomLeft);
    logoFull_->setClipsToBounds(true);
    addSubview(logoFull_);

    auto ring = gfx::imageNamed("load_hub_around");
    loadView_ = ui::ImageView::create(gfx::Rect{{0, 0}, ring.size()});
    loadView_->setImage(ring);
    loadView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    loadView_->setCenter(b.center());
    addSubview(loadView_);
}

std::shared_ptr<KXLoadHubView> KXLoadHubView::sharedView() {
    auto& hub = hubInstance();
    if (!hub) hub = std::make_shared<KXLoadHubView>(mainScreenBounds());
    return hub;
}

void KXLoadHubView::show() { sharedView()->showWithAnimation(); }
void KXLoadHubView::dismiss() { sharedView()->dismissWithAnimation(); }

// Does not create the view just to ask. The answer stays true during a fade out, until that fade
// has completed.
bool KXLoadHubView::isShowing() {
    auto& hub = hubInstance();
    return hub && hub->isShow;
}

void KXLoadHubView::reset() {
    auto& hub = hubInstance();
    if (!hub) return;
    // Outdates the completions of running fades before the view is torn down.
    hub->phase_++;
    hub->loadView_->removeAllAnimations();
    hub->removeAllAnimations();
    hub->leave();
    hub.reset();
}

void KXLoadHubView::showWithAnimation() {
    showCount++;
    doShowAndDismiss();
}

void KXLoadHubView::dismissWithAnimation() {
    // Nothing up and nothing pending: a stray dismissal is dropped instead of
    // being kept to hide the next show.
    if (!isShow && showCount <= 0) return;
    dismissCount++;
    doShowAndDismiss();
}

void KXLoadHubView::doShowAndDismiss() {
    if (showCount >= 1) {
        if (isShow) {
            // A show while hiding brings the indicator back rather than being lost.
            if (hiding_) fadeIn(true);
            // Uses up a show that needs no new fade. Each pass lowers the count by one, so the
            // recursion ends, and a waiting dismissal is then handled at once, even in the middle
            // of the fade in.
            showCount--;
            doShowAndDismiss();
            return;
        }
        isShow = true;
        if (!superview())
            if (auto w = ui::Application::shared().keyWindow()) w->addSubview(self<KXLoadHubView>());
        auto spin = ca::BasicAnimation::create("transform.rotation.z");
        spin->fromValue = ca::AnimValue{0.0};
        spin->toValue = ca::AnimValue{static_cast<double>(FLT_MAX)};
        // Covering FLT_MAX radians in FLT_MAX / 5 seconds means 5 radians a second, about 1.26
        // seconds a turn. It has no practical end, so hiding and reset remove it explicitly.
        spin->duration = FLT_MAX / 5.0;
        spin->removedOnCompletion = true;
        loadView_->layer()->addAnimation(spin, "rotation");
        fadeIn(false);
    } else if (dismissCount != 0) {
        hiding_ = true;
        uint64_t phase = ++phase_;
        std::weak_ptr<KXLoadHubView> weak = self<KXLoadHubView>();
        ui::View::animate(
            kHubFade, [this] { setAlpha(0); },
            [weak, phase](bool finished) {
                auto hub = weak.lock();
                if (!hub || !finished || phase != hub->phase_) return;
                hub->loadView_->removeAllAnimations();
                hub->leave();
                // Clears the whole count, so several dismissals during one showing do not carry
                // over to the next.
                hub->dismissCount = 0;
                hub->isShow = false;
                hub->hiding_ = false;
            });
    }
}

void KXLoadHubView::fadeIn(bool afterHiding) {
    hiding_ = false;
    // The show that interrupts the hiding cancels the dismissals behind it; otherwise
    // doShowAndDismiss would start hiding again straight away.
    if (afterHiding) dismissCount = 0;
    uint64_t phase = ++phase_;
    std::weak_ptr<KXLoadHubView> weak = self<KXLoadHubView>();
    ui::View::animate(
        kHubFade, [this] { setAlpha(1); },
        [weak, phase, afterHiding](bool finished) {
            auto hub = weak.lock();
            if (!hub || !finished || phase != hub->phase_) return;
            if (afterHiding) {
                // The timer may be missing here: a dismissal during the first fade in outdates the
                // completion that would have started it.
                if (!hub->timer_) hub->start();
                return;
            }
            // Never below zero: a late completion must not absorb a later show.
            if (hub->showCount > 0) hub->showCount--;
            hub->doShowAndDismiss();
            hub->start();
        });
}

void KXLoadHubView::start() {
    // Keeps a single timer running, since two would fill the logo at double speed.
    stopTimer();
    std::weak_ptr<KXLoadHubView> weak = self<KXLoadHubView>();
    timer_ = fnd::Timer::scheduled(0.2, true, [weak](fnd::Timer&) {
        if (auto hub = weak.lock()) hub->updateLoadAnimation();
    });
}

// Each tick adds 4 to the height and takes 4 from y, which keeps the bottom edge still. The height
// goes 10, 14 and so on to 38; the next value, 42, exceeds 40 and is cut to the full logo, and the
// tick after that returns to 10. A cycle is nine ticks, or 1.8 seconds.
void KXLoadHubView::updateLoadAnimation() {
    auto f = logoFull_->frame();
    auto d = logoDisable_->frame();
    if (f.height() < d.height()) {
        double h = f.height() + 4;
        if (h > d.height()) {
            f.size.height = d.height();
            f.origin.y = d.y();
        } else {
            f.size.height = h;
            f.origin.y = f.y() - 4;
        }
    } else {
        f.origin.y = d.y() + 30;
        f.size.height = 10;
    }
    logoFull_->setFrame(f);
}

void KXLoadHubView::leave() {
    removeFromSuperview();
    stopTimer();
}

// Does nothing harmful when no timer exists, so the destructor, leave and start can call it in any
// state.
void KXLoadHubView::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}
