#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One entry of a price-guarantee claim's processing log.
class KXMallGuijiupeiOrderLogItem : public fnd::Object {
    FND_CREATE(KXMallGuijiupeiOrderLogItem)
public:
    std::optional<std::string> operationName, content, createTime;
    // Nothing when the element does not map.
    static std::shared_ptr<KXMallGuijiupeiOrderLogItem> fromDictionary(const fnd::Value& dict);
};
