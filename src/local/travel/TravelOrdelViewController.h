#pragma once
#include "kit/PlaceholderScreen.h"

// The travel orders page; stands in until its feature lands.
class TravelOrdelViewController : public PlaceholderScreen {
    FND_CREATE(TravelOrdelViewController)
public:
    TravelOrdelViewController() : PlaceholderScreen("旅游订单") {}
};
