#pragma once
#include "kit/PlaceholderScreen.h"

// The local orders hub; stands in until its feature lands.
class OrderGroupViewController : public PlaceholderScreen {
    FND_CREATE(OrderGroupViewController)
public:
    OrderGroupViewController() : PlaceholderScreen("商家订单") {}
};
