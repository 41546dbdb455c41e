#pragma once
#include "kit/PlaceholderScreen.h"

// The brand and store list; stands in until the store list lands.
class KXBrandViewController : public PlaceholderScreen {
    FND_CREATE(KXBrandViewController)
public:
    KXBrandViewController() : PlaceholderScreen("品牌旗舰店") {}
};
