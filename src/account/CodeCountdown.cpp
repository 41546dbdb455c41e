/*
 * Counts down once a second and keeps a title, an enabled flag and a count for a button to show.
 * start() drops any earlier timer, disables and begins; the timer drives tick(), which at zero
 * stops the timer, enables again and sets the closing title. Both report through changed, while
 * stop() called alone leaves title and enabled untouched and tells nobody.
 */
#include "account/CodeCountdown.h"

#include "platform/ui/Button.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Timer.h"

namespace {

std::string countdownDefaultTitle(CodeCountdown::Style style) {
    switch (style) {
        case CodeCountdown::Style::CodeRow:
        case CodeCountdown::Style::Activation:
            return "验证";
        case CodeCountdown::Style::Recovery:
            return "发送验证码";
        case CodeCountdown::Style::PurchaseForm:
            return "获取验证码";
    }
    return {};
}

std::string countdownResendTitle(int64_t seconds) {
    return fnd::format("%llds后重发", static_cast<long long>(seconds));
}

}  // namespace

CodeCountdown::CodeCountdown(Style s, std::string normalTitle)
    : style(s), normalTitle_(normalTitle.empty() ? countdownDefaultTitle(s) : std::move(normalTitle)) {
    title = normalTitle_;
    count = fullTime(s);
}

CodeCountdown::~CodeCountdown() { stop(); }

int64_t CodeCountdown::fullTime(Style s) { return s == Style::CodeRow ? 60 : 120; }

bool CodeCountdown::isRunning() const { return timer_ && timer_->isValid(); }

void CodeCountdown::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void CodeCountdown::start() {
    stop();
    enabled = false;
    switch (style) {
        case Style::CodeRow:
            count = 60;
            title = std::to_string(count);
            break;
        case Style::Activation:
            count = 120;
            // The title is left alone here, because tick() writes the count before lowering it and
            // so shows 120 itself a second later.
            break;
        case Style::Recovery:
            count = 120;
            title = countdownResendTitle(count);
            break;
        case Style::PurchaseForm:
            break;  // the form keeps its count between runs (120 after each)
    }
    // The repeating timer holds only a weak reference, so it does not keep the countdown alive.
    timer_ = fnd::Timer::scheduled(1.0, true, [weak = weakSelf<CodeCountdown>()](fnd::Timer&) {
        if (auto self = weak.lock()) self->tick();
    });
    notify();
}

void CodeCountdown::tick() {
    bool done = false;
    switch (style) {
        case Style::CodeRow:
            --count;
            title = std::to_string(count);
            done = count <= 0;
            break;
        case Style::Activation:
            // Written first and lowered after, the reverse of the other styles: the first tick
            // shows 120 and leaves 119.
            title = std::to_string(count);
            --count;
            done = count <= 0;
            break;
        case Style::Recovery:
        case Style::PurchaseForm:
            --count;
            title = countdownResendTitle(count);
            done = count <= 0;
            break;
    }
    // Runs before notify(), so the closing title replaces the one just written and a title such as
    // "0s后重发" is never reported. The timer is already stopped by then, so the callback finds
    // isRunning() false.
    if (done) {
        stop();
        enabled = true;
        switch (style) {
            case Style::CodeRow:
            case Style::Activation:
                title = normalTitle_;
                break;
            case Style::Recovery:
                count = 120;
                title = "重发验证码";
                break;
            case Style::PurchaseForm:
                // start() does not set the count for this style, so this refill is what gives the
                // next run its full 120.
                count = 120;
                title = "获取验证码";
                break;
        }
    }
    notify();
}

void CodeCountdown::notify() {
    if (changed) changed(*this);
}

std::function<void(const CodeCountdown&)> CodeCountdown::showingOn(std::weak_ptr<ui::Button> button) {
    return [button = std::move(button)](const CodeCountdown& c) {
        // The callback may outlive the button, which it does not own; once the button is gone it
        // does nothing.
        auto b = button.lock();
        if (!b) return;
        b->setTitleForState(c.title, ui::ControlStateBit::Normal);
        b->setTitleForState(c.title, ui::ControlStateBit::Disabled);
        b->setEnabled(c.enabled);
    };
}
