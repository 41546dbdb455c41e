#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

// One search suggestion: the text offered.
class KXSearchSuggestItem : public fnd::Object {
    FND_CREATE(KXSearchSuggestItem)
public:
    std::optional<std::string> display;
};
