#pragma once
#include "shell/KXPlaceholderScreen.h"

// The flight search page.
class KXFlightSearchViewController : public KXPlaceholderScreen {
    FND_CREATE(KXFlightSearchViewController)
public:
    KXFlightSearchViewController() : KXPlaceholderScreen("机票") { navbarTheme = 2; }
};
