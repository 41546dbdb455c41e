#pragma once
#include <optional>
#include <string>

#include "kit/PlaceholderScreen.h"

// The product detail screen; stands in until the product detail lands.
class KXProductDetailViewController : public PlaceholderScreen {
    FND_CREATE(KXProductDetailViewController)
public:
    KXProductDetailViewController() : PlaceholderScreen("商品详情") {}
    std::optional<std::string> goodsId;

protected:
    std::string openedWith() const override { return "goodsId=" + goodsId.value_or(""); }
};
