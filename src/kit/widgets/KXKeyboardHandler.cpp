/*
 * Turns the platform's keyboard notifications into delegate calls and works out how far the
 * keyboard would cover the current input view. Between startListen and stopListen, a coming frame
 * change records the keyboard frame and the form's scroll offset, did-show sets shown_, and
 * did-hide puts the offset back and clears what was recorded. The tap recognizer reads shown_ to
 * decide whether a tap may end editing. The delegate and the views are held weakly, so each is
 * locked before use.
 */
#include "kit/widgets/KXKeyboardHandler.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace {

// Absent information gives an empty rectangle, and a missing or non-numeric field reads as 0.
gfx::Rect endFrameOf(const fnd::Notification& n) {
    const fnd::Value& info = n.userInfo;
    if (!info.is_object() || !info.contains(ui::kKeyboardFrameEndKey)) return {};
    const fnd::Value& r = info[ui::kKeyboardFrameEndKey];
    auto num = [&](const char* k) { return r.contains(k) && r[k].is_number() ? r[k].get<double>() : 0.0; };
    return {num("x"), num("y"), num("width"), num("height")};
}

// These must match the names startListen registers; one added only there would stay registered
// after stopListen.
const char* const kKeyboardNames[] = {ui::kKeyboardDidChangeFrameNotification, ui::kKeyboardDidShowNotification,
                                      ui::kKeyboardDidHideNotification, ui::kKeyboardWillChangeFrameNotification,
                                      ui::kKeyboardWillHideNotification};

}  // namespace

std::shared_ptr<KXKeyboardHandler> KXKeyboardHandler::createWithDelegateView(
    const std::weak_ptr<KXKeyboardHandlerDelegate>& delegate, const std::shared_ptr<ui::View>& view) {
    auto h = std::make_shared<KXKeyboardHandler>();
    h->delegate = delegate;
    h->view = view;
    h->tap_ = ui::TapGestureRecognizer::create();
    h->tap_->delegate = h;
    // The handler owns the recognizer, so a strong capture here would form a cycle and the
    // destructor would never run.
    std::weak_ptr<KXKeyboardHandler> weak = h;
    h->tap_->addTarget(h, [weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        if (!self || g.state() != ui::GestureState::Ended) return;
        if (auto v = self->view.lock()) v->endEditing(true);
    });
    if (view) view->addGestureRecognizer(h->tap_);
    h->tapToDismiss = true;
    return h;
}

KXKeyboardHandler::~KXKeyboardHandler() {
    if (auto v = view.lock())
        if (tap_) v->removeGestureRecognizer(tap_.get());
}

void KXKeyboardHandler::startListen() {
    auto& nc = fnd::NotificationCenter::defaultCenter();
    auto weak = weakSelf<KXKeyboardHandler>();
    auto me = self();
    nc.addObserver(me, ui::kKeyboardDidChangeFrameNotification, [weak](const fnd::Notification& n) {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate.lock()) d->keyboardChangeFrame(endFrameOf(n));
    });
    nc.addObserver(me, ui::kKeyboardDidShowNotification, [weak](const fnd::Notification&) {
        auto self = weak.lock();
        if (!self) return;
        // Set before the delegate is called, so isKeyboardShown() is already true inside
        // keyboardShow.
        self->shown_ = true;
        if (auto d = self->delegate.lock()) d->keyboardShow();
    });
    nc.addObserver(me, ui::kKeyboardDidHideNotification, [weak](const fnd::Notification&) {
        if (auto self = weak.lock()) self->didHide();
    });
    nc.addObserver(me, ui::kKeyboardWillChangeFrameNotification, [weak](const fnd::Notification& n) {
        if (auto self = weak.lock()) self->willChangeFrame(n);
    });
    nc.addObserver(me, ui::kKeyboardWillHideNotification, [weak](const fnd::Notification&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate.lock()) d->keyboardWillHide();
    });
}

void KXKeyboardHandler::stopListen() {
    auto& nc = fnd::NotificationCenter::defaultCenter();
    // The class has two bases, so the cast settles which base's address serves as the observer
    // key.
    const void* key = static_cast<const fnd::Object*>(this);
    for (const char* name : kKeyboardNames) nc.removeObserver(key, name);
}

void KXKeyboardHandler::willChangeFrame(const fnd::Notification& n) {
    // Holds the handler alive in case a delegate call drops the last outside reference.
    auto keep = self();
    keyboardFrame = endFrameOf(n);
    // The keyboard coming: where the form stood before anything slides for it.
    if (!shown_ && !offsetBefore_)
        if (auto scroll = restoredScrollView.lock()) offsetBefore_ = scroll->contentOffset();
    auto d = delegate.lock();
    if (d) d->keyboardWillChangeFrame(keyboardFrame);
    // Read after keyboardWillChangeFrame, so a delegate may still set inputView during that call.
    auto input = inputView.lock();
    auto host = view.lock();
    if (!input || !host) return;
    auto parent = input->superview();
    gfx::Rect r = parent ? parent->convertRectTo(input->frame(), host.get()) : input->frame();
    // A field whose bottom is at 500 in a host at y 64, with the keyboard top at 480, gives 500 +
    // 64 - 480 = 84 points covered. Zero or less means the field stays clear and nothing is
    // reported.
    double offset = r.maxY() + host->frame().y() - keyboardFrame.y();
    if (offset > 0 && d) d->inputViewWillCoveredWithOffset(*input, offset);
}

void KXKeyboardHandler::didHide() {
    auto keep = self();
    shown_ = false;
    if (auto scroll = restoredScrollView.lock(); scroll && offsetBefore_)
        scroll->setContentOffsetAnimated(*offsetBefore_, true);
    // Emptied so that the next appearance records a fresh offset.
    offsetBefore_.reset();
    if (auto d = delegate.lock()) d->keyboardHide();
    // Cleared only after keyboardHide, which can therefore still read the last frame and input
    // view.
    keyboardFrame = {};
    inputView.reset();
}

bool KXKeyboardHandler::gestureRecognizerShouldBegin(ui::GestureRecognizer&) { return shown_ && tapToDismiss; }

bool KXKeyboardHandler::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    // Climbs through the superviews, so a touch on a view nested inside a text input also counts
    // as a touch on that input.
    for (auto v = touch.view.lock(); v; v = v->superview())
        if (dynamic_cast<ui::TextInput*>(v.get())) return false;
    return true;
}
