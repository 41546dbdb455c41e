#pragma once
#include "kit/PlaceholderScreen.h"

// The flower order list; stands in until its feature lands.
class KXFlowerOrderListViewController : public PlaceholderScreen {
    FND_CREATE(KXFlowerOrderListViewController)
public:
    KXFlowerOrderListViewController() : PlaceholderScreen("鲜花订单") {}
};
