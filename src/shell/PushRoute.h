#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// What a push message opens, decided from its payload alone ("type_code" and the
// key=value pairs of "type_content"), so the decision can be tested and fuzzed
// without screens. The root container carries it out.
struct PushRoute {
    enum class Kind {
        None,       // unknown code or missing parameters: nothing opens
        HomeItem,   // a home item (product, list, web page...) opened by the mall home
        Wish,       // a wish's detail, for a signed-in member
        FlashSale,  // the flash-sale screen
    };
    Kind kind = Kind::None;
    // HomeItem: the item as the home's item router takes it.
    int32_t itemType = 0;
    std::optional<std::string> name, url, businessType, productId;
    // Wish: the wish's id (0 when the text is not a number).
    int64_t wishId = 0;
    // FlashSale: the activity.
    std::optional<std::string> activityId;
};

PushRoute pushRouteOf(const fnd::Value& payload);
