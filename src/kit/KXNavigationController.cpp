/*
 * Runs a navigation stack in which a drag to the right uncovers a screenshot of the screen below
 * and pops once it has gone far enough. A push stores a shot of the current view in
 * screenShotsList and a pop removes shots from the end, so the last one belongs to the screen just
 * under the top. The pan handler moves the controller's whole view over backgroundView, a sibling
 * beneath it that holds the shot and a black mask, and finishes through popViewController. Pushes
 * and pops also release and restore the screens' downloaded pictures.
 */
#include "kit/KXNavigationController.h"

#include "core/views/ControlCommon.h"
#include "kit/KitImages.h"

#include <algorithm>
#include <functional>
#include <string>

#include "kit/DragBackScrollView.h"
#include "kit/KXCustomNavItemViewController.h"
#include "kit/MainScreen.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/FontPages.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {
// Screens popped let go of the pictures the loader gave them once the pop is done (one pushed again
// takes them back), and, on the loop's next turn, when the transition no longer holds the screens,
// the named pictures nothing shows any more go too.
ui::NavigationController::Completion lettingPicturesGo(const std::vector<std::shared_ptr<ui::ViewController>>& popped,
                                                       ui::NavigationController::Completion completion) {
    // Held weakly so that a completion still waiting does not keep popped screens alive; one
    // already gone is skipped.
    std::vector<std::weak_ptr<ui::ViewController>> screens(popped.begin(), popped.end());
    return [screens = std::move(screens), completion = std::move(completion)] {
        for (const auto& weak : screens)
            if (auto vc = weak.lock(); vc && vc->isViewLoaded()) ui::ImageLoader::shared().releasePictures(*vc->view());
        fnd::RunLoop::main().post([] { gfx::ImageCatalog::shared().trimUnheld(); });
        if (completion) completion();
    };
}
}  // namespace

KXNavigationController::KXNavigationController() {
    screenShotsList.reserve(2);
    // The app's bar look holds for the whole process from its first navigation controller on.
    static const bool installed = (installBarAppearance(), true);
    (void)installed;
}

KXNavigationController::~KXNavigationController() {
    // The background lives in the superview of this controller's view, so it would stay there
    // after the controller is gone.
    if (backgroundView) backgroundView->removeFromSuperview();
}

std::shared_ptr<KXNavigationController> KXNavigationController::createWithRootViewController(
    const std::shared_ptr<ui::ViewController>& root) {
    return ui::NavigationController::createWithRoot<KXNavigationController>(root);
}

void KXNavigationController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    interactivePopGestureRecognizer()->setEnabled(false);
    auto shadow = ui::ImageView::create(kitImage("leftside_shadow_bg"));
    // At x -10 the shadow lies just outside the left edge and comes into sight only when the view
    // is dragged right.
    shadow->setFrame({-10, 0, 10, view()->bounds().height()});
    shadow->autoresizingMask = ui::Autoresizing::FlexibleHeight;
    view()->addSubview(shadow);
    addPanGestureRecognizer();
}

// Expects no recognizer to be attached yet: a second call would replace the member while the
// earlier recognizer stayed on the view.
void KXNavigationController::addPanGestureRecognizer() {
    isEnable = true;
    recognizer = ui::PanGestureRecognizer::create();
    recognizer->addTarget(self<KXNavigationController>(), &KXNavigationController::paningGestureReceive);
    recognizer->delegate = std::weak_ptr<ui::GestureRecognizerDelegate>(self<KXNavigationController>());
    view()->addGestureRecognizer(recognizer);
}

void KXNavigationController::deletePanGestureRecognizer() {
    isEnable = false;
    if (recognizer) view()->removeGestureRecognizer(recognizer.get());
}

void KXNavigationController::setEnableSwip(bool enable) {
    // Skipping an unchanged value keeps a repeated enable from attaching a second recognizer.
    if (enable == isEnable) return;
    if (enable)
        addPanGestureRecognizer();
    else
        deletePanGestureRecognizer();
}

