#pragma once
#include "kit/PlaceholderScreen.h"

// The hotel search page; its opener sets navbarTheme 2.
class KXHotelMainViewController : public PlaceholderScreen {
    FND_CREATE(KXHotelMainViewController)
public:
    KXHotelMainViewController() : PlaceholderScreen("酒店") {}
};
