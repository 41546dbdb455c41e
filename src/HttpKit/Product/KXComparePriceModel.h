#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One outside platform's offer of the same product.
class KXProductSKUWebPriceArrayModel : public fnd::Object {
    FND_CREATE(KXProductSKUWebPriceArrayModel)
public:
    std::optional<std::string> title;       // the offer's title there
    std::optional<std::string> type;        // the platform's code
    std::optional<std::string> typeName;    // the platform's name
    std::optional<std::string> compareUrl;  // the offer's address there
    std::optional<std::string> price;       // decimal text in yuan
    std::optional<std::string> imageUrl;
    // Nothing when the element does not map.
    static std::shared_ptr<KXProductSKUWebPriceArrayModel> fromDictionary(const fnd::Value& dict);
};

// A product's prices on other shopping platforms, in the server's order.
class KXComparePriceModel : public fnd::Object {
    FND_CREATE(KXComparePriceModel)
public:
    std::optional<std::string> productId;
    std::vector<std::shared_ptr<KXProductSKUWebPriceArrayModel>> productSKUWebPriceArray;
    // Nothing when the dictionary does not map.
    static std::shared_ptr<KXComparePriceModel> fromDictionary(const fnd::Value& dict);
};
