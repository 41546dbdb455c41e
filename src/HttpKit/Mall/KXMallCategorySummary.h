#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The older flat category record, read by hand: a value that is not a text leaves its field empty.
class KXMallCategorySummary : public fnd::Object {
    FND_CREATE(KXMallCategorySummary)
public:
    std::optional<std::string> cate_id, cate_name, img;

    static std::shared_ptr<KXMallCategorySummary> initWithDataInfo(const fnd::Value& dict);
};
