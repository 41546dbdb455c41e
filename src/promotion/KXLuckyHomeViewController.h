#pragma once
#include "kit/PlaceholderScreen.h"

// The card-dealing lucky draw; stands in until the lucky draw lands.
class KXLuckyHomeViewController : public PlaceholderScreen {
    FND_CREATE(KXLuckyHomeViewController)
public:
    KXLuckyHomeViewController() : PlaceholderScreen("幸运翻牌") {}
};
