#pragma once
#include "kit/PlaceholderScreen.h"

// The local merchants list; stands in until the local merchants land.
class BusinessRootCtrl : public PlaceholderScreen {
    FND_CREATE(BusinessRootCtrl)
public:
    BusinessRootCtrl() : PlaceholderScreen("附近商家") {}
};
