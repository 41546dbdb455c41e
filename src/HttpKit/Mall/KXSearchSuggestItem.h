#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One search suggestion: the text offered (and searched when chosen).
class KXSearchSuggestItem : public fnd::Object {
    FND_CREATE(KXSearchSuggestItem)
public:
    std::optional<std::string> display;
    std::optional<std::string> matchValue;
    int64_t type = 0;

    // From a dictionary: texts only where they are texts; "type" the integer of its text.
    static std::shared_ptr<KXSearchSuggestItem> initWithDataInfo(const fnd::Value& dict);
};
