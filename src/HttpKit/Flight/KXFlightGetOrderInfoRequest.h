/*
 * Declares the request that asks for a flight order by its code and the response that holds the
 * mapped order.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Flight/KXFlightOrder.h"
#include "core/RWBaseRequest.h"

// One flight order, mapped from "data".
class KXFlightGetOrderInfoResponse : public RWBaseResponse {
public:
    FND_CREATE(KXFlightGetOrderInfoResponse)
    std::shared_ptr<KXFlightOrder> flightOrder;
    // Leaves flightOrder null when the reply has no "data", so test it before use.
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Reads one flight order by its code.
class KXFlightGetOrderInfoRequest : public RWBaseRequest {
public:
    FND_CREATE(KXFlightGetOrderInfoRequest)
    KXFlightGetOrderInfoRequest();
    std::optional<std::string> orderCode, user_id, employeeId;
    // Sent as the text "1" or "0", and only together with an order code.
    bool isEnterprise = false;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
