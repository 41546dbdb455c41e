/*
 * Runs a block from a timer and pauses or resumes the timer. The timer's closure owns the block
 * holder, while a static map finds it by the timer's address through a weak pointer, so the map
 * keeps no block alive. Each firing goes through blockInvoke, just as an outside call does.
 */
#include "core/TimerCommon.h"

#include <map>

#include "platform/foundation/RunLoop.h"

namespace {

struct TimerCommonBlockHolder {
    std::function<void()> block;
};

// The blocks of block timers by timer; an entry dies with its timer's closure.
std::map<const fnd::Timer*, std::weak_ptr<TimerCommonBlockHolder>>& timerCommonBlocks() {
    static std::map<const fnd::Timer*, std::weak_ptr<TimerCommonBlockHolder>> blocks;
    return blocks;
}

}  // namespace

std::shared_ptr<fnd::Timer> scheduledTimerWithTimeIntervalBlockRepeats(double interval, std::function<void()> block,
                                                                       bool repeats) {
    auto holder = std::make_shared<TimerCommonBlockHolder>(TimerCommonBlockHolder{std::move(block)});
    auto timer = fnd::Timer::scheduled(interval, repeats, [holder](fnd::Timer& t) {
        (void)holder;  // the timer owns its block
        blockInvoke(t);
    });
    auto& blocks = timerCommonBlocks();
    // Dropping expired entries here keeps the map from growing, since nothing is removed at the
    // moment a timer dies.
    for (auto it = blocks.begin(); it != blocks.end();) {
        if (it->second.expired())
            it = blocks.erase(it);
        else
            ++it;
    }
    blocks[timer.get()] = holder;
    return timer;
}

void blockInvoke(fnd::Timer& timer) {
    auto it = timerCommonBlocks().find(&timer);
    // A timer that was not scheduled here has no entry and is ignored.
    if (it == timerCommonBlocks().end()) return;
    // The lock keeps the holder alive until its block returns.
    if (auto h = it->second.lock())
        if (h->block) h->block();
}

void pauseTimer(fnd::Timer& timer) {
    if (!timer.isValid()) return;
    timer.pause();
}

void resumeTimer(fnd::Timer& timer) {
    if (!timer.isValid()) return;
    timer.resume();
    timer.setFireDate(fnd::RunLoop::main().now());
}

void resumeTimerAfterTimeInterval(fnd::Timer& timer, double seconds) {
    if (!timer.isValid()) return;
    timer.resume();
    timer.setFireDate(fnd::RunLoop::main().now() + seconds);
}

void saveAppendString(std::string& target, const std::optional<std::string>& text) {
    if (text && !text->empty()) target += *text;
}
