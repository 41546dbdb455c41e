#pragma once
#include "kit/PlaceholderScreen.h"

// The mall search screen; stands in until the search screen lands.
class KXMallSearchViewController : public PlaceholderScreen {
    FND_CREATE(KXMallSearchViewController)
public:
    KXMallSearchViewController() : PlaceholderScreen("商品搜索") {}
};
