#pragma once
#include "kit/PlaceholderScreen.h"

// The hotel order list; stands in until its feature lands.
class KXHotelOrderListViewController : public PlaceholderScreen {
    FND_CREATE(KXHotelOrderListViewController)
public:
    KXHotelOrderListViewController() : PlaceholderScreen("酒店订单") {}
};
