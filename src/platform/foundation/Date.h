#pragma once
#include <compare>
#include <cstdint>

namespace fnd {

// A moment in time: seconds since 1970-01-01 00:00:00 UTC. Has no zone;
// Calendar and DateFormatter read it in one.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : t_(secondsSince1970) {}

    // The main run loop's clock, so a test's manual clock drives it.
    static Date now();
    static Date fromMilliseconds(int64_t ms) { return Date(static_cast<double>(ms) / 1000.0); }

    constexpr double timeIntervalSince1970() const { return t_; }
    // Whole milliseconds since 1970, truncated toward zero.
    int64_t milliseconds() const;
    constexpr double timeIntervalSince(Date other) const { return t_ - other.t_; }
    constexpr Date addingTimeInterval(double seconds) const { return Date(t_ + seconds); }

    constexpr auto operator<=>(const Date&) const = default;

private:
    double t_ = 0;
};

}  // namespace fnd