// The shot must be taken before the base push, while the view still shows the screen about to be
// covered.
void KXNavigationController::pushViewController(const std::shared_ptr<ui::ViewController>& vc, bool animated,
                                                Completion completion) {
    // One whole-screen bitmap for every push of the process, kept between pushes: only its packed
    // copy stays with the stack.
    static gfx::Image scratch;
    // Pictures no view shows (a banner's pages turned past) go before the next screen decodes its
    // own, not once the slide is over.
    ui::ImageLoader::shared().trimUnheld();
    gfx::ImageCatalog::shared().trimUnheld();
    gfx::Image shot;
    // The delegate's shot comes first, and a null one falls back to capture. The buffer is passed
    // by rvalue reference, so a delegate that does not take it leaves it for capture.
    if (auto d = captrueDelegate.lock()) shot = d->captureScreen(std::move(scratch));
    if (shot.isNull()) shot = capture(std::move(scratch));
    screenShotsList.emplace_back(shot);
    // Handed back only after the packed copy is made, so the next push can draw into the same
    // bitmap.
    scratch = std::move(shot);
    // The screen left has its glyphs drawn and cached; the font pages read for them can go, though
    // not again within a push's slide: pushes in quick succession would each pay the release and
    // read the same pages back. On the app's clock: a walk on a manual clock lets them go where a
    // member's pushes would, however fast the machine runs it.
    static double lastFontRelease = -1;
    // A negative stamp means no release so far. A clock that has gone backwards also counts as
    // expired: with the last release at 10 and now at 3, the difference of -7 would otherwise hold
    // releases back until the clock caught up.
    if (const double now = fnd::RunLoop::main().now();
        lastFontRelease < 0 || now < lastFontRelease || now - lastFontRelease >= ui::kTransitionDuration) {
        lastFontRelease = now;
        gfx::releaseFontPages();
    }
    // The screen covered keeps no downloaded pictures while it is not seen; it takes them back
    // before it shows again (showAgain).
    // A screen popped before and pushed again takes back the pictures it let go of.
    if (vc && vc->isViewLoaded()) {
        ui::ImageLoader::shared().restoreScreenPictures(*vc->view());
    }
    // Read before the push, after which the top is the new screen. Its pictures go only in the
    // completion, because the covered screen can still be seen during the slide.
    std::weak_ptr<ui::ViewController> covered = topViewController();
    ui::NavigationController::pushViewController(vc, animated, [covered, completion = std::move(completion)] {
        if (auto c = covered.lock(); c && c->isViewLoaded())
            ui::ImageLoader::shared().releaseScreenPictures(*c->view());
        if (completion) completion();
    });
}

void KXNavigationController::showAgain(const ui::ViewController* vc) {
    // A screen whose view never loaded gave up no pictures, as the push completion makes the same
    // test.
    if (!vc || !vc->isViewLoaded()) return;
    auto& screen = *const_cast<ui::ViewController*>(vc)->view();
    ui::ImageLoader::shared().restoreScreenPictures(screen);
}

void KXNavigationController::dropScreenshots(size_t count) {
    // Clamped because an erase starting before begin() is undefined; asking for 5 of 3 shots
    // clears all three.
    count = std::min(count, screenShotsList.size());
    screenShotsList.erase(screenShotsList.end() - static_cast<std::ptrdiff_t>(count), screenShotsList.end());
}

std::shared_ptr<ui::ViewController> KXNavigationController::popViewController(bool animated, Completion completion) {
    const auto& stack = viewControllers();
    // With fewer than two screens there is none below to restore, so the base class alone decides
    // the result and the shots stay untouched.
    if (stack.size() < 2) return ui::NavigationController::popViewController(animated, std::move(completion));
    // Restored before the base pop, so the pictures are requested before the screen below comes
    // into view.
    showAgain(stack[stack.size() - 2].get());
    dropScreenshots(1);
    // A drag that ends in a pop relies on this to hide the background, since its own completion
    // does not.
    if (backgroundView) backgroundView->setHidden(true);
    // The top screen is read here, before the base pop takes it off the stack.
    return ui::NavigationController::popViewController(animated,
                                                       lettingPicturesGo({stack.back()}, std::move(completion)));
}

