#pragma once
#include "kit/PlaceholderScreen.h"

// The taxi order list; stands in until its feature lands.
class KXTaxiOrderListViewController : public PlaceholderScreen {
    FND_CREATE(KXTaxiOrderListViewController)
public:
    KXTaxiOrderListViewController() : PlaceholderScreen("打车订单") {}
};
