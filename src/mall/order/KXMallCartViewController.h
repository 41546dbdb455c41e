#pragma once
#include "kit/PlaceholderScreen.h"

// The cart screen; stands in until the cart screen lands.
class KXMallCartViewController : public PlaceholderScreen {
    FND_CREATE(KXMallCartViewController)
public:
    KXMallCartViewController() : PlaceholderScreen("购物车") {}
};
