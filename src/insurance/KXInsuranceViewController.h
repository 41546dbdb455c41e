#pragma once
#include "kit/PlaceholderScreen.h"

// The membership renewal page with the gift insurance; stands in until its feature lands.
class KXInsuranceViewController : public PlaceholderScreen {
    FND_CREATE(KXInsuranceViewController)
public:
    KXInsuranceViewController() : PlaceholderScreen("会员续费") {}
};
