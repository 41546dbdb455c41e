/*
 * Draws numbers from one shared engine under a mutex, so threads can share it and each draw moves
 * the sequence on for the next caller.
 */
#include "sandbox/lib/Randomness.h"

namespace sandbox {

Randomness::Randomness() : engine_(std::random_device{}()) {}

void Randomness::seed(std::int64_t seed) {
    std::lock_guard lock(mu_);
    engine_.seed(seed >= 0 ? static_cast<std::uint64_t>(seed) : std::random_device{}());
}

std::int64_t Randomness::between(std::int64_t low, std::int64_t high) {
    std::lock_guard lock(mu_);
    // low must not exceed high; the standard distribution requires it.
    return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
}

std::string Randomness::digits(int n) {
    std::lock_guard lock(mu_);
    std::uniform_int_distribution<int> d(0, 9);
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + d(engine_));
    return s;
}

// Uses up one draw, so successive calls give differently seeded generators.
std::mt19937 Randomness::engine() {
    std::lock_guard lock(mu_);
    return std::mt19937(static_cast<std::uint32_t>(engine_()));
}

}  // namespace sandbox
