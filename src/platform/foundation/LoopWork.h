#pragma once
#include <cstdint>

namespace fnd {

// Counts what the run loop ran: each timer fired and each task (a reply's completion among them).
// A window that finds it unchanged since its last frame, and nothing animating, has nothing new to
// show.
std::uint64_t loopWorkCount();

}  // namespace fnd
