#pragma once

namespace testsupport {

// Walk steps from the first start: the guide's pages swiped away, on the mall home.
inline constexpr const char* kPastTheGuide = R"(drag 300 300 20 300
wait_idle
drag 300 300 20 300
wait_idle
drag 300 300 20 300
wait_idle
drag 300 300 20 300
wait_idle
tap_id guide-enter
wait_for "特惠专区"
wait_idle
)";

}  // namespace testsupport
