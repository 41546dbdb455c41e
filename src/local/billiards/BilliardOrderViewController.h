#pragma once
#include "kit/PlaceholderScreen.h"

// The billiards order list; stands in until the billiards orders land.
class BilliardOrderViewController : public PlaceholderScreen {
    FND_CREATE(BilliardOrderViewController)
public:
    BilliardOrderViewController() : PlaceholderScreen("台球订单") {}
};
