#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "kit/PlaceholderScreen.h"

// The order confirmation; stands in until the order confirmation replaces it.
class KXMallFullOrderViewController : public PlaceholderScreen {
    FND_CREATE(KXMallFullOrderViewController)
public:
    KXMallFullOrderViewController() : PlaceholderScreen("确认订单") {}
    std::vector<std::shared_ptr<KXMallCartShopInfo>> storeList;

protected:
    std::string openedWith() const override {
        std::string out;
        for (const auto& store : storeList)
            for (const auto& line : store->goods)
                out += line->productSKUId.value_or("") + " x" + line->quantity.value_or("") + " ¥" +
                       line->subTotal.value_or("") + "\n";
        return out;
    }
};