std::vector<std::shared_ptr<ui::ViewController>> KXNavigationController::popToRootViewController(
    bool animated, Completion completion) {
    // Guards front(), which is undefined on an empty stack.
    if (viewControllers().empty()) return {};
    return popToViewController(viewControllers().front().get(), animated, std::move(completion));
}

std::vector<std::shared_ptr<ui::ViewController>> KXNavigationController::popToViewController(
    const ui::ViewController* vc, bool animated, Completion completion) {
    const auto& stack = viewControllers();
    auto at = std::find_if(stack.begin(), stack.end(), [&](const auto& x) { return x.get() == vc; });
    // A target that is absent or already on top goes straight to the base class, without touching
    // pictures or shots.
    if (at == stack.end() || at + 1 == stack.end())
        return ui::NavigationController::popToViewController(vc, animated, std::move(completion));
    showAgain(vc);
    // Copied before the pop changes the stack. With A, B, C, D and a pop to B, this holds C and D;
    // two shots are then dropped, leaving the one of A that a drag on B needs.
    std::vector<std::shared_ptr<ui::ViewController>> popped(at + 1, stack.end());
    auto removed =
        ui::NavigationController::popToViewController(vc, animated, lettingPicturesGo(popped, std::move(completion)));
    // Counts what the base class reports as removed, so the shots follow the actual stack.
    dropScreenshots(removed.size());
    return removed;
}

gfx::Image KXNavigationController::capture(gfx::Image&& reuse) {
    double scale = MainScreen::scale();
    // A screen scale of zero or less falls back to 1.
    return view()->snapshotImage(scale > 0 ? scale : 1, std::move(reuse));
}

void KXNavigationController::moveViewWithX(float xIn) {
    // A drag to the left clamps to 0, so the view never moves past its resting place.
    double x = std::clamp(static_cast<double>(xIn), 0.0, kDragWidth);
    auto f = view()->frame();
    view()->setFrame({x, f.y(), f.width(), f.height()});
    // Over the 320 points the shot grows from 0.95 to 1 and the mask fades from 0.6 to 0.2; at 160
    // they stand at 0.975 and 0.4.
    double s = x / 6400 + 0.95;
    if (lastScreenShotView) lastScreenShotView->setTransform(gfx::AffineTransform::scaling(s, s));
    if (blackMask) blackMask->setAlpha(0.6 - x / 800);
}

// Only the controller's own pan is judged here: the top screen's canDragBack decides, and a screen
// of another base class may be dragged.
bool KXNavigationController::gestureRecognizerShouldBegin(ui::GestureRecognizer& g) {
    if (&g != recognizer.get()) return true;
    if (auto top = std::dynamic_pointer_cast<KXCustomNavItemViewController>(topViewController()))
        return top->canDragBack;
    return true;
}

bool KXNavigationController::gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&,
                                                                            ui::GestureRecognizer& other) {
    auto content = std::dynamic_pointer_cast<DragBackScrollView>(other.view());
    // The drag is shared only with a DragBackScrollView resting at its left edge or pulled beyond
    // it; content already scrolled sideways does not share it.
    return content && content->contentOffset().x <= 0;
}

