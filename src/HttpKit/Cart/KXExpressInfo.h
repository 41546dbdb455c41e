#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One delivery option of a store: a logistics company and its freight for the store's goods.
class KXExpressInfo : public fnd::Object {
public:
    FND_CREATE(KXExpressInfo)
    std::optional<std::string> expressId;    // "id"; empty means no option
    std::optional<std::string> expressName;  // "deliveryName", or "template_name" when that has length
    bool is_default = false;                 // "isMajor"
    bool is_support = true;                  // "isAvailable" (see initWithDictionary)
    Money price;                             // "deliveryFee", yuan

    // Mapped from one option of the delivery-option reply. "isAvailable" decides deliverability only
    // when it is a text with length; missing, empty or not a text counts as deliverable.
    static std::shared_ptr<KXExpressInfo> initWithDictionary(const fnd::Value& dict);
};
