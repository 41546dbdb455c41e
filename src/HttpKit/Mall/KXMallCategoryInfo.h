#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

// A category node. The least form the mall home reads; replaced by the full
// record when the category page lands.
class KXMallCategoryInfo : public fnd::Object {
    FND_CREATE(KXMallCategoryInfo)
public:
    std::optional<std::string> cate_id, cate_name, brief;
};
