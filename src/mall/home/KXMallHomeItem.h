#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

// One programme item of the mall home. Stands in until the mall home lands: the fields the
// product tiles and rows read.
class KXMallHomeItem : public fnd::Object {
    FND_CREATE(KXMallHomeItem)
public:
    KXMallHomeItem() = default;
    int32_t itemType = 0;
    std::optional<std::string> url, name, businessType, productId;
    std::optional<std::string> pictureUrl;
    std::optional<std::string> price;   // money, decimal text
    std::optional<std::string> points;  // cash coupons; its integer value is used
    std::optional<std::string> vidoUrl;
};
