/*
 * Fills a banner entry from a table of keys and member pointers, then derives the jump type from
 * bannerType and the product id from url. Both derivations read fields the table loop has just
 * set, so they must follow it.
 */
#include "HttpKit/Mall/KXMallChannelItem.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/URLCommon.h"

namespace {

struct ChannelItemText {
    const char* key;
    std::optional<std::string> KXMallChannelItem::*member;
};

// A new plain text field needs just its member and a row here.
const ChannelItemText kChannelItemTexts[] = {
    {"bannerName", &KXMallChannelItem::bannerName},
    {"bannerCode", &KXMallChannelItem::bannerCode},
    {"boardCode", &KXMallChannelItem::boardCode},
    {"bannerType", &KXMallChannelItem::bannerType},
    {"businessType", &KXMallChannelItem::businessType},
    {"code", &KXMallChannelItem::code},
    {"searchKey", &KXMallChannelItem::searchKey},
    {"image", &KXMallChannelItem::image},
    {"url", &KXMallChannelItem::url},
    {"vtrPrice", &KXMallChannelItem::vtrPrice},
    {"tb", &KXMallChannelItem::tb},
};

}  // namespace

std::shared_ptr<KXMallChannelItem> KXMallChannelItem::initWithDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto item = create();
    for (const auto& f : kChannelItemTexts) (*item).*(f.member) = httpkit::textAt(dict, f.key);
    static const char* const codes[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"};
    item->itemType = -1;
    // The match is on the exact text: "03" is found at index 2 and gives 3, while "3" or "12"
    // keeps -1.
    if (item->bannerType)
        for (int32_t i = 0; i < 11; ++i)
            if (*item->bannerType == codes[i]) {
                item->itemType = i + 1;
                break;
            }
    item->productId = httpkit::textAt(urlParamToDic(item->url.value_or("")), "productId");
    return item;
}

int32_t KXMallChannelItem::boardType() const { return fnd::intValue(boardCode.value_or("")); }
