#pragma once
#include "kit/PlaceholderScreen.h"

// The mall order list; stands in until its feature lands.
class KXMallOrderListViewController : public PlaceholderScreen {
    FND_CREATE(KXMallOrderListViewController)
public:
    KXMallOrderListViewController() : PlaceholderScreen("商城订单") {}
};
