/*
 * Declares the request that loads one hotel order and the response that carries it; the caller
 * sets the ids, and getResponseWithInfo turns the reply into the response.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Hotel/KXHotelOrderDetail.h"
#include "core/RWBaseRequest.h"

// One hotel order, mapped from "data".
class KXHotelOrderDetailResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelOrderDetailResponse)
    std::shared_ptr<KXHotelOrderDetail> orderDetail;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Reads one hotel order by its id.
class KXHotelOrderDetailRequest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelOrderDetailRequest)
    KXHotelOrderDetailRequest();
    // The employee id and the enterprise mark are added only when orderId has a length.
    std::optional<std::string> orderId, employeeId, is_enterprise;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
