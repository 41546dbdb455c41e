#pragma once
#include "kit/PlaceholderScreen.h"

// The notice of ways to earn cash coupons; stands in until its feature lands.
class KXNormalLeakViewController : public PlaceholderScreen {
    FND_CREATE(KXNormalLeakViewController)
public:
    KXNormalLeakViewController() : PlaceholderScreen("赚取现金券") {}
};
