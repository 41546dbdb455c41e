#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One business the server supports: its business-type code ("06" car insurance) and a name.
class KXBusinessType : public fnd::Object {
    FND_CREATE(KXBusinessType)
public:
    std::optional<std::string> businessTypeCode, businessTypeName;
    static std::shared_ptr<KXBusinessType> initWithDictionary(const fnd::Value& dict);
};
