#pragma once
#include "sandbox/lib/Context.h"

namespace sandbox {

// The membership renewal with its gift insurance (member-upgrade order type "5"): a paid member's
// order, priced by the sandbox from the member's policy, paid at the cashier as a renewal; once paid
// the member's policy takes the chosen type and runs a year longer.
Reply memberRenewal(const Context& ctx);

}  // namespace sandbox
