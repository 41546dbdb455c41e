/*
 * Declares the item record that a group-buy order holds, with each field an optional text.
 */
#pragma once
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"

// The first item of a group-buy order.
class KXGroupOrderDetailInfo : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXGroupOrderDetailInfo)
    std::optional<std::string> itemId, itemName, provider, originalPrice, discountPrice, itemNumber, itemType, catCode,
        brandCode, itemDescription;
    // Given anything but a dictionary, it returns without touching the fields.
    void initWithDataInfo(const fnd::Value& info) override;
};
