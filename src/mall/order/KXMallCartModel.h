#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXMallCartShopInfo.h"
#include "core/Money.h"

// The cart as the cart screen shows it: the store groups and their lines, the ticks of lines,
// stores and the whole cart, the stores' edit flags, the promotion totals of the ticked lines
// and the footer's totals. It keeps the member's ticks across reloads (by store id and SKU id)
// and builds the list that goes to the order confirmation. It sends nothing itself.
class KXMallCartModel : public fnd::Object {
public:
    FND_CREATE(KXMallCartModel)
    using ShopList = std::vector<std::shared_ptr<KXMallCartShopInfo>>;
    using LineList = std::vector<std::shared_ptr<KXMallCartProduct>>;

    ShopList storeList;  // in the order of the cart reply
    bool isSelect = false;
    // The last spare-amount answer for the ticked lines; written and cleared by the cart service.
    std::optional<std::string> spareAmount;       // saving, whole yuan
    std::optional<std::string> amountAfterSpare;  // money after the promotion
    std::optional<std::string> pointAfterSpare;   // cash coupons after the promotion

    // Reading; an index outside the lists gives the empty answer.
    int64_t storeCount() const { return static_cast<int64_t>(storeList.size()); }
    std::shared_ptr<KXMallCartShopInfo> shopForIndex(int64_t index) const;
    int64_t rowForStoreAtIndex(int64_t index) const;
    std::shared_ptr<KXMallCartProduct> productForIndexPath(int64_t section, int64_t row) const;
    bool allProductIsSelect() const;
    LineList getSelectedProductList() const;
    LineList getProductList() const;
    // Copies of the stores with ticked lines, each holding its ticked lines (the cart's own line
    // objects, turned into their settlement form).
    ShopList getSelectedShopListToOrder();
    // The footer: money, cash coupons and saving of the ticked lines (the promotion answer's
    // totals while one is held).
    void getPricePointSpare(Money* price, int64_t* point, int64_t* spare) const;

    // Changing.
    void updateWithNewShopList(ShopList shops);
    void setGoodsAtPathIsSelect(int64_t section, int64_t row, bool isSelect);
    void setShopAtIndexIsSelect(int64_t index, bool isSelect);
    void setAllProductIsSelect(bool isSelect);
    void updateCheckStatusWithShopIndex(int64_t index);
    void updateCartCheckStatus();
    void resetAllEditStats();
    // Forgets the promotion answer: the totals here and the lines' own values.
    void clearSpare();

private:
    static void recomputeShopTick(KXMallCartShopInfo& shop);
};
