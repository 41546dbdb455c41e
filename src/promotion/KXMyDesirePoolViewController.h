#pragma once
#include "kit/PlaceholderScreen.h"

// The member's wish list; stands in until its feature lands.
class KXMyDesirePoolViewController : public PlaceholderScreen {
    FND_CREATE(KXMyDesirePoolViewController)
public:
    KXMyDesirePoolViewController() : PlaceholderScreen("我的愿望") {}
};
