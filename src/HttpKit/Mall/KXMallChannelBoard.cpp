/*
 * Maps a channel board and its banner entries from a dictionary, handing the entries to
 * KXMallChannelItem, and turns the board's code text into a number on demand.
 */
#include "HttpKit/Mall/KXMallChannelBoard.h"

#include "HttpKit/HttpKitSupport.h"

int32_t KXMallChannelBoard::boardType() const { return fnd::intValue(channelBoardCode.value_or("")); }

std::shared_ptr<KXMallChannelBoard> KXMallChannelBoard::fromDictionary(const fnd::Value& dict) {
    auto b = create();
    httpkit::ModelReader r(dict);
    r.text("channelBoardName", b->channelBoardName);
    r.text("channelBoardCode", b->channelBoardCode);
    r.text("size", b->size);
    r.text("totalChannelBanner", b->totalChannelBanner);
    r.list("channelBannerList", [&b](const fnd::Value& e) {
        auto item = KXMallChannelItem::initWithDictionary(e);
        if (item) b->channelBannerList.push_back(item);
        // False for an entry that is not a dictionary, the one case where the item comes back
        // null.
        return item != nullptr;
    });
    return r.ok() ? b : nullptr;
}
