#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Deleted only when the reply's status reads 200: a 0 passes the request layer but deletes nothing.
class KXHotelDelOrderResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelDelOrderResponse)
    bool succ = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Deletes a closed hotel order from the member's list.
class KXHotelDelOrderRequest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelDelOrderRequest)
    KXHotelDelOrderRequest();
    std::optional<std::string> orderId;
    std::optional<std::string> hotel_id, order_id;  // never sent
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
