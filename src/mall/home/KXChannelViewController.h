#pragma once
#include <optional>
#include <string>

#include "kit/PlaceholderScreen.h"

// A channel page; stands in until the channel pages land.
class KXChannelViewController : public PlaceholderScreen {
    FND_CREATE(KXChannelViewController)
public:
    KXChannelViewController() : PlaceholderScreen("频道") {}
    std::optional<std::string> channelCode, channelName;

protected:
    std::string openedWith() const override {
        return "channelCode=" + channelCode.value_or("") + "\nchannelName=" + channelName.value_or("");
    }
};
