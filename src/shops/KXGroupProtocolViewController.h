#pragma once
#include <cstdint>

#include "shell/KXPlaceholderScreen.h"

// The flower-service (type 3) and group-buy (type 6) notices.
class KXGroupProtocolViewController : public KXPlaceholderScreen {
    FND_CREATE(KXGroupProtocolViewController)
public:
    KXGroupProtocolViewController() : KXPlaceholderScreen("服务须知") {}
    int64_t type = 0;
};
