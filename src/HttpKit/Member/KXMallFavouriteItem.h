/*
 * A favourite product as a shared object, filled by fromDictionary from one server entry.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One favourite product of the member.
class KXMallFavouriteItem : public fnd::Object {
    FND_CREATE(KXMallFavouriteItem)
public:
    std::optional<std::string> userId, productId, productName, productPicUrl;
    // Keeps its default value when the price text is missing or does not parse, so that case
    // cannot be told apart here.
    Money price;  // exact yuan
    int64_t points = 0;
    std::optional<std::string> storeId, storeName;  // from "expandedResponse"

    static std::shared_ptr<KXMallFavouriteItem> fromDictionary(const fnd::Value& dict);
};
