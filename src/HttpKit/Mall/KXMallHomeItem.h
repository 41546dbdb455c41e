#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One programme item of the mall's boards: a banner, a tile, a line of text
// advertising, a product of a list. Its type code says where a tap leads; the
// home screen routes it.
class KXMallHomeItem : public fnd::Object {
    FND_CREATE(KXMallHomeItem)
public:
    KXMallHomeItem() = default;

    std::optional<std::string> name, type, url, pictureUrl, price, points, startTime, endTime, businessType,
        advertMessage, vidoUrl, vidoThumbnailUrl, expensived;
    int32_t itemType = 0;                               // 1 to 12 from type "01" to "12"
    std::optional<std::string> productId, channelCode;  // from the parameters of url

    // Fills every field from a reply dictionary, then derives itemType,
    // productId and channelCode; nothing for a value that is not a dictionary.
    static std::shared_ptr<KXMallHomeItem> initWithDictionary(const fnd::Value& dict);
    // Every field that is set, under its own key (as the home cache stores it).
    fnd::Value toDictionary() const;
    // The item type of a type code: "01" to "12" give 1 to 12, anything else 0.
    static int32_t itemTypeOfCode(const std::optional<std::string>& code);
};
