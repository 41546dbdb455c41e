#pragma once
#include <cstdint>

// The global loading indicator. Least stand-in until the full indicator
// lands: it counts shows and dismissals and knows whether it is up; it draws
// nothing and never blocks touches.
class KXLoadHubView {
public:
    static void show();
    static void dismiss();
    static bool isShowing();
    static int64_t showRequests();
    static int64_t dismissRequests();
    static void reset();
};
