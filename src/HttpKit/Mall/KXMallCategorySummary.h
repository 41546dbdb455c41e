#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

// A hand-read category record. The least form the mall home reads; replaced by
// the full record when the category page lands.
class KXMallCategorySummary : public fnd::Object {
    FND_CREATE(KXMallCategorySummary)
public:
    std::optional<std::string> cate_id, cate_name;
};
