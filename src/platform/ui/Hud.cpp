/*
 * Shows messages and spinners in a centred box over a host view, and keeps a list of the huds on
 * screen. show adds a hud to the host and the list and fades it in; hide, called directly or by
 * the timer, fades it out or ends it at once. Both ways lead to finish, which removes it from the
 * host and the list and then runs the completion.
 */
#include "platform/ui/Hud.h"

#include <algorithm>

#include "platform/foundation/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// These references own the huds, so one stays alive from show to finish even if the caller drops
// it.
std::vector<std::shared_ptr<Hud>>& huds() {
    static std::vector<std::shared_ptr<Hud>> h;
    return h;
}
}  // namespace

Hud::Hud() {
    box_ = View::create();
    box_->setBackgroundColor(gfx::Color::black().withAlpha(0.75));
    box_->setCornerRadius(8);
    addSubview(box_);
    spinner_ = ActivityIndicatorView::create(ActivityIndicatorStyle::WhiteLarge);
    box_->addSubview(spinner_);
    label_ = Label::create();
    label_->setTextColor(gfx::Color::white());
    label_->setFont(gfx::Font::system(15));
    label_->setNumberOfLines(0);
    label_->setTextAlignment(gfx::TextAlignment::Center);
    box_->addSubview(label_);
}

Hud::~Hud() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<Hud> Hud::show(HudMode mode, const std::string& text, const std::shared_ptr<View>& in) {
    std::shared_ptr<View> host = in ? in : std::static_pointer_cast<View>(Application::shared().keyWindow());
    auto hud = create();
    hud->setText(text);
    hud->setMode(mode);
    hud->blocksTouches = mode == HudMode::Spinner || mode == HudMode::SpinnerWithText;
    // With neither a given view nor a key window the hud is returned unshown and unlisted, and
    // hide does nothing on it.
    if (!host) return hud;
    hud->setFrame(host->bounds());
    hud->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    host->addSubview(hud);
    hud->shown_ = true;
    huds().push_back(hud);
    hud->setAlpha(0);
    View::animate(kFadeDuration, [hud] { hud->setAlpha(1); });
    hud->layoutIfNeeded();
    return hud;
}

std::shared_ptr<Hud> Hud::showToast(const std::string& text, std::optional<double> duration,
                                    std::function<void()> completion, const std::shared_ptr<View>& in) {
    auto hud = show(HudMode::Text, text, in);
    hud->completion = std::move(completion);
    // A given duration is used as it is; the 3 to 6 second range applies only to the reading time.
    hud->hideAfter(duration ? *duration : readingTime(text));
    return hud;
}

double Hud::readingTime(const std::string& text) {
    // Blanks (a padded or two-line toast has many) take no reading.
    size_t characters = 0;
    // Counts UTF-8 characters by skipping continuation bytes, so a two-byte letter counts once.
    // Five characters give 2.5 s, raised to 3; 25 give 4.5 s; 40 or more give 6 s.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80 && c != ' ' && c != '\n' && c != '\t') ++characters;
    return std::clamp(2.0 + 0.1 * static_cast<double>(characters), 3.0, 6.0);
}

std::vector<std::shared_ptr<Hud>> Hud::visibleHuds() { return huds(); }

void Hud::hideAll() {
    // Works on a copy because finish erases from the shared list. A hud that is fading out is
    // still listed but no longer shown.
    auto all = huds();
    for (auto& h : all) {
        if (h->shown_) {
            h->hide(false);
            continue;
        }
        // Fading out: its fade holds it; end the fade and take it away now.
        h->removeAllAnimations();
        h->finish();
    }
}

void Hud::setMode(HudMode m) {
    mode_ = m;
    if (m == HudMode::Text || m == HudMode::CustomView)
        spinner_->stopAnimating();
    else
        spinner_->startAnimating();
    spinner_->setHidden(m == HudMode::Text || m == HudMode::CustomView);
    if (customView_) customView_->setHidden(m != HudMode::CustomView);
    setNeedsLayout();
}

void Hud::setCustomView(std::shared_ptr<View> v) {
    if (customView_) customView_->removeFromSuperview();
    customView_ = std::move(v);
    if (customView_) box_->addSubview(customView_);
    // Applies the current mode to the new view, so it is hidden unless the mode is CustomView, and
    // asks for layout.
    setMode(mode_);
}

