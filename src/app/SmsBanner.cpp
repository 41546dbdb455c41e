/*
 * Builds and removes the message banner as a plain subview of the window, keeping no record of it
 * but its test id. That id is a prefix plus the full phone number, so a banner is found again by
 * scanning the window's subviews, and its text is read back from the label itself. The only shared
 * state is the hide timer: show goes through dismiss first, which stops that timer and clears the
 * old banner.
 */
#include "app/SmsBanner.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/foundation/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace smsbanner {

namespace {

constexpr const char* kIdPrefix = "sms-banner-";
constexpr const char* kTextId = "sms-banner-text";

std::shared_ptr<fnd::Timer>& hideTimer() {
    static std::shared_ptr<fnd::Timer> timer;
    return timer;
}

std::shared_ptr<ui::View> current(ui::Window& window) {
    // The text label's id begins with the same prefix, so it has to be ruled out by name.
    for (const auto& v : window.subviews())
        if (v->testId.rfind(kIdPrefix, 0) == 0 && v->testId != kTextId) return v;
    return nullptr;
}

// A masked number, as a lock screen shows whom a message went to.
std::string masked(const std::string& phone) {
    // Below 7 characters the first 3 and last 4 would overlap, so a short number stays whole;
    // 12345678901 becomes 123****8901.
    if (phone.size() < 7) return phone;
    return phone.substr(0, 3) + "****" + phone.substr(phone.size() - 4);
}

}  // namespace

void show(ui::Window& window, const std::string& phone, const std::string& text) {
    dismiss(window);
    const double width = window.bounds().width() - 16;
    auto body = ui::Label::create(gfx::Rect{12, 28, width - 24, 42});
    body->testId = kTextId;
    body->setFont(gfx::Font::system(14));
    body->setTextColor(gfx::Color::fromHex(0x222222));
    body->setNumberOfLines(0);
    body->setText(text);
    // A long message (a card number and its first password) is read whole: the banner grows to its lines.
    const double bodyHeight = std::max(42.0, std::ceil(body->sizeThatFits({width - 24, 0}).height));
    body->setFrame({12, 28, width - 24, bodyHeight});
    // The text starts 28 down, under the sender line, with 8 left below it: the least text height
    // of 42 gives a banner 78 high.
    auto banner = ui::View::create(gfx::Rect{8, 22, width, 28 + bodyHeight + 8});
    banner->testId = kIdPrefix + phone;
    banner->setBackgroundColor(gfx::Color::fromHex(0xF7F7F7));
    banner->setCornerRadius(12);

    auto from = ui::Label::create(gfx::Rect{12, 8, width - 72, 16});
    from->setFont(gfx::Font::system(12));
    from->setTextColor(gfx::Color::fromHex(0x666666));
    from->setText(std::string("信息 · ") + kSender + " → " + masked(phone));
    banner->addSubview(from);
    auto when = ui::Label::create(gfx::Rect{width - 52, 8, 40, 16});
    when->setFont(gfx::Font::system(12));
    when->setTextColor(gfx::Color::fromHex(0x999999));
    when->setTextAlignment(gfx::TextAlignment::Right);
    when->setText("现在");
    banner->addSubview(when);
    banner->addSubview(body);

    // The window owns the banner and, through it, the tap action, so a strong pointer back would
    // be a cycle.
    std::weak_ptr<ui::Window> weakWindow = std::static_pointer_cast<ui::Window>(window.shared_from_this());
    banner->addGestureRecognizer(ui::TapGestureRecognizer::create([weakWindow](ui::GestureRecognizer&) {
        if (auto w = weakWindow.lock()) dismiss(*w);
    }));
    window.addSubview(banner);
    // The previous timer was already stopped by dismiss above; left running, it would take this
    // newer banner away early.
    hideTimer() = fnd::Timer::scheduled(kShownSeconds, false, [weakWindow](fnd::Timer&) {
        if (auto w = weakWindow.lock()) dismiss(*w);
    });
}

std::shared_ptr<ui::View> shownFor(ui::Window& window, const std::string& phone) {
    auto banner = current(window);
    return banner && banner->testId == kIdPrefix + phone ? banner : nullptr;
}

std::optional<std::string> textOf(const ui::View& banner) {
    for (const auto& v : banner.subviews())
        if (v->testId == kTextId)
            if (auto label = std::dynamic_pointer_cast<ui::Label>(v)) return label->text();
    return std::nullopt;
}

void dismiss(ui::Window& window) {
    if (auto& timer = hideTimer()) {
        timer->invalidate();
        timer.reset();
    }
    while (auto banner = current(window)) banner->removeFromSuperview();
}

std::optional<std::string> codeIn(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        // isdigit is undefined for negative values, which the bytes of Chinese text are where char
        // is signed.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        // A run is judged whole: in "尾号123，验证码4821" the 123 is too short and 4821 is returned,
        // while an 11-digit phone number is jumped over rather than cut to 8.
        if (j - i >= 4 && j - i <= 8) return text.substr(i, j - i);
        i = j;
    }
    return std::nullopt;
}

}  // namespace smsbanner
