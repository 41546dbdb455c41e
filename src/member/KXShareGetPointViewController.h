#pragma once
#include "kit/PlaceholderScreen.h"

// Share to earn; stands in until its feature lands.
class KXShareGetPointViewController : public PlaceholderScreen {
    FND_CREATE(KXShareGetPointViewController)
public:
    KXShareGetPointViewController() : PlaceholderScreen("分享赚现金券") {}
};
