#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One banner entry of a channel page board: its picture, its title and where a
// tap leads (the jump type and the parameters in url).
class KXMallChannelItem : public fnd::Object {
    FND_CREATE(KXMallChannelItem)
public:
    std::optional<std::string> bannerName, bannerCode, boardCode, bannerType, businessType, code, searchKey, image, url,
        vtrPrice, tb;
    int32_t itemType = -1;                 // 1 to 11 from bannerType "01" to "11", else -1
    std::optional<std::string> productId;  // the "productId" parameter of url

    // The mapping of a reply dictionary, then the two derived values (which
    // replace anything the dictionary held under their names).
    static std::shared_ptr<KXMallChannelItem> initWithDictionary(const fnd::Value& dict);
    // The integer value of boardCode (0 when absent or not a number).
    int32_t boardType() const;
};
