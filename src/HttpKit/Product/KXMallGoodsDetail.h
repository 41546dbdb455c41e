#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The product detail record. Stands in until the product detail lands and replaces it: only what
// the cart's size sheet is handed.
class KXMallGoodsDetail : public fnd::Object {
public:
    FND_CREATE(KXMallGoodsDetail)
    std::optional<std::string> productId;
    std::optional<std::string> productName;

    static std::shared_ptr<KXMallGoodsDetail> initWithDictionary(const fnd::Value& dict);
};
