#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Order/KXMallExpressItem.h"
#include "HttpKit/User/KXAddressInfo.h"

// Where the parcel of one mall order is: the carrier, the waybill and the trace lines.
class KXMallLogisticsInfo : public fnd::Object {
public:
    FND_CREATE(KXMallLogisticsInfo)
    std::optional<std::string> expressName;  // the express company
    std::optional<std::string> expressNo;    // the waybill number
    std::optional<std::string> expressTo;
    std::shared_ptr<KXAddressInfo> address;
    // "expressItemPOList", in the order the server sends it.
    std::vector<std::shared_ptr<KXMallExpressItem>> trackList;

    static std::shared_ptr<KXMallLogisticsInfo> initWithDictionary(const fnd::Value& dict);
};
