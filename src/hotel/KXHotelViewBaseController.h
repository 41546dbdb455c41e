#pragma once
#include "kit/KXCustomNavItemViewController.h"

// The base screen of the hotel screens: the blue bar (theme 2) from creation on.
class KXHotelViewBaseController : public KXCustomNavItemViewController {
    FND_CREATE(KXHotelViewBaseController)
public:
    KXHotelViewBaseController() { navbarTheme = 2; }
};
