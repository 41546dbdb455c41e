#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Timer.h"

// Block timers and pause/resume of a timer's firing.

// Schedules on the main loop; the timer keeps the block and calls it on each firing.
std::shared_ptr<fnd::Timer> scheduledTimerWithTimeIntervalBlockRepeats(double interval, std::function<void()> block,
                                                                       bool repeats);
// Calls a block timer's block (what each firing does).
void blockInvoke(fnd::Timer& timer);
// An invalidated timer is left alone by all three.
void pauseTimer(fnd::Timer& timer);
void resumeTimer(fnd::Timer& timer);  // fires at the next turn of the loop
void resumeTimerAfterTimeInterval(fnd::Timer& timer, double seconds);

// Appends only a text with at least one character.
void saveAppendString(std::string& target, const std::optional<std::string>& text);
