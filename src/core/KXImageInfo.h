#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

// The one record of a picture on the club's servers: product entries, SKUs, cart lines and the
// member's portrait carry it, and every screen derives the picture's addresses from it.
class KXImageInfo {
public:
    std::optional<std::string> index, imageUrl, imageName, imageFileType;

    // Every field optional; a value that is not a text leaves its field empty.
    static KXImageInfo fromDictionary(const fnd::Value& dict);
    fnd::Value toDictionary() const;
    // The full-size picture: imageUrl followed directly by imageFileType; a missing part adds
    // nothing. imageName never takes part in an address.
    std::string defaultURL() const;
};

// A sized variant is built by its users, not by the record: "%@_%@" of a picture's imageUrl and a
// size suffix of the shared constants (kImageSizeBig, kImageSizeMiddle, kImageSizeSmall).
std::string imageSizedURL(std::string_view base, std::string_view sizeSuffix);
