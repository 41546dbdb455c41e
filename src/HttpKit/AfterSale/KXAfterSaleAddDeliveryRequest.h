#pragma once
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Registers the return parcel of a case line. The reply is the plain base reply.
class KXAfterSaleAddDeliveryRequest : public RWBaseRequest {
public:
    FND_CREATE(KXAfterSaleAddDeliveryRequest)
    KXAfterSaleAddDeliveryRequest();
    // Each sent only when set.
    std::optional<std::string> returnFlowDetailId, deliveryName, deliveryCode, deliveryNo, freightFee;
    fnd::Value* getJsonDictionary() override;
};
