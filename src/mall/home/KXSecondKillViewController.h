#pragma once
#include <optional>
#include <string>

#include "shell/KXPlaceholderScreen.h"

// The flash-sale screen.
class KXSecondKillViewController : public KXPlaceholderScreen {
    FND_CREATE(KXSecondKillViewController)
public:
    KXSecondKillViewController() : KXPlaceholderScreen("限时秒杀") {}
    std::optional<std::string> activityId;
};
