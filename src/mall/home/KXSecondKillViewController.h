#pragma once
#include <optional>
#include <string>

#include "kit/PlaceholderScreen.h"

// The flash-sale screen.
class KXSecondKillViewController : public PlaceholderScreen {
    FND_CREATE(KXSecondKillViewController)
public:
    KXSecondKillViewController() : PlaceholderScreen("限时秒杀") {}
    std::optional<std::string> activityId;
};
