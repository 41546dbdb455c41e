#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallChannelItem.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One board of a channel page: its title, its type code and its items.
class KXMallChannelBoard : public fnd::Object {
    FND_CREATE(KXMallChannelBoard)
public:
    std::optional<std::string> channelBoardName, channelBoardCode, size, totalChannelBanner;
    std::vector<std::shared_ptr<KXMallChannelItem>> channelBannerList;

    // The integer value of channelBoardCode ("01" is 1).
    int32_t boardType() const;
    // Nothing when the dictionary does not map.
    static std::shared_ptr<KXMallChannelBoard> fromDictionary(const fnd::Value& dict);
};
