#pragma once
#include "kit/PlaceholderScreen.h"

// The after-sale case list; stands in until its feature lands.
class KXAfterSaleViewController : public PlaceholderScreen {
    FND_CREATE(KXAfterSaleViewController)
public:
    KXAfterSaleViewController() : PlaceholderScreen("售后服务") {}
};
