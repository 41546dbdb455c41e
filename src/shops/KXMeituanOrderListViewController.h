#pragma once
#include "kit/PlaceholderScreen.h"

// The group-buy partner order list; stands in until its feature lands.
class KXMeituanOrderListViewController : public PlaceholderScreen {
    FND_CREATE(KXMeituanOrderListViewController)
public:
    KXMeituanOrderListViewController() : PlaceholderScreen("团购订单") {}
};
