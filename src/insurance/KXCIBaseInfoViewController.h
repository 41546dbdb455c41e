#pragma once
#include "kit/PlaceholderScreen.h"

// The car-insurance owner and vehicle form.
class KXCIBaseInfoViewController : public PlaceholderScreen {
    FND_CREATE(KXCIBaseInfoViewController)
public:
    KXCIBaseInfoViewController() : PlaceholderScreen("车险") {}
};
