#pragma once
#include "kit/PlaceholderScreen.h"

// The car-insurance order list; stands in until its feature lands.
class KXCIOrderListViewController : public PlaceholderScreen {
    FND_CREATE(KXCIOrderListViewController)
public:
    KXCIOrderListViewController() : PlaceholderScreen("车险订单") {}
};
