#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The older category tree record, read by hand from snake_case keys; texts only.
class KXMallBigClassInfo : public fnd::Object {
    FND_CREATE(KXMallBigClassInfo)
public:
    std::optional<std::string> cate_id, cate_name, parent_id, gcategory_logo, brief, thumbnail_small, thumbnail_middle,
        thumbnail_tetragonal;
    std::vector<std::shared_ptr<KXMallBigClassInfo>> subcategories;  // empty unless a non-empty list came

    static std::shared_ptr<KXMallBigClassInfo> initWithDataInfo(const fnd::Value& dict);
};
