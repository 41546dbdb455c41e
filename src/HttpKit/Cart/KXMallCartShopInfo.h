#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXExpressInfo.h"
#include "HttpKit/Cart/KXMallCartProduct.h"
#include "core/Money.h"
#include "core/RWBaseResponse.h"

// A store group of the cart and of the order confirmation: the store, its lines, the chosen
// delivery option and the buyer's message to the store.
class KXMallCartShopInfo : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXMallCartShopInfo)
    std::optional<std::string> store_name;
    std::optional<std::string> amount;         // the store's subtotal as the cart reply gives it
    std::optional<std::string> amount_points;  // its cash coupons as the cart reply gives it
    std::optional<std::string> quantity;       // its pieces as the cart reply gives it
    std::vector<std::shared_ptr<KXMallCartProduct>> goods;
    std::optional<std::string> store_id;
    bool isSelect = false;  // in the cart: all lines ticked; on the confirmation: the section is open
    bool isEdit = false;
    std::optional<std::string> guestbook;  // the buyer's message, submitted as "messageToStore"
    std::shared_ptr<KXExpressInfo> expressInfo;
    std::optional<std::string> messageToStore;

    // From one store of the cart reply: texts only ("storeName", "subAmount", "subPoints",
    // "subQuantity", "storeId"), lines from "productSKUArray" when it is a list.
    void initWithDataInfo(const fnd::Value& info) override;
    static std::shared_ptr<KXMallCartShopInfo> withDataInfo(const fnd::Value& info);

    // A new group with the name, amounts, quantity, id and both flags; no lines, option or message.
    std::shared_ptr<KXMallCartShopInfo> copy() const;

    // The ticked lines' money plus the chosen option's freight, exact.
    Money totalPrice() const;
    // The ticked lines' cash coupons (whole part of each subtotal).
    int64_t totalPoint() const;
};
