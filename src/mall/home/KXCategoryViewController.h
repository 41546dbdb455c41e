#pragma once
#include "kit/PlaceholderScreen.h"

// The category page; stands in until the category page lands.
class KXCategoryViewController : public PlaceholderScreen {
    FND_CREATE(KXCategoryViewController)
public:
    KXCategoryViewController() : PlaceholderScreen("商品分类") {}
};
