#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// A plain map annotation: position as texts, title and subtitle.
class Item : public fnd::Object {
    FND_CREATE(Item)
public:
    std::string latitude;
    std::string longitude;
    std::string title;
    std::string subtitle;

    // Takes the four texts as they are (missing or non-text values stay empty).
    static std::shared_ptr<Item> initWithDictionary(const fnd::Value& dict);
};