void KXNavigationController::paningGestureReceive(ui::GestureRecognizer& g) {
    // The root has nothing below it to show. This canDragBack is the controller's own switch,
    // separate from the screen's.
    if (viewControllers().size() <= 1 || !canDragBack) return;
    // Not measured in view(), which moves with the finger and would shift its own coordinates
    // during the drag.
    gfx::Point touch = g.locationInView(nullptr);
    std::weak_ptr<KXNavigationController> weak = weakSelf<KXNavigationController>();
    switch (g.state()) {
        case ui::GestureState::Began: {
            isMoving = true;
            startTouch = touch;
            auto holder = view()->superview();
            // Built on the first drag, and again if the background has lost its superview. It goes
            // directly below the controller's view, so sliding that view uncovers it.
            if (!backgroundView || !backgroundView->superview()) {
                auto f = view()->frame();
                backgroundView = ui::View::create(gfx::Rect{0, 0, f.width(), f.height()});
                if (holder) holder->insertSubviewBelow(backgroundView, view().get());
                blackMask = ui::View::create(gfx::Rect{0, 0, f.width(), f.height()});
                blackMask->setBackgroundColor(gfx::Color::black());
                blackMask->setAlpha(0.6);
                backgroundView->addSubview(blackMask);
            }
            backgroundView->setHidden(false);
            if (lastScreenShotView) lastScreenShotView->removeFromSuperview();
            // Unpacked only when a drag starts, as that is when the full bitmap is needed; with no
            // shot stored, an empty image takes its place.
            lastScreenShotView =
                ui::ImageView::create(screenShotsList.empty() ? gfx::Image() : screenShotsList.back().unpack());
            lastScreenShotView->setFrame(backgroundView->bounds());
            // Placed below the mask, so the mask can darken it.
            backgroundView->insertSubviewBelow(lastScreenShotView, blackMask.get());
            break;
        }
        case ui::GestureState::Ended:
            // Distance alone decides, not speed: a drag from 100 to 150 slides back, one from 100
            // to 151 pops.
            if (touch.x - startTouch.x > kPopDistance) {
                ui::View::animate(
                    ui::kTransitionDuration,
                    [weak] {
                        if (auto s = weak.lock()) s->moveViewWithX(kDragWidth);
                    },
                    [weak](bool) {
                        auto s = weak.lock();
                        if (!s) return;
                        // Told before the pop, while the dragged screen is still the top one.
                        if (auto top = std::dynamic_pointer_cast<KXCustomNavItemViewController>(s->topViewController()))
                            top->willSwipToBack();
                        // Popped without animation because the view has already slid away;
                        // resetting x to 0 then puts the uncovered screen where its shot was.
                        s->popViewController(false);
                        auto f = s->view()->frame();
                        s->view()->setFrame({0, f.y(), f.width(), f.height()});
                        s->isMoving = false;
                    });
            } else {
                ui::View::animate(
                    ui::kTransitionDuration,
                    [weak] {
                        if (auto s = weak.lock()) s->moveViewWithX(0);
                    },
                    [weak](bool) {
                        auto s = weak.lock();
                        if (!s) return;
                        s->isMoving = false;
                        // The shot's view is kept, hidden with the background, until the next drag
                        // replaces it.
                        if (s->backgroundView) s->backgroundView->setHidden(true);
                    });
            }
            return;
        case ui::GestureState::Cancelled:
            ui::View::animate(
                ui::kTransitionDuration,
                [weak] {
                    if (auto s = weak.lock()) s->moveViewWithX(0);
                },
                [weak](bool) {
                    auto s = weak.lock();
                    if (!s) return;
                    s->isMoving = false;
                    // Unlike a release that falls short, a cancelled drag lets go of the unpacked
                    // shot at once.
                    if (s->lastScreenShotView) s->lastScreenShotView->removeFromSuperview();
                    s->lastScreenShotView = nullptr;
                    if (s->backgroundView) s->backgroundView->setHidden(true);
                });
            return;
        default:
            break;
    }
    // A starting drag arrives here too, with an offset of 0, which sets the scale to 0.95 and the
    // mask to 0.6 whatever an earlier drag left behind.
    if (isMoving) moveViewWithX(static_cast<float>(touch.x - startTouch.x));
}
