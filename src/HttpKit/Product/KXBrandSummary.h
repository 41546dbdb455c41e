#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One brand option of a search.
class KXBrandItem : public fnd::Object {
    FND_CREATE(KXBrandItem)
public:
    std::optional<std::string> code;  // the brand id sent back in searches
    std::optional<std::string> name;
    std::optional<std::string> showOrder;
    static std::shared_ptr<KXBrandItem> fromDictionary(const fnd::Value& dict);
};

// The brand block of a search reply ("brandAttribute"): its heading, the brands offered and those
// the server reports as chosen.
class KXBrandSummary : public fnd::Object {
    FND_CREATE(KXBrandSummary)
public:
    std::optional<std::string> attributeName;  // the filter panel's brand heading
    std::optional<std::string> showOrder;
    std::vector<std::shared_ptr<KXBrandItem>> productAttibuteArray;           // every brand option
    std::vector<std::shared_ptr<KXBrandItem>> selectedProductAttributeArray;  // brands already chosen
    // Nothing when the dictionary does not map.
    static std::shared_ptr<KXBrandSummary> fromDictionary(const fnd::Value& dict);
};
