#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"

namespace fnd {
class Timer;
}

// The resend countdown of an SMS-code button, one tick a second on the main
// loop, in the four forms the sign-in and membership screens use. The screen
// shows `title` and `enabled` on its button whenever `changed` runs.
namespace ui {
class Button;
}

class CodeCountdown : public fnd::Object {
public:
    enum class Style {
        CodeRow,       // 60 s; the disabled title counts 60, 59 ... 1, then the button's own title
        Activation,    // 120 s; the disabled title shows 120 ... 1 from the first tick, then "验证"
        Recovery,      // 120 s; "120s后重发", "119s后重发" ... "1s后重发", then "重发验证码"
        PurchaseForm,  // 120 s; "119s后重发" ... "1s后重发", then "获取验证码"
    };

    FND_CREATE(CodeCountdown)
    explicit CodeCountdown(Style style, std::string normalTitle = {});
    ~CodeCountdown() override;

    Style style;
    bool enabled = true;
    std::string title;  // what the button shows now
    int64_t count = 0;  // seconds left as the form keeps them
    std::function<void(const CodeCountdown&)> changed;

    // Starts, or restarts from the full time.
    void start();
    void stop();
    bool isRunning() const;

    static int64_t fullTime(Style style);
    // A `changed` that shows the countdown on a send button (title in both states, enabled).
    static std::function<void(const CodeCountdown&)> showingOn(std::weak_ptr<ui::Button> button);

private:
    void tick();
    void notify();
    std::string normalTitle_;
    std::shared_ptr<fnd::Timer> timer_;
};
