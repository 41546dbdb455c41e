#pragma once
#include "shell/KXPlaceholderScreen.h"

// The car-insurance owner and vehicle form.
class KXCIBaseInfoViewController : public KXPlaceholderScreen {
    FND_CREATE(KXCIBaseInfoViewController)
public:
    KXCIBaseInfoViewController() : KXPlaceholderScreen("车险") {}
};
