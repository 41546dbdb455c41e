#pragma once
#include "kit/PlaceholderScreen.h"

// The flight order list; stands in until its feature lands.
class KXFlightOrderListViewController : public PlaceholderScreen {
    FND_CREATE(KXFlightOrderListViewController)
public:
    KXFlightOrderListViewController() : PlaceholderScreen("机票订单") {}
};
