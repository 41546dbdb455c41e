#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// A partner-shop category with its children; the reply's "data" is one root node whose items are
// the first level.
class KXQRCodeGetShopCategory : public fnd::Object {
public:
    FND_CREATE(KXQRCodeGetShopCategory)
    // Mapped as the model mapper does: nothing when a field has a kind it cannot take.
    static std::shared_ptr<KXQRCodeGetShopCategory> fromJson(const fnd::Value& dict);

    std::vector<std::shared_ptr<KXQRCodeGetShopCategory>> items;
    std::optional<std::string> cate_id;  // sent as "merchant_cate_id"
    std::optional<std::string> category_name;
    std::optional<std::string> merchantNumber;  // shops in the category
};
