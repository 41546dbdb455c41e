#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// A node of the mall's category tree, mapped with its children of any depth. Four fields have keys
// other than their names; the names themselves are not read.
class KXMallCategoryInfo : public fnd::Object {
    FND_CREATE(KXMallCategoryInfo)
public:
    std::optional<std::string> cate_id;                              // "categoryId": the id sent in searches
    std::optional<std::string> cate_name;                            // "categoryName"
    std::optional<std::string> thumbnail_tetragonal;                 // "categoryPicUrl"
    std::vector<std::shared_ptr<KXMallCategoryInfo>> subcategories;  // "children"
    std::optional<std::string> parent_id, brief;
    int64_t categoryProductCount = 0;

    // Nothing when the dictionary does not map.
    static std::shared_ptr<KXMallCategoryInfo> fromDictionary(const fnd::Value& dict);
    // The records of a list's elements, those that map, in order.
    static std::vector<std::shared_ptr<KXMallCategoryInfo>> arrayFromList(const fnd::Value& list);
};
