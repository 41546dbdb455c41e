#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

// One programme item of the mall home.
class KXMallHomeItem : public fnd::Object {
    FND_CREATE(KXMallHomeItem)
public:
    KXMallHomeItem() = default;
    int32_t itemType = 0;
    std::optional<std::string> url, name, businessType, productId;
};
