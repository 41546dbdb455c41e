#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// A picture record of a product or a member portrait.
class KXImageInfo {
public:
    std::optional<std::string> index, imageUrl, imageName, imageFileType;

    static KXImageInfo fromDictionary(const fnd::Value& dict);
    fnd::Value toDictionary() const;
    // imageUrl followed directly by imageFileType.
    std::string defaultURL() const;
};
