#pragma once
#include "kit/PlaceholderScreen.h"

// The member's billiards orders; stands in until the billiards order list lands.
class BilliardOrderViewController : public PlaceholderScreen {
    FND_CREATE(BilliardOrderViewController)
public:
    BilliardOrderViewController() : PlaceholderScreen("球台订单") {}
};
