#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One product of a channel's category goods; every field a text as the server sends it.
class KXMallChannelGoods : public fnd::Object {
    FND_CREATE(KXMallChannelGoods)
public:
    std::optional<std::string> productId, productName;
    std::optional<std::string> productCode;  // the goods id the product detail opens with
    std::optional<std::string> vtrPrice;     // member price in yuan
    std::optional<std::string> points;       // cash coupons
    std::optional<std::string> marketPrice, storeCount, pictureUrl;

    // Nothing when the dictionary does not map.
    static std::shared_ptr<KXMallChannelGoods> fromDictionary(const fnd::Value& dict);
};
