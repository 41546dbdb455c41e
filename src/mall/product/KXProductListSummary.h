#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

// The list entry of a product. The least form the mall home reads; replaced by
// the full record when the products feature lands.
class KXProductListSummary : public fnd::Object {
    FND_CREATE(KXProductListSummary)
public:
    std::optional<std::string> productId;
};
