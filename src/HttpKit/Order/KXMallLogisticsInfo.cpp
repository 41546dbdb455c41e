/*
 * Builds the parcel record from a reply dictionary: three texts, a nested address and the trace
 * lines. KXOrderTrackResponse calls it with the reply's data.
 */
#include "HttpKit/Order/KXMallLogisticsInfo.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallLogisticsInfo> KXMallLogisticsInfo::initWithDictionary(const fnd::Value& dict) {
    auto info = create();
    // A non-object gives a blank record rather than null.
    if (!dict.is_object()) return info;
    info->expressName = httpkit::textAt(dict, "expressName");
    info->expressNo = httpkit::textAt(dict, "expressNo");
    info->expressTo = httpkit::textAt(dict, "expressTo");
    if (const fnd::Value* a = fnd::child(dict, "address"); fnd::isDictionary(a))
        info->address = KXAddressInfo::initWithDictionary(*a);
    // Elements that are not objects are skipped, so trackList can be shorter than the server's
    // list.
    if (const fnd::Value* list = fnd::child(dict, "expressItemPOList"); fnd::isArray(list))
        for (const auto& line : *list)
            if (line.is_object()) info->trackList.push_back(KXMallExpressItem::initWithDictionary(line));
    return info;
}
