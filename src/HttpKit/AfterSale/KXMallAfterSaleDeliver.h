#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One return parcel registered for a case line.
class KXMallAfterSaleDeliver : public fnd::Object {
public:
    FND_CREATE(KXMallAfterSaleDeliver)
    std::optional<std::string> returnFlowDetailId, deliveryName, deliveryCode, deliveryNo;
    std::optional<std::string> freightFee;  // yuan, as the server wrote it
    std::optional<std::string> createTime;

    static std::shared_ptr<KXMallAfterSaleDeliver> fromJson(const fnd::Value& dict);
};
