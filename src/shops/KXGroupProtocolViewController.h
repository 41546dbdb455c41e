#pragma once
#include <cstdint>

#include "kit/PlaceholderScreen.h"

// The flower-service (type 3) and group-buy (type 6) notices.
class KXGroupProtocolViewController : public PlaceholderScreen {
    FND_CREATE(KXGroupProtocolViewController)
public:
    KXGroupProtocolViewController() : PlaceholderScreen("服务须知") {}
    int64_t type = 0;
};
