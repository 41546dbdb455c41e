#include "platform/foundation/Date.h"

#include <cmath>

#include "platform/foundation/RunLoop.h"

namespace fnd {

Date Date::now() { return Date(RunLoop::main().now()); }

int64_t Date::milliseconds() const {
    // A tiny nudge keeps values such as 0.123 s from reading as 122 ms.
    double ms = t_ * 1000.0;
    return static_cast<int64_t>(ms >= 0 ? std::floor(ms + 1e-3) : std::ceil(ms - 1e-3));
}

}  // namespace fnd