void Hud::setMargin(double m) {
    margin_ = m;
    setNeedsLayout();
}

const std::string& Hud::text() const { return label_->text(); }

void Hud::setText(const std::string& t) {
    label_->setText(t);
    setNeedsLayout();
}

// Unless touches are blocked, a hit on the hud itself or on anything inside the box becomes null.
// That includes a custom view, which gets no touches in such a hud.
std::shared_ptr<View> Hud::hitTest(gfx::Point p, const Event* event) {
    auto hit = View::hitTest(p, event);
    if (blocksTouches) return hit;
    // Text huds let touches through to the screen below.
    return hit.get() == this || (hit && hit->isDescendantOf(box_.get())) ? nullptr : hit;
}

void Hud::layoutSubviews() {
    View::layoutSubviews();
    gfx::Rect b = bounds();
    // Leaves 80 points of the host's width free of text: 240 remain of 320.
    double maxText = b.width() - 80;
    // A text set in plain Spinner mode is kept but not measured or shown.
    bool hasText = !label_->text().empty() && mode_ != HudMode::Spinner;
    gfx::Size ts = hasText ? label_->sizeThatFits({maxText, 0}) : gfx::Size{};
    // What sits above the text: the spinner, or the custom view at its own size.
    bool spin = mode_ == HudMode::Spinner || mode_ == HudMode::SpinnerWithText;
    gfx::Size top = spin ? gfx::Size{37, 37}
                         : (mode_ == HudMode::CustomView && customView_ ? customView_->frame().size : gfx::Size{});
    bool hasTop = top.width > 0 && top.height > 0;
    double w = std::max(top.width, ts.width) + 2 * margin_;
    // The gap of 8 is added only between two parts. With a margin of 16, a spinner over text 100
    // wide and 18 high gives a box of 132 by 95.
    double h = top.height + ts.height + (hasTop && hasText ? 8 : 0) + 2 * margin_;
    // A spinner box is never taller than wide: with text only 20 wide, the width of 69 grows to
    // 95.
    if (spin) w = std::max(w, h);
    box_->setFrame({(b.width() - w) / 2, (b.height() - h) / 2, w, h});
    double y = margin_;
    if (hasTop) {
        gfx::Rect f{(w - top.width) / 2, y, top.width, top.height};
        if (spin)
            spinner_->setFrame(f);
        else
            customView_->setFrame(f);
        y += top.height + 8;
    }
    label_->setHidden(!hasText);
    label_->setFrame({margin_, y, w - 2 * margin_, ts.height});
}

void Hud::hideAfter(double seconds) {
    // A new delay replaces the earlier one, so only the last call counts.
    if (timer_) timer_->invalidate();
    // The timer holds the hud weakly, so waiting does not keep it alive.
    std::weak_ptr<Hud> weak = self<Hud>();
    timer_ = fnd::Timer::scheduled(seconds, false, [weak](fnd::Timer&) {
        if (auto me = weak.lock()) me->hide(true);
    });
}

void Hud::hide(bool animated) {
    if (!shown_) return;
    // Cleared before the fade, so a second hide during it returns at once and finish is not
    // scheduled twice.
    shown_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    auto keep = self<Hud>();
    if (!animated) {
        finish();
        return;
    }
    // Both blocks hold the hud until the fade has ended and finish has run.
    View::animate(
        kFadeDuration, [keep] { keep->setAlpha(0); }, [keep](bool) { keep->finish(); });
}

void Hud::finish() {
    // Leaving the superview and the list can drop the last other references, so this one covers
    // the rest of the function.
    auto keep = self<Hud>();
    spinner_->stopAnimating();
    removeFromSuperview();
    auto& h = huds();
    h.erase(std::remove(h.begin(), h.end(), keep), h.end());
    if (completion) {
        // Moved out and cleared before the call, so the completion runs once even if finish is
        // reached again. By then the hud is off the list, and the completion can show another.
        auto fn = std::move(completion);
        completion = nullptr;
        fn();
    }
}

}  // namespace ui
