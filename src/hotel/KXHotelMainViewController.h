#pragma once
#include "shell/KXPlaceholderScreen.h"

// The hotel search page; its opener sets navbarTheme 2.
class KXHotelMainViewController : public KXPlaceholderScreen {
    FND_CREATE(KXHotelMainViewController)
public:
    KXHotelMainViewController() : KXPlaceholderScreen("酒店") {}
};
