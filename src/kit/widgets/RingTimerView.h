#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/Control.h"

namespace fnd {
class Timer;
}
namespace ui {
class Label;
}
class RingTimerLayer;

// How much of a fixed waiting time has passed (the taxi call waiting for a
// driver): ticks every second from start and calls timeDidEnd once the
// limit is passed.
class RingTimerView : public ui::Control {
public:
    static std::shared_ptr<RingTimerView> create(const gfx::Rect& frame = {});
    explicit RingTimerView(const gfx::Rect& frame = {});
    ~RingTimerView() override;

    double elapsedTime() const { return elapsedTime_; }
    void setElapsedTime(double t);
    double timeLimit() const;
    void setTimeLimit(double limit);
    double percent() const;
    void setStatus(const gfx::AttributedString& status);
    bool isPause = false;
    std::function<void(bool)> timeDidEnd;
    std::shared_ptr<RingTimerLayer> progressLayer;
    const std::shared_ptr<ui::Label>& progressLabel();
    // Held by the loop while it runs (and it holds the view); gone after stop.
    std::shared_ptr<fnd::Timer> timer() const { return timer_.lock(); }
    std::optional<fnd::Date> startDate;
    // Kept for the owner.
    std::optional<fnd::Date> endDate;

    void setTintColor(const gfx::Color& color);
    void start();
    void stop();
    void pause();
    void resume();
    void timerAction();
    void layoutSubviews() override;

private:
    double elapsedTime_ = 0;
    std::shared_ptr<ui::Label> progressLabel_;
    std::weak_ptr<fnd::Timer> timer_;
};
