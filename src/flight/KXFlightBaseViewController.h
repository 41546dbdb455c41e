#pragma once
#include "kit/KXCustomNavItemViewController.h"

// The base of every flight screen: the blue bar (theme 2).
class KXFlightBaseViewController : public KXCustomNavItemViewController {
    FND_CREATE(KXFlightBaseViewController)
public:
    KXFlightBaseViewController() { navbarTheme = 2; }
};
