#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One region of the province / city / area tree.
class KXMslselectionInfo : public fnd::Object {
public:
    FND_CREATE(KXMslselectionInfo)
    std::optional<std::string> region_id;    // "regionId"
    std::optional<std::string> region_name;  // "regionName"
    std::optional<std::string> parent_id;    // "parentId"
    std::optional<std::string> area_id;      // "id"

    static std::shared_ptr<KXMslselectionInfo> initWithDictionary(const fnd::Value& dict);
};
