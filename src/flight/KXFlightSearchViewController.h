#pragma once
#include "kit/PlaceholderScreen.h"

// The flight search page.
class KXFlightSearchViewController : public PlaceholderScreen {
    FND_CREATE(KXFlightSearchViewController)
public:
    KXFlightSearchViewController() : PlaceholderScreen("机票") { navbarTheme = 2; }
};
